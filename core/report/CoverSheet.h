#pragma once
#include <functional>
#include <vector>

#include "core/report/ReportJob.h"
#include "core/report/ReportPager.h"
#include "core/report/TableColumns.h"

namespace spoolmar::report {

// The cover: title, the client's references, signatures and the revision history.
class CoverSheet {
public:
    CoverSheet(ReportPager& pager, const ReportJob& job, const TableColumns& columns)
        : p_(pager), g_(pager.g), job_(job), cols_(columns)
    {
    }
    // Writes the cover when the job asks for one; stops once the pager has finished.
    void layout();

private:
    struct Cell;
    // A row of framed cells over the cover's width, texts wrapped in their cells; a
    // row that does not fit opens a page (onNewPage then writes what goes above it).
    void drawCoverRow(const std::vector<Cell>& cells, int minHeight, const std::function<void()>& onNewPage);

    ReportPager& p_;
    const ReportGeometry& g_;
    const ReportJob& job_;
    const TableColumns& cols_;
};

}  // namespace spoolmar::report
