#include "core/report/TableColumns.h"

#include "core/report/ReportDrawing.h"

namespace spoolmar::report {

TableColumns TableColumns::of(const ReportGeometry& g)
{
    TableColumns t;
    for (int i = 0; i < kColumnCount; ++i) {
        t.widths[i] = g.inch(kColumnWidths[i]);
        t.tableWidth += t.widths[i];
    }
    // A landscape page: the observations take the width the portrait table leaves.
    const int extra = (g.Rt - g.L) - t.tableWidth;
    t.barWidth = g.inch(7.08);
    if (extra > g.inch(0.5)) {
        t.widths[kObservationColumn] += extra;
        t.tableWidth += extra;
        t.barWidth = t.tableWidth;
    }
    return t;
}

}  // namespace spoolmar::report
