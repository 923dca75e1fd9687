#pragma once
#include "core/report/ReportFigures.h"
#include "core/report/ReportGeometry.h"
#include "core/report/ReportJob.h"
#include "core/report/ReportSurface.h"

class Canvas;

namespace spoolmar::report {

// What every page of a report has around its text block: the shipment's header band
// with the customer's image, and the footer's rule, page number and maker.
class PageFrame {
public:
    // totalPages 0: not known yet, no page numbers written.
    PageFrame(const ReportJob& job, const ReportImages& images, const ReportFigures& figures, int totalPages)
        : job_(job), images_(images), figures_(figures), totalPages_(totalPages)
    {
    }
    void draw(Canvas& c, const ReportGeometry& g, int page) const;
    static void drawPageNumber(Canvas& canvas, const ReportGeometry& geometry, int page, int totalPages);

private:
    // The shipment, the ship and the ship's totals.
    void drawHeaderBand(Canvas& c, const ReportGeometry& g) const;

    const ReportJob& job_;
    const ReportImages& images_;
    const ReportFigures& figures_;
    int totalPages_;
};

}  // namespace spoolmar::report
