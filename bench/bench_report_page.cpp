// The shipment report of a large shipment (40 containers, 2,000 sections) to PDF,
// side by side with reading and calculating the same file: the page count, the
// printing pass into a PDF document, with pages per second; and the peak memory of
// a 10-page and of a 200-page report made the way spoolmar-cli and the preview make
// them, side by side (a report's pages are drawn as needed, so the ratio stays near 1).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/calc/ShipmentFigures.h"
#include "core/io/StagedFile.h"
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
        benchmark::DoNotOptimize(spoolmar::shipmentFigures(s).weight);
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
        const int count = spoolmar::report::countPages(job, caps, images);
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        spoolmar::report::renderPdf(job, layout, kPdfResolution, images, count, buffer);
        benchmark::DoNotOptimize(pdf.size());
        pages += count;
        state.counters["pages"] = count;
        state.counters["pdf_kB"] = pdf.size() / 1024.0;
    }
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond);

// Peak resident memory in kB since the last reset, and the resident memory now.
long statusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atol(line.c_str() + prefix.size());
    return -1;
}

// The peak resident memory starts again from the memory in use now.
void resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// A table report of the containers, repeated as often as needed, of about `pages` pages.
spoolmar::report::ReportJob reportOfPages(Carregamento& s, int pages, const spoolmar::report::PrinterCaps& caps,
                                          const spoolmar::report::ReportImageHolder& images)
{
    auto jobOf = [&s](int containers) {
        spoolmar::report::ReportJob job;
        job.shipment = &s;
        for (int i = 0; i < containers; ++i)
            job.tableList.push_back(s.navio.containerAt(i % s.navio.numContainers()));
        return job;
    };
    int lo = 1, hi = 4 * s.navio.numContainers();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (spoolmar::report::countPages(jobOf(mid), caps, images) < pages)
            lo = mid + 1;
        else
            hi = mid;
    }
    return jobOf(lo);
}

struct PeakMemory {
    int pages = 0;
    long peakKb = 0;    // the process's peak while making the report
    long growthKb = 0;  // that peak above the memory in use before
};

// What spoolmar-cli report does: count, PNG pages into a folder, the PDF into a file;
// then the preview showing its first, middle and last page.
PeakMemory makeReport(const spoolmar::report::ReportJob& job, const QPageLayout& layout,
                      const spoolmar::report::PrinterCaps& caps, const spoolmar::report::ReportImageHolder& images)
{
    resetPeak();
    const long before = statusKb("VmRSS");
    PeakMemory m;
    m.pages = spoolmar::report::countPages(job, caps, images);
    QTemporaryDir dir;
    spoolmar::report::renderPages(job, caps, 96, images, m.pages, [&dir](int index, const QImage& page) {
        return page.save(dir.filePath(QStringLiteral("page-%1.png").arg(index + 1)), "PNG");
    });
    spoolmar::StagedFile pdf;
    if (pdf.open(dir.filePath("report.pdf").toStdString()))
        spoolmar::report::writeReportPdf(job, layout, kPdfResolution, images, m.pages, pdf);
    std::vector<QImage> kept;
    for (int index : {0, m.pages / 2, m.pages - 1})
        kept.push_back(spoolmar::report::renderPage(job, caps, 96, images, index, m.pages));
    benchmark::DoNotOptimize(kept.data());
    m.peakKb = statusKb("VmHWM");
    m.growthKb = m.peakKb - before;
    return m;
}

void BM_ReportPeakMemory(benchmark::State& state)
{
    Carregamento s;
    readAndCalculate(s);
    spoolmar::report::ReportImageHolder images;
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    const auto caps = spoolmar::report::printerCaps(layout, kPdfResolution);
    const auto small = reportOfPages(s, 10, caps, images);
    const auto large = reportOfPages(s, 200, caps, images);
    for (auto _ : state) {
        const PeakMemory a = makeReport(small, layout, caps, images);
        const PeakMemory b = makeReport(large, layout, caps, images);
        state.counters["pages_small"] = a.pages;
        state.counters["pages_large"] = b.pages;
        state.counters["peak_MB_small"] = a.peakKb / 1024.0;
        state.counters["peak_MB_large"] = b.peakKb / 1024.0;
        state.counters["peak_ratio"] = a.peakKb > 0 ? double(b.peakKb) / a.peakKb : 0;
        state.counters["growth_MB_small"] = a.growthKb / 1024.0;
        state.counters["growth_MB_large"] = b.growthKb / 1024.0;
    }
}
BENCHMARK(BM_ReportPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return runWithQt<QGuiApplication>(argc, argv, writeReportShipment, [] {
        std::error_code ec;
        std::filesystem::remove(shipmentPath(), ec);
    });
}
