#include "desktop/report/ReportRendering.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPdfWriter>

#include "core/shipment/Carregamento.h"
#include "desktop/report/QtReportSurfaces.h"
#include "desktop/report/StagedFileDevice.h"
#include "desktop/report/ReportImageHolder.h"

namespace spoolmar::report {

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
    return caps;
}

std::vector<QImage> renderPreview(const ReportJob& job, const PrinterCaps& printer, int screenPpi,
                                  const ReportImageHolder& images)
{
    const ReportGeometry g = ReportGeometry::forPreview(printer, screenPpi);
    ImagePages pages(g.pageWidth, g.pageHeight, g.ppi);
    ShipmentReport report(job, images.images());
    const int count = report.layout(pages, g, 0);
    // The number of pages is known only now: every page receives it afterwards.
    for (int i = 0; i < count; ++i)
        ShipmentReport::drawPageNumber(pages.reopen(static_cast<size_t>(i)), g, i + 1, count);
    pages.finish();
    return std::move(pages.pages);
}

bool printReport(const ReportJob& job, QPagedPaintDevice& device, const PrinterCaps& printer,
                 const ReportImageHolder& images, int totalPages)
{
    const ReportGeometry g = ReportGeometry::forPrinting(printer);
    DevicePages pages(device, g.ppi);
    ShipmentReport report(job, images.images());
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
    if (job.shipment)
        writer.setTitle(QString::fromStdString(job.shipment->nome));
    writer.setPageLayout(layout);
    const PrinterCaps caps = printerCaps(writer.pageLayout(), resolution);
    return printReport(job, writer, caps, images, totalPages);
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
    if (!rendered || device.written() == 0)
        return SaveResult::failed(SaveFault::WriteFailed, out.target());
    return {};
}

}  // namespace spoolmar::report
