// Calculation of every container of a large shipment (40 containers, 2,000
// sections, about 600 km of pipe) against reading the same shipment file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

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

std::string shipmentPath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("spoolmar-bench-calc-" + std::to_string(::getpid()) + ".vdf"))
            .string();
    return path;
}

// Writes the generated shipment once; the structures and lengths vary so that
// layers change inside sections and between them.
void writeLargeShipment()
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
        t->comp = 200 + (i * 37) % 200;  // 200 to 399 m, 600 km in all
        t->poco = &shipment.pocos[static_cast<size_t>(i % 10)];
        t->tipo = &shipment.tipos[static_cast<size_t>(i % 3)];
        t->num = std::to_string(i + 1);
        t->fLaps = i % 5 == 0 ? 1 : 0;
        t->tLaps = i % 7 == 0 ? 2 : 0;
        shipment.addTramo(std::move(t));
    }
    XmlDocument doc;
    doc.fileName = shipmentPath();
    if (!writeShipment(shipment, doc)) {
        std::fprintf(stderr, "cannot write %s\n", doc.fileName.c_str());
        std::exit(1);
    }
}

void readLarge(Carregamento& s)
{
    XmlDocument doc;
    doc.fileName = shipmentPath();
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
    writeLargeShipment();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double read = reporter.perIteration["BM_ReadShipmentFile"];
    const double calc = reporter.perIteration["BM_CalculateAllContainers"];
    if (read > 0 && calc > 0)
        std::printf("\nread %.3f ms, calculate all %.3f ms: calculation / read = %.3f\n", read * 1e3, calc * 1e3,
                    calc / read);
    std::filesystem::remove(shipmentPath());
    benchmark::Shutdown();
    return 0;
}
