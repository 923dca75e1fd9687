// The main of a benchmark that needs a Qt application: off screen unless a
// platform is asked for, the benchmarks run inside the application object.
#pragma once

#include <benchmark/benchmark.h>

#include <QtGlobal>
#include <functional>

namespace spoolmar::bench {

// `App` is QGuiApplication or QApplication; `beforeRun` prepares input files
// and `afterRun` prints ratios and cleans up.
template <typename App>
int runWithQt(int argc, char** argv, const std::function<void()>& beforeRun = {},
              const std::function<void()>& afterRun = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (beforeRun)
        beforeRun();
    benchmark::RunSpecifiedBenchmarks();
    if (afterRun)
        afterRun();
    benchmark::Shutdown();
    return 0;
}

}  // namespace spoolmar::bench
