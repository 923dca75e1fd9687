#pragma once
#include <vector>

#include <QImage>

#include "core/files/StagedFile.h"
#include "core/report/ReportGeometry.h"
#include "core/report/ShipmentReport.h"

class QIODevice;
class QPageLayout;
class QString;
class QPagedPaintDevice;

namespace spoolmar::report {

class ReportImageHolder;

// The capabilities of a printer or PDF page from its page layout at a resolution.
PrinterCaps printerCaps(const QPageLayout& layout, int resolution);

// The preview: every page as an image at the screen's resolution, the footers
// numbered over the whole report.
std::vector<QImage> renderPreview(const ReportJob& job, const PrinterCaps& printer, int screenPpi,
                                  const ReportImageHolder& images);

// The printing pass: the whole report once per copy in one document on the
// device, whose painter starts at its printable area. totalPages is the number of
// preview pages, written in the footers. False when the device refused to paint.
bool printReport(const ReportJob& job, QPagedPaintDevice& device, const PrinterCaps& printer,
                 const ReportImageHolder& images, int totalPages);

// The printing pass into a PDF document of the given page layout and resolution,
// written to the device as the pages are made.
bool renderPdf(const ReportJob& job, const QPageLayout& layout, int resolution, const ReportImageHolder& images,
               int totalPages, QIODevice& out);
// The same into a staged file (opened, not yet committed): nothing the user sees changes
// until the caller commits it.
SaveResult writeReportPdf(const ReportJob& job, const QPageLayout& layout, int resolution,
                          const ReportImageHolder& images, int totalPages, StagedFile& out);

}  // namespace spoolmar::report
