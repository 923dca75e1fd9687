// Opening shipments of 50, 500 and 5,000 containers (two sections each) in
// the shipment window, as whole processes, against `spoolmar-cli calc` of the
// same files: the CPU time and the peak memory of each. The window's time
// should stay a steady multiple of the command line's, and its memory should
// grow in proportion to the file.
//
// The window is opened by this program itself in a child mode
// (`--open FILE`): an application off screen, the shipment's window shown at
// 1400 x 900 and every pending event handled. `--write N FILE` writes the
// shipment of N containers, so that one open can be profiled on its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shipment_editor/shipment/ShipmentWindowOpening.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"
#include "support/ChildProcess.h"
#include "support/LargeShipment.h"
#include "support/RatioReporter.h"

namespace {

using namespace spoolmar::bench;

const std::vector<int> kSizes{50, 500, 5000};

std::string shipmentPath(int containers)
{
    return benchFilePath("open-" + std::to_string(containers));
}

int openInWindow(int argc, char** argv, const char* path)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const OpenedShipmentWindow opened = openShipmentWindow(QString::fromLocal8Bit(path));
    if (!opened.window) {
        std::fprintf(stderr, "%s: %s\n", opened.read.path.c_str(), opened.read.detail.c_str());
        return 1;
    }
    TfrmCarregamento& w = *opened.window;
    w.resize(1400, 900);
    w.show();
    QApplication::processEvents();
    return w.numContainerViews() > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--open") == 0)
        return openInWindow(argc, argv, argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--write") == 0) {
        const int n = std::max(1, std::atoi(argv[2]));
        writeLargeShipment(argv[3], {.containers = n, .sections = 2 * n});
        return 0;
    }
    startSpawner();
    benchmark::Initialize(&argc, argv);
    const std::string self = selfPath();
    for (int n : kSizes) {
        writeLargeShipment(shipmentPath(n), {.containers = n, .sections = 2 * n});
        // The largest opens in many seconds: fewer runs of it.
        const int runs = n >= 5000 ? 1 : 3;
        benchmark::RegisterBenchmark(("BM_WindowOpen" + std::to_string(n)).c_str(),
                                     [self, n](benchmark::State& s) {
                                         runProcess(s, {self, "--open", shipmentPath(n)});
                                     })
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(runs);
        benchmark::RegisterBenchmark(("BM_CliCalc" + std::to_string(n)).c_str(),
                                     [n](benchmark::State& s) {
                                         runProcess(s, {SPOOLMAR_CLI, "calc", shipmentPath(n)});
                                     })
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(runs);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (int n : kSizes) {
        const std::string s = std::to_string(n);
        reporter.printRatio("BM_WindowOpen" + s, "BM_CliCalc" + s, "window / calc of " + s + " containers");
    }
    for (int n : kSizes)
        std::remove(shipmentPath(n).c_str());
    benchmark::Shutdown();
    return 0;
}
