// The shipment report of a large shipment (40 containers, 2,000 sections) to PDF,
// side by side with reading and calculating the same file: the preview's page
// images and the printing pass into a PDF document, with pages per second.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <filesystem>
#include <string>

#include "core/calc/ShipmentCalc.h"
#include "core/report/ShipmentReport.h"
#include "core/shipment/Carregamento.h"
#include "desktop/report/ReportImageHolder.h"
#include "desktop/report/ReportRendering.h"
#include "support/LargeShipment.h"
#include "support/QtBenchMain.h"

namespace {

using namespace spoolmar::bench;

constexpr int kPdfResolution = 600;

std::string shipmentPath()
{
    static const std::string path = benchFilePath("report");
    return path;
}

// Sections with accessories at both ends and an observation on every ninth one,
// carousels and baskets with descriptions: what fills the report's tables.
void writeReportShipment()
{
    writeLargeShipment(shipmentPath(), {.accessories = true, .observations = true, .descriptions = true});
}

void readAndCalculate(Carregamento& s)
{
    readShipmentOrExit(s, shipmentPath());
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
    return runWithQt<QGuiApplication>(argc, argv, writeReportShipment, [] {
        std::error_code ec;
        std::filesystem::remove(shipmentPath(), ec);
    });
}
