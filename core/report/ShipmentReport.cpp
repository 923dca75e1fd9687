/*
 * Lays out the whole report by sharing one pager among the cover, summary, section tables, legend
 * and side view parts, each built on the same page frame, column layout and precomputed figures.
 * The parts run in a fixed order, and each continues from the page and y position the previous
 * part left in the pager. The page count returned is what the pager opened over the whole pass.
 */
#include "core/report/ShipmentReport.h"

#include "core/report/CoverSheet.h"
#include "core/report/PageFrame.h"
#include "core/report/ReportFigures.h"
#include "core/report/ReportLegend.h"
#include "core/report/ReportPager.h"
#include "core/report/SectionTables.h"
#include "core/report/SideViewPages.h"
#include "core/report/SummaryTable.h"

namespace spoolmar::report {

// figures_ is built from the member job_, not the argument; this holds only because job_ is
// declared before figures_ in the class.
ShipmentReport::ShipmentReport(const ReportJob& job, const ReportImages& images)
    : job_(job), images_(images), figures_(job_)
{
}

int ShipmentReport::layout(ReportSurface& surface, const ReportGeometry& geometry, int totalPages)
{
    const ReportFigures& figures = figures_;
    const PageFrame frame(job_, images_, figures, totalPages);
    const TableColumns columns = TableColumns::of(geometry);
    ReportPager pager(surface, geometry, frame);
    // A y at the bottom margin leaves no room below it, as on a full page.
    pager.y = geometry.B;
    // Title tabs are made as wide as the container summary bar of the tables.
    pager.titleWidth = columns.barWidth;

    CoverSheet cover(pager, job_, columns);
    SummaryTable summary(pager, job_, figures);
    SectionTables tables(pager, job_, figures, columns);
    ReportLegend legend(pager, job_, columns);
    SideViewPages sideViews(pager, job_, figures);
    // Each part stops once the surface has every page it wants; the parts after it
    // then open none.
    cover.layout();
    summary.layout();
    tables.layoutContainers();
    tables.layoutUnstowed();
    legend.layout();
    sideViews.layout();
    return pager.pages();
}

void ShipmentReport::drawPageNumber(Canvas& canvas, const ReportGeometry& geometry, int page, int totalPages)
{
    PageFrame::drawPageNumber(canvas, geometry, page, totalPages);
}

}  // namespace spoolmar::report
