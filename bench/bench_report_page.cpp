// The shipment report of a large shipment (40 containers, 2,000 sections) to PDF,
// side by side with reading and calculating the same file: the preview's page
// images and the printing pass into a PDF document, with pages per second.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <cstdio>
#include <filesystem>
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
#include "core/report/ShipmentReport.h"
#include "core/shipment/Carregamento.h"
#include "desktop/report/ReportImageHolder.h"
#include "desktop/report/ReportRendering.h"

namespace {

constexpr int kContainers = 40;
constexpr int kSections = 2000;
constexpr int kPdfResolution = 600;

std::string shipmentPath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("spoolmar-bench-report-" + std::to_string(::getpid()) + ".vdf"))
            .string();
    return path;
}

// Reels, carousels and baskets in turn; sections with accessories at both ends
// and an observation on every ninth one.
void writeLargeShipment(const std::string& path)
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
            c->descr = "Carousel 30m";
        } else {
            c = std::make_shared<Cesta>();
            c->diamExt = 22000;
            c->diamInt = 8000;
            c->largura = 5000;
            c->cap = 1'500'000;
            c->descr = "Basket 22m";
        }
        c->nome = "C" + std::to_string(i + 1);
        ship.addContainer(c);
    }
    Carregamento shipment(ship);
    shipment.nome = "Bench shipment";
    for (auto& w : shipment.pocos)
        w.nome = "Well " + std::to_string(w.id);
    for (auto& t : shipment.tipos) {
        t.nome = "Type " + std::to_string(t.id);
        t.sigla = "T" + std::to_string(t.id);
    }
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
        t->comp = 200 + (i * 37) % 200;
        t->poco = &shipment.pocos[static_cast<size_t>(i % 10)];
        t->tipo = &shipment.tipos[static_cast<size_t>(i % 3)];
        t->num = "SEC-" + std::to_string(i + 1);
        t->cheia = i % 2 == 0;
        t->fTer = 1 + i % 3;
        t->fFlan = i % 4;
        t->tFlan = 1 + i % 3;
        t->tEnrij = i % 3;
        t->tTer = i % 4;
        if (i % 9 == 0)
            t->obs = "Inspect the end fitting before loading; hub clearance checked on deck";
        shipment.addTramo(std::move(t));
    }
    XmlDocument doc;
    doc.fileName = path;
    if (!writeShipment(shipment, doc)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void readAndCalculate(Carregamento& s)
{
    XmlDocument doc;
    doc.fileName = shipmentPath();
    if (!readShipment(s, doc)) {
        std::fprintf(stderr, "cannot read %s\n", doc.fileName.c_str());
        std::exit(1);
    }
    calculateShipment(s);
}

spoolmar::report::ReportJob wholeReport(Carregamento& s)
{
    spoolmar::report::ReportJob job;
    job.shipment = &s;
    for (int i = 0; i < s.navio.numContainers(); ++i) {
        job.tableList.push_back(s.navio.containerAt(i));
        job.sideViewList.push_back(s.navio.containerAt(i));
    }
    return job;
}

void BM_ReadAndCalculate(benchmark::State& state)
{
    for (auto _ : state) {
        Carregamento s;
        readAndCalculate(s);
        benchmark::DoNotOptimize(s.pesoTotal());
    }
}
BENCHMARK(BM_ReadAndCalculate)->Unit(benchmark::kMillisecond);

// Everything spoolmar-cli report does after reading: the preview pages (which give
// the page count) and the printing pass into a PDF in memory.
void BM_ReportToPdf(benchmark::State& state)
{
    Carregamento s;
    readAndCalculate(s);
    const auto job = wholeReport(s);
    spoolmar::report::ReportImageHolder images;
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    const auto caps = spoolmar::report::printerCaps(layout, kPdfResolution);
    double pages = 0;
    for (auto _ : state) {
        const auto preview = spoolmar::report::renderPreview(job, caps, 96, images);
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        spoolmar::report::renderPdf(job, layout, kPdfResolution, images, static_cast<int>(preview.size()), buffer);
        benchmark::DoNotOptimize(pdf.size());
        pages += static_cast<double>(preview.size());
        state.counters["pages"] = static_cast<double>(preview.size());
        state.counters["pdf_kB"] = pdf.size() / 1024.0;
    }
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    writeLargeShipment(shipmentPath());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove(shipmentPath(), ec);
    return 0;
}
