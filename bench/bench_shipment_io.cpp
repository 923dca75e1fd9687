// Reading and writing a large shipment file (40 containers, 2,000 sections)
// with the library, side by side with pugixml merely parsing and saving the
// same document, and with parsing it and visiting every attribute once; the
// well-formedness and encoding check the reader runs before parsing is timed on
// its own against the bare parse of the same bytes. Whole processes as a user
// starts them: `spoolmar-cli calc` of 50,000 sections against `xmllint --noout`
// of the same file (skipped without xmllint), and `spoolmar-cli check` of 5,000
// against 20,000 containers, whose ratio shows whether checking grows linearly.
// The ratios are printed at the end of the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/formats/ShipmentFile.h"
#include "core/formats/XmlCheck.h"
#include "core/formats/XmlDocument.h"
#include "core/shipment/Carregamento.h"
#include "support/ChildProcess.h"
#include "support/LargeShipment.h"
#include "support/RatioReporter.h"

namespace {

using namespace spoolmar::bench;

// Everything the file can say about a section, a container and a structure, so
// that reading and writing go through every attribute they know.
const LargeShipmentOptions kEverything{.accessories = true,
                                       .observations = true,
                                       .lostLaps = true,
                                       .safetyFactors = true,
                                       .descriptions = true};

std::string tempPath(const std::string& tag)
{
    return benchFilePath("io-" + tag);
}

const std::string& inputPath()
{
    static const std::string path = tempPath("in");
    return path;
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

const std::string& inputBytes()
{
    static const std::string bytes = [] {
        std::ifstream in(inputPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// The check alone, on bytes already in memory (it takes its own copy, as the
// parse below does).
void BM_XmlCheck(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(spoolmar::xml::preparedXml(inputBytes()).size());
}

void BM_PugixmlParseBuffer(benchmark::State& state)
{
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_buffer(inputBytes().data(), inputBytes().size()))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
}

// Writing includes building the document and the atomic save (temporary file,
// flush to disk, rename).
void BM_WriteShipment(benchmark::State& state)
{
    Carregamento s;
    buildLargeShipment(s, kEverything);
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

const std::string kCli = SPOOLMAR_CLI;

std::string& manySectionsPath()
{
    static std::string path = tempPath("50k");
    return path;
}

std::string containersPath(int containers)
{
    return tempPath("containers-" + std::to_string(containers));
}

void registerProcessBenchmarks()
{
    writeLargeShipment(manySectionsPath(), {.containers = 1000, .sections = 50000});
    benchmark::RegisterBenchmark("BM_CliCalc50kSections",
                                 [](benchmark::State& s) { runProcess(s, {kCli, "calc", manySectionsPath()}); })
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
    const std::string xmllint = findOnPath("xmllint");
    if (!xmllint.empty())
        benchmark::RegisterBenchmark("BM_Xmllint50kSections", [xmllint](benchmark::State& s) {
            runProcess(s, {xmllint, "--noout", manySectionsPath()});
        })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
    else
        std::printf("xmllint is not installed: calc against xmllint skipped\n");
    for (int containers : {5000, 20000}) {
        writeLargeShipment(containersPath(containers), {.containers = containers, .sections = 2 * containers});
        benchmark::RegisterBenchmark(("BM_CliCheck" + std::to_string(containers) + "Containers").c_str(),
                                     [containers](benchmark::State& s) {
                                         runProcess(s, {kCli, "check", containersPath(containers)});
                                     })
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    }
}

BENCHMARK(BM_ReadShipment)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParseAndVisit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParseBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteShipment)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlSave)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    startSpawner();
    benchmark::Initialize(&argc, argv);
    writeLargeShipment(inputPath(), kEverything);
    registerProcessBenchmarks();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.printRatio("BM_ReadShipment", "BM_PugixmlParse", "read / parse");
    reporter.printRatio("BM_PugixmlParseAndVisit", "BM_PugixmlParse", "parse and visit / parse");
    reporter.printRatio("BM_ReadShipment", "BM_PugixmlParseAndVisit", "read / parse and visit");
    reporter.printRatio("BM_XmlCheck", "BM_PugixmlParseBuffer", "check / parse of the same bytes");
    reporter.printRatio("BM_XmlCheck", "BM_ReadShipment", "check / whole read");
    reporter.printRatio("BM_WriteShipment", "BM_PugixmlSave", "write / save");
    reporter.printRatio("BM_CliCalc50kSections", "BM_Xmllint50kSections", "calc / xmllint, whole process");
    reporter.printRatio("BM_CliCheck20000Containers", "BM_CliCheck5000Containers", "check of 20,000 / of 5,000 containers");
    std::remove(inputPath().c_str());
    std::remove(manySectionsPath().c_str());
    for (int containers : {5000, 20000})
        std::remove(containersPath(containers).c_str());
    benchmark::Shutdown();
    return 0;
}
