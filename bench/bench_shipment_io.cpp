// Reading and writing a large shipment file (40 containers, 2,000 sections)
// with the library, side by side with pugixml merely parsing and saving the
// same document, and with parsing it and visiting every attribute once; the
// ratios are printed at the end of the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/containers/Carretel.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "core/files/ShipmentFile.h"
#include "core/files/XmlDocument.h"
#include "core/shipment/Carregamento.h"

namespace {

constexpr int kContainers = 40;
constexpr int kSections = 2000;
constexpr int kStructures = 30;

std::string tempPath(const std::string& tag)
{
    return (std::filesystem::temp_directory_path()
            / ("spoolmar-bench-io-" + tag + "-" + std::to_string(::getpid()) + ".vdf"))
        .string();
}

const std::string& inputPath()
{
    static const std::string path = tempPath("in");
    return path;
}

void buildShipment(Carregamento& s)
{
    s.nome = "Bench voyage";
    s.navio.nome = "Bench vessel";
    auto drum = std::make_shared<CarretelTipo>();
    drum->nome = "Drum 9m";
    drum->diamExt = 9000;
    drum->diamInt = 4000;
    drum->largura = 4500;
    drum->pCont = 80000;
    drum->cap = 400000;
    s.navio.addCarretelTipo(drum);
    for (int i = 0; i < kContainers; ++i) {
        std::shared_ptr<Container> c;
        if (i % 3 == 0) {
            auto r = std::make_shared<Carretel>();
            r->perm.push_back(drum);
            r->setCarretelTipo(drum);
            c = r;
        } else {
            c = i % 3 == 1 ? std::shared_ptr<Container>(std::make_shared<Carrossel>())
                           : std::shared_ptr<Container>(std::make_shared<Cesta>());
            c->descr = "Coil " + std::to_string(i);
            c->diamExt = 24000;
            c->diamInt = 8000;
            c->largura = 6000;
        }
        c->nome = "Container " + std::to_string(i);
        c->x = (i % 2 ? 7.5 : -7.5);
        c->y = 10 + 3.25 * i;
        c->fSegPeso = 1.05;
        s.navio.addContainer(c);
    }
    for (int i = 0; i < 10; ++i) {
        s.pocos[static_cast<size_t>(i)].nome = "WELL-" + std::to_string(i);
        s.pocos[static_cast<size_t>(i)].cor = 0x102030 * (i + 1);
        s.tipos[static_cast<size_t>(i)].nome = "Type " + std::to_string(i);
        s.tipos[static_cast<size_t>(i)].sigla = "T" + std::to_string(i);
    }
    for (int i = 0; i < kStructures; ++i) {
        Estrutura e;
        e.cod = "FL-" + std::to_string(4 + i % 9) + "-" + std::to_string(i);
        e.fab = "Bench Flexibles";
        e.descr = "Flowline of the bench, " + std::to_string(i);
        e.diamExt = 150 + 12.5 * i;
        e.diamInt = 100 + 8.25 * i;
        e.mbr = 1200 + 100.0 * i;
        e.pCheia = 50 + 7.3 * i;
        e.pVazia = 40 + 5.1 * i;
        e.pCheiaAg = 20 + 2.7 * i;
        e.pVaziaAg = 10 + 1.9 * i;
        e.obs = "Bench";
        s.addEstrutura(e);
    }
    for (int i = 0; i < kSections; ++i) {
        auto t = std::make_unique<Tramo>();
        t->est = s.estruturas.estruturaAt(i % kStructures);
        t->cont = i % kContainers;
        t->comp = 100 + (i * 37) % 900 + 0.5;
        t->poco = &s.pocos[static_cast<size_t>(i % 10)];
        t->tipo = &s.tipos[static_cast<size_t>(i % 7)];
        t->num = "S-" + std::to_string(i);
        t->obs = i % 5 ? "" : "Check the end fitting";
        t->cheia = i % 3 == 0;
        t->pAc = 1500 + i % 7 * 100;
        t->fTer = i % 4;
        t->fFlan = (i + 1) % 4;
        t->fEnrij = (i + 2) % 4;
        t->fLaps = i % 3;
        t->tTer = (i + 3) % 4;
        t->tFlan = i % 4;
        t->tEnrij = (i + 1) % 4;
        t->tLaps = (i + 1) % 3;
        s.addTramo(std::move(t));
    }
}

void writeInput()
{
    Carregamento s;
    buildShipment(s);
    XmlDocument doc;
    doc.fileName = inputPath();
    if (!writeShipment(s, doc))
        std::fprintf(stderr, "could not write %s\n", inputPath().c_str());
}

void BM_ReadShipment(benchmark::State& state)
{
    for (auto _ : state) {
        Carregamento s;
        XmlDocument doc;
        doc.fileName = inputPath();
        if (!readShipment(s, doc))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(s.navio.containers.data());
    }
}

void BM_PugixmlParse(benchmark::State& state)
{
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_file(inputPath().c_str()))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
}

// The least any reader of the document tree does: parse, then visit every
// element and look at each attribute's name and value once. Reading can get
// no nearer to the bare parse than this.
size_t visit(const pugi::xml_node& n)
{
    size_t sum = 0;
    for (pugi::xml_attribute a = n.first_attribute();; a = a.next_attribute()) {
        const char* name = a.name();  // "" past the last attribute
        if (!*name)
            break;
        sum += static_cast<unsigned char>(name[0]) ^ static_cast<unsigned char>(a.value()[0]);
    }
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        sum += visit(c);
    return sum;
}

void BM_PugixmlParseAndVisit(benchmark::State& state)
{
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_file(inputPath().c_str()))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(visit(doc));
    }
}

// Writing includes building the document and the atomic save (temporary file,
// flush to disk, rename).
void BM_WriteShipment(benchmark::State& state)
{
    Carregamento s;
    buildShipment(s);
    XmlDocument doc;
    doc.fileName = tempPath("out");
    for (auto _ : state)
        if (!writeShipment(s, doc))
            state.SkipWithError("write failed");
    std::remove(doc.fileName.c_str());
}

void BM_PugixmlSave(benchmark::State& state)
{
    pugi::xml_document doc;
    doc.load_file(inputPath().c_str());
    const std::string out = tempPath("bare");
    for (auto _ : state)
        if (!doc.save_file(out.c_str(), "\t", pugi::format_indent | pugi::format_no_declaration))
            state.SkipWithError("save failed");
    std::remove(out.c_str());
}

BENCHMARK(BM_ReadShipment)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParseAndVisit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteShipment)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlSave)->Unit(benchmark::kMillisecond);

// Keeps the mean time of each benchmark to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions, the mean stands for the benchmark.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean")
                ns[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    writeInput();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* a, const char* b) {
        if (reporter.ns.count(a) && reporter.ns.count(b) && reporter.ns[b] > 0)
            std::printf("%-23s / %-23s = %.2fx\n", a, b, reporter.ns[a] / reporter.ns[b]);
    };
    ratio("BM_ReadShipment", "BM_PugixmlParse");
    ratio("BM_PugixmlParseAndVisit", "BM_PugixmlParse");
    ratio("BM_ReadShipment", "BM_PugixmlParseAndVisit");
    ratio("BM_WriteShipment", "BM_PugixmlSave");
    std::remove(inputPath().c_str());
    benchmark::Shutdown();
    return 0;
}
