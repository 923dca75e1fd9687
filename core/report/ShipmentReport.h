#pragma once
#include "core/report/ReportFigures.h"
#include "core/report/ReportGeometry.h"
#include "core/report/ReportJob.h"
#include "core/report/ReportSurface.h"
#include "core/report/TableColumns.h"

class Canvas;

namespace spoolmar::report {

// The paged layout of the shipment report, the one place that decides what goes
// where; the preview, the printer, PDF files and the command line all draw it. The
// cover, the summary, the tables, the legend and the side views follow each other
// in that order.
class ShipmentReport {
public:
    ShipmentReport(const ReportJob& job, const ReportImages& images);
    ShipmentReport(const ShipmentReport&) = delete;
    ShipmentReport& operator=(const ShipmentReport&) = delete;

    // Lays out the table pages and then the side view pages on the surface and
    // returns the number of pages. The footers read "page/totalPages"; with
    // totalPages 0 (not known yet) no page number is written, and the caller
    // writes them afterwards with drawPageNumber.
    int layout(ReportSurface& surface, const ReportGeometry& geometry, int totalPages);
    static void drawPageNumber(Canvas& canvas, const ReportGeometry& geometry, int page, int totalPages);

private:
    ReportJob job_;
    ReportImages images_;
    ReportFigures figures_;  // of job_, computed once for every pass
};

}  // namespace spoolmar::report
