// Calculation of every container of a large shipment (40 containers, 2,000
// sections, about 600 km of pipe) against reading the same shipment file; the
// pure fill calculation (with and without its list of placements) against the
// containers' calcula drawing on a measuring canvas, as figures used to be had; and
// what still fits in every container against one calculation of all of them,
// on that shipment (most reels already full) and on one loaded about half.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/calc/FillCalculation.h"
#include "core/calc/FillDrawing.h"
#include "core/calc/SectionFit.h"
#include "core/calc/ShipmentFigures.h"
#include "core/containers/Container.h"
#include "core/draw/MeasuringCanvas.h"
#include "core/shipment/Carregamento.h"
#include "support/LargeShipment.h"
#include "support/RatioReporter.h"

namespace {

using namespace spoolmar::bench;

// Lost laps and volume safety factors take part in the calculation.
LargeShipmentOptions calcOptions(double lengthFactor)
{
    return {.lengthFactor = lengthFactor, .lostLaps = true, .safetyFactors = true};
}

std::string shipmentPath()
{
    static const std::string path = benchFilePath("calc");
    return path;
}

// The same ship with sections of a sixteenth of the length: every container
// about half full, so that every one has room left.
std::string halfLoadedPath()
{
    static const std::string path = benchFilePath("fit");
    return path;
}

void readLarge(Carregamento& s, const std::string& path = shipmentPath())
{
    readShipmentOrExit(s, path);
}

void BM_ReadShipmentFile(benchmark::State& state)
{
    for (auto _ : state) {
        Carregamento s;
        readLarge(s);
        benchmark::DoNotOptimize(s.navio.containers.data());
    }
}
BENCHMARK(BM_ReadShipmentFile)->Unit(benchmark::kMillisecond);

void BM_CalculateAllContainers(benchmark::State& state)
{
    Carregamento s;
    readLarge(s);
    for (auto _ : state) {
        benchmark::DoNotOptimize(spoolmar::shipmentFigures(s).volume);
    }
    state.counters["pctVolMedio"] = spoolmar::shipmentFigures(s).meanPctVol;
}
BENCHMARK(BM_CalculateAllContainers)->Unit(benchmark::kMillisecond);

void BM_CalculateAllHalfLoaded(benchmark::State& state)
{
    Carregamento s;
    readLarge(s, halfLoadedPath());
    for (auto _ : state) {
        benchmark::DoNotOptimize(spoolmar::shipmentFigures(s).volume);
    }
    state.counters["pctVolMedio"] = spoolmar::shipmentFigures(s).meanPctVol;
}
BENCHMARK(BM_CalculateAllHalfLoaded)->Unit(benchmark::kMillisecond);

// Each container's inputs, prepared once as a planner holds them.
struct PreparedLoad {
    std::vector<spoolmar::ContainerInputs> inputs;
    std::vector<std::vector<spoolmar::SectionInput>> sections;
};

PreparedLoad prepare(const Carregamento& s)
{
    PreparedLoad p;
    for (const auto& c : s.navio.containers) {
        p.inputs.push_back(spoolmar::inputsOf(*c));
        p.sections.push_back(spoolmar::sectionInputsOf(*c));
    }
    return p;
}

void pureFill(benchmark::State& state, spoolmar::FillDetail detail)
{
    Carregamento s;
    readLarge(s);
    const PreparedLoad p = prepare(s);
    spoolmar::FillResult r;
    double total = 0;
    for (auto _ : state) {
        total = 0;
        for (size_t i = 0; i < p.inputs.size(); ++i) {
            spoolmar::calculateFill(p.inputs[i], p.sections[i], detail, r);
            total += r.figures.pctVol;
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["containers"] = static_cast<double>(p.inputs.size());
    state.counters["pctVolMedio"] = total / static_cast<double>(p.inputs.size());
}

void BM_PureFillWithPlacements(benchmark::State& state) { pureFill(state, spoolmar::FillDetail::placements); }
BENCHMARK(BM_PureFillWithPlacements)->Unit(benchmark::kMillisecond);

void BM_PureFillFiguresOnly(benchmark::State& state) { pureFill(state, spoolmar::FillDetail::figures); }
BENCHMARK(BM_PureFillFiguresOnly)->Unit(benchmark::kMillisecond);

// How figures were had before: each container's calcula on a canvas that only measures.
void BM_CalculaOnMeasuringCanvas(benchmark::State& state)
{
    Carregamento s;
    readLarge(s);
    double total = 0;
    for (auto _ : state) {
        total = 0;
        for (const auto& c : s.navio.containers) {
            MeasuringCanvas measuring;
            const spoolmar::ContainerFigures f = spoolmar::containerFigures(*c);
            spoolmar::drawFill(*c, f.fill, measuring, {0, 0, kDefaultDrawHeight, kDefaultDrawWidth});
            total += f.pctVol;
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["pctVolMedio"] = total / static_cast<double>(s.navio.containers.size());
}
BENCHMARK(BM_CalculaOnMeasuringCanvas)->Unit(benchmark::kMillisecond);

// The longest section of one structure that every container still takes.
void fitEveryContainer(benchmark::State& state, const std::string& path)
{
    Carregamento s;
    readLarge(s, path);
    const spoolmar::FitSection section{.est = s.estruturas.estruturaAt(3)};
    double total = 0;
    int withRoom = 0;
    for (auto _ : state) {
        total = 0;
        withRoom = 0;
        for (const auto& c : s.navio.containers) {
            const spoolmar::FitResult r = spoolmar::longestFit(*c, section);
            total += r.maxComp;
            withRoom += r.maxComp > 0;
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["containersWithRoom"] = withRoom;
    state.counters["kmThatFit"] = total / 1000;
}

void BM_FitAllContainers(benchmark::State& state) { fitEveryContainer(state, shipmentPath()); }
BENCHMARK(BM_FitAllContainers)->Unit(benchmark::kMillisecond);

void BM_FitAllHalfLoaded(benchmark::State& state) { fitEveryContainer(state, halfLoadedPath()); }
BENCHMARK(BM_FitAllHalfLoaded)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    writeLargeShipment(shipmentPath(), calcOptions(1.0));
    writeLargeShipment(halfLoadedPath(), calcOptions(0.0625));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.printRatio("BM_CalculateAllContainers", "BM_ReadShipmentFile", "calculation / read");
    reporter.printRatio("BM_PureFillWithPlacements", "BM_CalculaOnMeasuringCanvas",
                        "pure calculation with placements / calcula on a measuring canvas");
    reporter.printRatio("BM_PureFillFiguresOnly", "BM_CalculaOnMeasuringCanvas",
                        "pure calculation, figures only / calcula on a measuring canvas");
    reporter.printRatio("BM_FitAllContainers", "BM_CalculateAllContainers", "large shipment, fit / calculation");
    reporter.printRatio("BM_FitAllHalfLoaded", "BM_CalculateAllHalfLoaded", "half-loaded shipment, fit / calculation");
    std::filesystem::remove(shipmentPath());
    std::filesystem::remove(halfLoadedPath());
    benchmark::Shutdown();
    return 0;
}
