#pragma once
#include "core/report/ReportGeometry.h"

namespace spoolmar::report {

// Column widths of the table, in inches; they add up to the summary bar's 7.08. The
// first holds the section's index in stowing order, the number its side view labels
// give it. A wider page gives its extra width to the observations.
inline constexpr int kColumnCount = 10;
inline constexpr int kObservationColumn = 8;
inline constexpr double kColumnWidths[kColumnCount] = {0.28, 0.8, 0.53, 0.58, 0.95, 0.7, 0.39, 0.39, 1.1, 1.36};

// The widths of the sections table's columns on a page, and of the bar over it.
struct TableColumns {
    int widths[kColumnCount] = {};
    int tableWidth = 0;
    int barWidth = 0;  // of the summary bar, the widest a title tab goes
    static TableColumns of(const ReportGeometry& geometry);
};

}  // namespace spoolmar::report
