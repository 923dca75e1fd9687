/*
 * Runs a program to its end with stdout and stderr sent to /dev/null, and reports its wall time,
 * its CPU time and peak resident set from wait4's rusage, and whether it exited with status 0.
 * startSpawner forks a helper joined to this process by two pipes; runChild writes the argument
 * list down one pipe and reads the ChildRun bytes back up the other, and spawns directly when no
 * helper exists. The helper loops in serve until its input pipe closes. runProcess gives each
 * run's CPU time to the benchmark as manual time.
 */
#include "ChildProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so the child inherits this process's environment.
extern char** environ;

namespace spoolmar::bench {

namespace {

ChildRun spawnAndWait(const std::vector<std::string>& argv)
{
    ChildRun run;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so args[0] must already be a path.
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // On a failed spawn or wait the run stays default, with ok false.
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    // On Linux ru_maxrss is already in kilobytes.
    run.peakKilobytes = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Loops because read and write may move fewer bytes than asked; end of file (0) or any error,
// interrupted calls included, returns false.
bool readAll(int fd, void* data, size_t size)
{
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Both stay -1 when no helper was started, which makes runChild spawn from this process.
int toSpawner = -1;
int fromSpawner = -1;

// The spawner's loop: an argument list in (count, then each length and its
// bytes), the run's figures out, until the benchmark closes the pipe.
[[noreturn]] void serve(int in, int out)
{
    for (;;) {
        uint32_t count = 0;
        if (!readAll(in, &count, sizeof count))
            ::_exit(0);
        std::vector<std::string> argv(count);
        for (std::string& a : argv) {
            uint32_t len = 0;
            if (!readAll(in, &len, sizeof len))
                ::_exit(0);
            a.resize(len);
            if (!readAll(in, a.data(), len))
                ::_exit(0);
        }
        const ChildRun run = spawnAndWait(argv);
        // The struct goes as raw bytes, which works because both ends are the same binary split by
        // one fork.
        if (!writeAll(out, &run, sizeof run))
            ::_exit(0);
    }
}

}  // namespace

void startSpawner()
{
    int down[2];
    int up[2];
    if (::pipe(down) != 0 || ::pipe(up) != 0)
        return;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(down[1]);
        ::close(up[0]);
        // Never returns; the unused ends are closed first so each side sees end of file when the
        // other closes.
        serve(down[0], up[1]);
    }
    ::close(down[0]);
    ::close(up[1]);
    // On a failed fork both ends are closed and the descriptors stay -1.
    if (pid < 0) {
        ::close(down[1]);
        ::close(up[0]);
        return;
    }
    toSpawner = down[1];
    fromSpawner = up[0];
}

ChildRun runChild(const std::vector<std::string>& argv)
{
    if (toSpawner < 0)
        return spawnAndWait(argv);
    const auto count = static_cast<uint32_t>(argv.size());
    bool sent = writeAll(toSpawner, &count, sizeof count);
    for (const std::string& a : argv) {
        const auto len = static_cast<uint32_t>(a.size());
        sent = sent && writeAll(toSpawner, &len, sizeof len) && writeAll(toSpawner, a.data(), len);
    }
    ChildRun run;
    // A short write or read gives a default ChildRun, whose false ok makes runProcess skip.
    if (!sent || !readAll(fromSpawner, &run, sizeof run))
        return ChildRun{};
    return run;
}

void runProcess(benchmark::State& state, const std::vector<std::string>& argv)
{
    long peak = 0;
    for (auto _ : state) {
        const ChildRun run = runChild(argv);
        if (!run.ok) {
            state.SkipWithError((argv[0] + " failed").c_str());
            return;
        }
        // CPU time rather than wall time, as the benchmarks use manual time.
        state.SetIterationTime(run.cpuSeconds);
        peak = std::max(peak, run.peakKilobytes);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}

std::string findOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The <= lets a trailing colon yield an empty last entry, searched as the current folder:
    // "/usr/bin:" tries "/usr/bin/prog", then "./prog".
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return "";
}

std::string selfPath()
{
    std::error_code ec;
    // The error-code overload returns an empty path on failure, so this gives "".
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

}  // namespace spoolmar::bench
