// Whole-process measurements: a program run to its end as a user would start
// it, with its own CPU time and peak memory as the kernel counts them.
#pragma once

#include <string>
#include <vector>

namespace benchmark {
class State;
}

namespace spoolmar::bench {

struct ChildRun {
    bool ok = false;          // started and exited with status 0
    double cpuSeconds = 0;    // user and system time of the child
    double wallSeconds = 0;
    long peakKilobytes = 0;   // largest resident set
};

// Starts the small process that starts the children. The kernel counts a
// child's peak memory from the process that started it (the memory of the
// parent at the moment it starts a program is carried into the child's peak),
// so children are started from a process that stays small: call this first
// in main, before the benchmark builds its inputs.
void startSpawner();

// Runs `argv` (argv[0] a path) with its output thrown away and waits for it.
ChildRun runChild(const std::vector<std::string>& argv);

// The benchmark's loop over runChild(argv): each iteration timed by the child's
// own CPU time (user and system), which a busy machine disturbs less than the
// time on the clock, for a benchmark with manual time; the largest peak memory
// in the counter peak_MB. A child that fails skips the benchmark with an error.
void runProcess(benchmark::State& state, const std::vector<std::string>& argv);

// The full path of `program` on PATH, "" when it is not installed.
std::string findOnPath(const std::string& program);

// The path of the running benchmark itself, for a benchmark that measures
// itself in a child mode.
std::string selfPath();

}  // namespace spoolmar::bench
