#pragma once
#include <functional>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>

#include "core/io/StagedFile.h"
#include "core/report/ReportGeometry.h"
#include "core/report/ShipmentReport.h"

class QIODevice;
class QString;
class QPagedPaintDevice;

namespace spoolmar::report {

class ReportImageHolder;

// The capabilities of a printer or PDF page from its page layout at a resolution.
PrinterCaps printerCaps(const QPageLayout& layout, int resolution);

// Where a sheet of paper is printable when no printer says otherwise: a quarter of an
// inch all round, which common office printers reach. The footer and the header band
// then lie where they are printed, and a report made for a PDF file has the pages
// that the same report printed has.
inline constexpr double kPaperMarginMm = 6.35;
QPageLayout paperLayout(const QPageSize& size, QPageLayout::Orientation orientation);
// The sheet a report is laid out for on a printer: the printer's paper and orientation,
// its printable area never wider than the paper's. A printer that writes PDF files has
// no border of its own: its report is the paper's, as the command line makes it.
QPageLayout reportLayout(const QPageLayout& printerLayout, bool writesPdf);

// The number of pages of the report on the printer's sheet. The layout is made once
// in device-independent units, so that this count holds for the preview, the PDF and
// the printer alike.
int countPages(const ReportJob& job, const PrinterCaps& printer, const ReportImageHolder& images);

// Page index (from 0) of the report as a picture of the whole sheet at the screen's
// resolution, its footer numbered out of totalPages. A null image when there is no
// such page.
QImage renderPage(const ReportJob& job, const PrinterCaps& printer, int screenPpi, const ReportImageHolder& images,
                  int index, int totalPages);

// Every page in turn, each handed to the sink (page index from 0) as soon as it is
// drawn; one page image is held at a time. Stops at the first page the sink refuses
// and returns false then.
bool renderPages(const ReportJob& job, const PrinterCaps& printer, int screenPpi, const ReportImageHolder& images,
                 int totalPages, const std::function<bool(int index, const QImage& page)>& sink);

// The printing pass: the whole report once per copy in one document on the
// device, whose painter starts at its printable area (device). The pages are laid out
// for the sheet. totalPages is written in the footers. False when the device refused
// to paint.
bool printReport(const ReportJob& job, QPagedPaintDevice& device, const PrinterCaps& deviceCaps,
                 const PrinterCaps& sheet, const ReportImageHolder& images, int totalPages);

// The printing pass into a PDF document of the given page layout and resolution,
// written to the device as the pages are made.
bool renderPdf(const ReportJob& job, const QPageLayout& layout, int resolution, const ReportImageHolder& images,
               int totalPages, QIODevice& out);
// The same into a staged file (opened, not yet committed): nothing the user sees changes
// until the caller commits it.
SaveResult writeReportPdf(const ReportJob& job, const QPageLayout& layout, int resolution,
                          const ReportImageHolder& images, int totalPages, StagedFile& out);

}  // namespace spoolmar::report
