// Calculation of every container of a large shipment (40 containers, 2,000
// sections, about 600 km of pipe) against reading the same shipment file; and
// what still fits in every container against one calculation of all of them,
// on that shipment (most reels already full) and on one loaded about half.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/calc/SectionFit.h"
#include "core/calc/ShipmentCalc.h"
#include "core/containers/Carretel.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "core/files/ShipmentFile.h"
#include "core/files/XmlDocument.h"
#include "core/records/Estrutura.h"
#include "core/shipment/Carregamento.h"

namespace {

constexpr int kContainers = 40;
constexpr int kSections = 2000;

std::string benchPath(const char* name)
{
    return (std::filesystem::temp_directory_path() /
            ("spoolmar-bench-" + std::string(name) + "-" + std::to_string(::getpid()) + ".vdf"))
        .string();
}

std::string shipmentPath()
{
    static const std::string path = benchPath("calc");
    return path;
}

// The same ship with sections of an eighth of the length: every container
// about half full, so that every one has room left.
std::string halfLoadedPath()
{
    static const std::string path = benchPath("fit");
    return path;
}

// Writes the generated shipment once; the structures and lengths vary so that
// layers change inside sections and between them.
void writeLargeShipment(const std::string& path, double lengthFactor)
{
    Navio ship;
    ship.nome = "Bench vessel";
    auto drum = std::make_shared<CarretelTipo>();
    drum->nome = "Drum 9m";
    drum->diamExt = 9000;
    drum->diamInt = 4000;
    drum->largura = 4500;
    drum->pCont = 80000;
    drum->cap = 400000;
    ship.addCarretelTipo(drum);
    for (int i = 0; i < kContainers; ++i) {
        std::shared_ptr<Container> c;
        if (i % 4 < 2) {
            auto r = std::make_shared<Carretel>();
            r->perm.push_back(drum);
            r->setCarretelTipo(drum);
            r->altSup = 600;
            c = r;
        } else if (i % 4 == 2) {
            c = std::make_shared<Carrossel>();
            c->diamExt = 30000;
            c->diamInt = 10000;
            c->largura = 6000;
            c->cap = 3'000'000;
        } else {
            c = std::make_shared<Cesta>();
            c->diamExt = 22000;
            c->diamInt = 8000;
            c->largura = 5000;
            c->cap = 1'500'000;
        }
        c->nome = "C" + std::to_string(i + 1);
        c->fSegVol = i % 3 == 0 ? 1.1 : 1.0;
        ship.addContainer(c);
    }

    Carregamento shipment(ship);
    shipment.nome = "Bench shipment";
    for (auto& w : shipment.pocos) {
        w.nome = "Well " + std::to_string(w.id);
        w.cor = 0x102030 * (w.id + 1);
    }
    for (auto& t : shipment.tipos)
        t.nome = "Type " + std::to_string(t.id);
    Estrutura* structures[8];
    for (int k = 0; k < 8; ++k) {
        Estrutura e;
        e.cod = "FLX-" + std::to_string(4 + k * 2) + "IN";
        e.diamExt = 150 + 35 * k;
        e.diamInt = 100 + 25 * k;
        e.mbr = 1500 + 300 * k;
        e.pVazia = 40 + 20 * k;
        e.pCheia = 60 + 30 * k;
        structures[k] = shipment.addEstrutura(e);
    }
    for (int i = 0; i < kSections; ++i) {
        auto t = std::make_unique<Tramo>();
        t->est = structures[(i * 7) % 8];
        t->cont = i % kContainers;
        t->comp = (200 + (i * 37) % 200) * lengthFactor;  // 200 to 399 m at 1: 600 km in all
        t->poco = &shipment.pocos[static_cast<size_t>(i % 10)];
        t->tipo = &shipment.tipos[static_cast<size_t>(i % 3)];
        t->num = std::to_string(i + 1);
        t->fLaps = i % 5 == 0 ? 1 : 0;
        t->tLaps = i % 7 == 0 ? 2 : 0;
        shipment.addTramo(std::move(t));
    }
    XmlDocument doc;
    doc.fileName = path;
    if (!writeShipment(shipment, doc)) {
        std::fprintf(stderr, "cannot write %s\n", doc.fileName.c_str());
        std::exit(1);
    }
}

void readLarge(Carregamento& s, const std::string& path = shipmentPath())
{
    XmlDocument doc;
    doc.fileName = path;
    if (!readShipment(s, doc)) {
        std::fprintf(stderr, "cannot read %s\n", doc.fileName.c_str());
        std::exit(1);
    }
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
        calculateShipment(s);
        benchmark::DoNotOptimize(s.volumeTotal());
    }
    state.counters["pctVolMedio"] = s.pctVolMedio();
}
BENCHMARK(BM_CalculateAllContainers)->Unit(benchmark::kMillisecond);

void BM_CalculateAllHalfLoaded(benchmark::State& state)
{
    Carregamento s;
    readLarge(s, halfLoadedPath());
    for (auto _ : state) {
        calculateShipment(s);
        benchmark::DoNotOptimize(s.volumeTotal());
    }
    state.counters["pctVolMedio"] = s.pctVolMedio();
}
BENCHMARK(BM_CalculateAllHalfLoaded)->Unit(benchmark::kMillisecond);

// The longest section of one structure that every container still takes.
void fitEveryContainer(benchmark::State& state, const std::string& path)
{
    Carregamento s;
    readLarge(s, path);
    calculateShipment(s);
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

// Keeps the time per iteration of every run to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                perIteration[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> perIteration;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    writeLargeShipment(shipmentPath(), 1.0);
    writeLargeShipment(halfLoadedPath(), 0.0625);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double read = reporter.perIteration["BM_ReadShipmentFile"];
    const double calc = reporter.perIteration["BM_CalculateAllContainers"];
    if (read > 0 && calc > 0)
        std::printf("\nread %.3f ms, calculate all %.3f ms: calculation / read = %.3f\n", read * 1e3, calc * 1e3,
                    calc / read);
    auto ratio = [&](const char* fit, const char* calc, const char* what) {
        const double f = reporter.perIteration[fit];
        const double c = reporter.perIteration[calc];
        if (f > 0 && c > 0)
            std::printf("%s: fit every container %.3f ms, calculate all %.3f ms: fit / calculation = %.2f\n", what,
                        f * 1e3, c * 1e3, f / c);
    };
    ratio("BM_FitAllContainers", "BM_CalculateAllContainers", "large shipment");
    ratio("BM_FitAllHalfLoaded", "BM_CalculateAllHalfLoaded", "half-loaded shipment");
    std::filesystem::remove(shipmentPath());
    std::filesystem::remove(halfLoadedPath());
    benchmark::Shutdown();
    return 0;
}
