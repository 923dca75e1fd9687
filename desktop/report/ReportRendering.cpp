/*
 * Turns a report job into pages on several surfaces: counting pages without drawing, one page or
 * every page as screen images, a printer or paged device, and a PDF written to a staged file. Each
 * path derives a ReportGeometry from PrinterCaps, wraps its target in an ImagePages or DevicePages
 * surface and has a ShipmentReport lay the job out on it. printerCaps and reportLayout turn Qt
 * page layouts into those inputs. renderPdf builds on printReport, and writeReportPdf on
 * renderPdf.
 */
#include "desktop/report/ReportRendering.h"

#include <algorithm>

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QDateTime>
#include <QPdfWriter>

#include "core/shipment/Carregamento.h"
#include "desktop/report/PdfMetadata.h"
#include "desktop/report/QtReportSurfaces.h"
#include "desktop/report/StagedFileDevice.h"
#include "desktop/report/ReportImageHolder.h"

namespace spoolmar::report {

// Gives the sheet and its printable area twice: in device pixels at resolution and in inches. The
// offsets are the printable area's corner on the sheet.
PrinterCaps printerCaps(const QPageLayout& layout, int resolution)
{
    PrinterCaps caps;
    caps.ppi = resolution;
    const QRect full = layout.fullRectPixels(resolution);
    const QRect paint = layout.paintRectPixels(resolution);
    caps.physicalWidth = full.width();
    caps.physicalHeight = full.height();
    caps.printableWidth = paint.width();
    caps.printableHeight = paint.height();
    caps.offsetX = paint.left();
    caps.offsetY = paint.top();
    const QRectF fullIn = layout.fullRect(QPageLayout::Inch);
    const QRectF paintIn = layout.paintRect(QPageLayout::Inch);
    caps.sheetWidthIn = fullIn.width();
    caps.sheetHeightIn = fullIn.height();
    caps.printLeftIn = paintIn.left();
    caps.printTopIn = paintIn.top();
    caps.printWidthIn = paintIn.width();
    caps.printHeightIn = paintIn.height();
    return caps;
}

QPageLayout paperLayout(const QPageSize& size, QPageLayout::Orientation orientation)
{
    return QPageLayout(size, orientation,
                       QMarginsF(kPaperMarginMm, kPaperMarginMm, kPaperMarginMm, kPaperMarginMm),
                       QPageLayout::Millimeter);
}

// For a PDF, the paper's margins are kept as they are; for a printer, each side takes the larger
// of the printer's margin and the paper's.
QPageLayout reportLayout(const QPageLayout& printerLayout, bool writesPdf)
{
    QPageLayout out = paperLayout(printerLayout.pageSize(), printerLayout.orientation());
    if (writesPdf)
        return out;
    // A printer that cannot reach the paper's margin moves the text block inwards.
    const QMarginsF own = printerLayout.margins(QPageLayout::Millimeter);
    const QMarginsF paper = out.margins(QPageLayout::Millimeter);
    // The minimums are cleared so that setMargins, which refuses margins below the minimum, takes
    // the chosen ones.
    out.setMinimumMargins(QMarginsF(0, 0, 0, 0));
    out.setMargins(QMarginsF(std::max(own.left(), paper.left()), std::max(own.top(), paper.top()),
                             std::max(own.right(), paper.right()), std::max(own.bottom(), paper.bottom())));
    return out;
}

namespace {

// The sheet at the screen's resolution.
QSize sheetPixels(const ReportGeometry& g, int screenPpi)
{
    // From layout units to screen pixels, cut down to a whole number: 4960 units at 600 ppi become
    // 793 pixels at 96.
    return QSize(static_cast<int>(double(g.pageWidth) * screenPpi / g.ppi),
                 static_cast<int>(double(g.pageHeight) * screenPpi / g.ppi));
}

// A ppi of zero or less would give an empty sheet; 96 is taken instead.
int validPpi(int ppi) { return ppi > 0 ? ppi : 96; }

}  // namespace

int countPages(const ReportJob& job, const PrinterCaps& printer, const ReportImageHolder& images)
{
    const ReportGeometry g = ReportGeometry::forSheet(printer);
    // Nothing drawn: every page is measured only.
    ImagePages none(1, 1, 96, PageRange{0, -1}, {});
    ShipmentReport report(job, images.images());
    return report.layout(none, g, 0);
}

QImage renderPage(const ReportJob& job, const PrinterCaps& printer, int screenPpi, const ReportImageHolder& images,
                  int index, int totalPages)
{
    screenPpi = validPpi(screenPpi);
    const ReportGeometry g = ReportGeometry::forSheet(printer);
    const QSize size = sheetPixels(g, screenPpi);
    QImage out;
    // index counts from 0 and pages from 1; with first equal to last, done lets the layout stop
    // once that page is laid out.
    ImagePages pages(size.width(), size.height(), screenPpi, PageRange{index + 1, index + 1},
                     [&out](int, const QImage& image) {
                         // Copied, because the surface reuses and clears its image for the next
                         // page.
                         out = image.copy();
                         return true;
                     });
    ShipmentReport report(job, images.images());
    report.layout(pages, g, totalPages);
    // A page reaches the sink only at the next newPage or at finish; without this call, out would
    // stay null.
    pages.finish();
    return out;
}

bool renderPages(const ReportJob& job, const PrinterCaps& printer, int screenPpi, const ReportImageHolder& images,
                 int totalPages, const std::function<bool(int index, const QImage& page)>& sink)
{
    screenPpi = validPpi(screenPpi);
    const ReportGeometry g = ReportGeometry::forSheet(printer);
    const QSize size = sheetPixels(g, screenPpi);
    // The default range holds every page; the sink's index is made zero-based again.
    ImagePages pages(size.width(), size.height(), screenPpi, PageRange{},
                     [&sink](int page, const QImage& image) { return sink(page - 1, image); });
    ShipmentReport report(job, images.images());
    report.layout(pages, g, totalPages);
    return pages.finish();
}

bool printReport(const ReportJob& job, QPagedPaintDevice& device, const PrinterCaps& deviceCaps,
                 const PrinterCaps& sheet, const ReportImageHolder& images, int totalPages)
{
    const ReportGeometry g = ReportGeometry::forSheet(sheet);
    DevicePages pages(device, deviceCaps.ppi, deviceCaps.offsetX, deviceCaps.offsetY);
    ShipmentReport report(job, images.images());
    // Each copy is one more layout on the same surface, so the copies follow one another in one
    // document; zero or fewer copies still print one.
    for (int copy = 0; copy < std::max(1, job.copies); ++copy)
        report.layout(pages, g, totalPages);
    return pages.finish();
}

bool renderPdf(const ReportJob& job, const QPageLayout& layout, int resolution, const ReportImageHolder& images,
               int totalPages, QIODevice& out)
{
    QPdfWriter writer(&out);
    writer.setResolution(resolution);
    writer.setCreator(QStringLiteral("Spoolmar"));
    const QString title = job.shipment ? QString::fromStdString(job.shipment->nome) : QString();
    if (!title.isEmpty())
        writer.setTitle(title);
    // The title and author as the PDF's XMP metadata, which readers show as the document's.
    writer.setDocumentXmpMetadata(pdfMetadata(title, QString::fromStdString(job.author), QStringLiteral("Spoolmar"),
                                              QDateTime::currentDateTime()));
    writer.setPageLayout(layout);
    // The caps come from the writer's layout after it was set, and serve as both the device and
    // the sheet.
    const PrinterCaps caps = printerCaps(writer.pageLayout(), resolution);
    return printReport(job, writer, caps, caps, images, totalPages);
}

SaveResult writeReportPdf(const ReportJob& job, const QPageLayout& layout, int resolution,
                          const ReportImageHolder& images, int totalPages, StagedFile& out)
{
    StagedFileDevice device(out);
    device.open(QIODevice::WriteOnly);
    const bool rendered = renderPdf(job, layout, resolution, images, totalPages, device);
    // The PDF writer goes on past a failed write (a full disk): the device remembers it.
    if (!device.result())
        return device.result();
    // A layout that failed, or a PDF of no bytes at all, is reported as a failed write to the
    // target.
    if (!rendered || device.written() == 0)
        return SaveResult::failed(SaveFault::WriteFailed, out.target());
    return {};
}

}  // namespace spoolmar::report
