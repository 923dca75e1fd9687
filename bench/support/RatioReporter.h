// Console output of the benchmarks plus the time per iteration of each one, so
// that a benchmark can print the ratios of its runs after the table.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace spoolmar::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter();
    void ReportRuns(const std::vector<Run>& runs) override;

    // Seconds per iteration of the named benchmark; 0 if it did not run.
    double seconds(const std::string& name) const;

    // Prints "label: a / b = r (a x ms, b y ms)" when both ran.
    void printRatio(const std::string& a, const std::string& b, const std::string& label) const;

private:
    std::map<std::string, double> seconds_;
};

}  // namespace spoolmar::bench
