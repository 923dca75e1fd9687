#include "RatioReporter.h"

#include <cstdio>
#include <unistd.h>

namespace spoolmar::bench {

// Colours only on a terminal, so that output saved to a file stays readable.
RatioReporter::RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    // With repetitions the mean, reported after the runs, stands for the benchmark.
    for (const Run& r : runs)
        if ((r.run_type == Run::RT_Iteration && r.iterations > 0) || r.aggregate_name == "mean")
            seconds_[r.run_name.function_name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
    ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::seconds(const std::string& name) const
{
    const auto it = seconds_.find(name);
    return it == seconds_.end() ? 0.0 : it->second;
}

void RatioReporter::printRatio(const std::string& a, const std::string& b, const std::string& label) const
{
    const double sa = seconds(a);
    const double sb = seconds(b);
    if (sa > 0 && sb > 0)
        std::printf("%s: %s / %s = %.2f (%.3f ms, %.3f ms)\n", label.c_str(), a.c_str(), b.c_str(), sa / sb,
                    sa * 1e3, sb * 1e3);
}

}  // namespace spoolmar::bench
