#pragma once
#include <string>
#include <vector>

#include "core/draw/Canvas.h"
#include "core/report/ReportFigures.h"
#include "core/report/ReportJob.h"
#include "core/report/ReportPager.h"

namespace spoolmar::report {

// The table of every container of the ship with its totals, by group, and the
// shipment's grand totals.
class SummaryTable {
public:
    SummaryTable(ReportPager& pager, const ReportJob& job, const ReportFigures& figures)
        : p_(pager), g_(pager.g), job_(job), figures_(figures)
    {
    }
    // On a page of its own when the job asks for it; stops once the pager has finished.
    void layout();

private:
    // One row: texts by column, bold for totals.
    void drawSummaryRow(const std::vector<std::string>& cells, Color colour, bool bold);
    void drawSummaryHeader();

    ReportPager& p_;
    const ReportGeometry& g_;
    const ReportJob& job_;
    const ReportFigures& figures_;
};

}  // namespace spoolmar::report
