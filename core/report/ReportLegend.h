#pragma once
#include "core/report/ReportJob.h"
#include "core/report/ReportPager.h"
#include "core/report/TableColumns.h"

namespace spoolmar::report {

// What the colours of the drawings and the pictograms of the tables stand for.
class ReportLegend {
public:
    ReportLegend(ReportPager& pager, const ReportJob& job, const TableColumns& columns)
        : p_(pager), g_(pager.g), job_(job), cols_(columns)
    {
    }
    // After the tables, when the job asks for it; stops once the pager has finished.
    void layout();

private:
    ReportPager& p_;
    const ReportGeometry& g_;
    const ReportJob& job_;
    const TableColumns& cols_;
};

}  // namespace spoolmar::report
