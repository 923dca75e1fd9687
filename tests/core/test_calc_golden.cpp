// Pinned figures and pictures: every container of the example shipment, of the
// shipment files that the reader accepts, and of a few hundred generated loads,
// calculated without a canvas and drawn on a page-sized and a card-sized area.
// Each container leaves one line: its figures to 17 digits, its sections' bend
// flags and a hash of every drawing call with the pen, brush and font in force.
// The lines live in tests/golden/calc.txt; a change to the calculation or
// the drawing that moves any of them shows here.
//
// To write the file anew (only when a change of figures or pictures is meant):
//   SPOOLMAR_WRITE_GOLDEN=$PWD/tests/golden/calc.txt build/bin/core_tests --gtest_filter='CalcGolden.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CalcFixture.h"
#include "CaptureReporter.h"
#include "core/draw/RecordingCanvas.h"
#include "core/formats/ShipmentFile.h"
#include "core/shipment/Carregamento.h"

namespace {

namespace fs = std::filesystem;

// 64-bit FNV-1a over everything a drawing call carries.
class Digest {
public:
    void bytes(const void* p, size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h_ ^= b[i];
            h_ *= 1099511628211ULL;
        }
    }
    void num(int64_t v) { bytes(&v, sizeof v); }
    void text(const std::string& s)
    {
        num(static_cast<int64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ULL;
};

uint64_t drawingDigest(const RecordingCanvas& c)
{
    Digest d;
    for (const auto& call : c.calls) {
        d.num(static_cast<int>(call.op));
        d.num(call.x1);
        d.num(call.y1);
        d.num(call.x2);
        d.num(call.y2);
        d.num(static_cast<int64_t>(call.points.size()));
        for (const auto& p : call.points) {
            d.num(p.x);
            d.num(p.y);
        }
        d.text(call.text);
        d.num(call.pen.color);
        d.num(call.pen.width);
        d.num(static_cast<int>(call.pen.style));
        d.num(call.brush.color);
        d.num(static_cast<int>(call.brush.style));
        d.text(call.font.name);
        d.num(call.font.size);
        d.num(call.font.color);
        d.num(call.font.bold);
        d.num(call.font.italic);
        d.num(call.font.turned);
    }
    return d.value();
}

std::string figures(const Container& c)
{
    char buf[160];
    const spoolmar::ContainerFigures f = figuresOf(c);
    std::snprintf(buf, sizeof buf, "%.17g %.17g %.17g %.17g", f.pctVol, f.volume, f.height, f.weight);
    std::string line = buf;
    line += " ";
    for (int i = 0; i < c.numTramos(); ++i)
        line += f.isBent(i) ? '1' : '0';
    return line;
}

// The areas a container is drawn on: its page, and a narrow one (a card, a
// report column) that clears its background differently.
struct Area {
    int x, y, height, width;
};
constexpr Area kAreas[] = {{0, 0, 1000, 1500}, {40, 30, 500, 560}};

// The pinned line of one container: figures without a canvas, then for each
// area the figures and the drawing's digest.
std::string pinnedLine(Container& c)
{
    std::string line = figures(c);
    for (const Area& a : kAreas) {
        RecordingCanvas canvas;
        drawn(c, canvas, {a.x, a.y, a.height, a.width});
        char hash[40];
        std::snprintf(hash, sizeof hash, " | %016llx", static_cast<unsigned long long>(drawingDigest(canvas)));
        line += hash;
        line += " " + figures(c);
    }
    return line;
}

// A small deterministic generator (splitmix64), the same on every platform.
class Random {
public:
    explicit Random(uint64_t seed) : s_(seed) {}
    uint64_t next()
    {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // One of the values, picked evenly.
    template <class T, size_t N>
    T pick(const T (&values)[N])
    {
        return values[below(static_cast<int>(N))];
    }

private:
    uint64_t s_;
};

// One generated load: a container of some kind and size, with sections of
// assorted pipes, lengths, lost laps, full or empty, some without a structure.
std::unique_ptr<Container> generatedLoad(int n, CalcLoad& load)
{
    Random r(0x5EED0000ULL + static_cast<uint64_t>(n));
    const int kind = n % 3;
    auto c = newContainer(kind);
    c->nome = "G" + std::to_string(n);
    if (kind == kReel) {
        const double ext[] = {3000, 5000, 7500, 9000, 11000, 800};
        const double in[] = {1000, 2500, 4000, 5000, 600};
        c->diamExt = r.pick(ext);
        c->diamInt = std::min(c->diamExt - 200, r.pick(in));
        const double width[] = {1500, 2500, 3700, 4500, 600};
        c->largura = r.pick(width);
        auto& reel = static_cast<Carretel&>(*c);
        const double sup[] = {0, 500, 1200};
        const double red[] = {0, 0, 100, 350};
        reel.altSup = r.pick(sup);
        reel.leftRed = r.pick(red);
        reel.rightRed = r.pick(red);
    } else {
        const double ext[] = {6000, 10000, 15000, 22000, 30000};
        const double in[] = {1500, 3000, 6000, 9000};
        c->diamExt = r.pick(ext);
        c->diamInt = std::min(c->diamExt - 1000, r.pick(in));
        const double height[] = {800, 1800, 3000, 4500};
        c->largura = r.pick(height);
        const double red[] = {0, 0, 200, 500};
        c->diamExtRed = r.pick(red);
    }
    const double redInt[] = {0, 0, 150, 400};
    c->diamIntRed = r.pick(redInt);
    const double fVol[] = {1, 1, 1.1, 1.25, 0.9, 1.5};
    const double fPeso[] = {1, 1.05, 1.2};
    c->fSegVol = r.pick(fVol);
    c->fSegPeso = r.pick(fPeso);
    const double cap[] = {50000, 150000, 400000, 2500000};
    c->cap = r.pick(cap);
    c->pCont = 1000.0 * r.below(60);

    const double diam[] = {80, 120.5, 180, 254, 310.7, 400, 520};
    const double mbr[] = {0, 1200, 2500, 4000, 6000};
    const double comp[] = {0, 0.05, 12.5, 100, 350, 800, 1500, 3200};
    const int sections = n % 17 == 0 ? 0 : 1 + r.below(n % 5 == 0 ? 14 : 7);
    for (int i = 0; i < sections; ++i) {
        Estrutura* est = r.below(9) == 0 ? nullptr : load.structure("S" + std::to_string(r.below(40)), r.pick(diam), r.pick(mbr));
        Poco* well = r.below(4) == 0 ? nullptr : load.well(static_cast<int>(r.next() & 0xFFFFFF));
        double length = r.pick(comp) + r.below(1000) / 10.0;
        Tramo* t = CalcLoad::add(*c, est, length, r.below(4) == 0 ? r.below(4) : 0, r.below(5) == 0 ? r.below(3) : 0, well);
        t->cheia = r.below(2) == 0;
        t->pAc = r.below(3) == 0 ? 100.0 * r.below(50) : 0;
        t->num = "T" + std::to_string(i);
    }
    return c;
}

constexpr int kGeneratedLoads = 360;

// Every pinned line, in a fixed order: name, then the line.
std::vector<std::pair<std::string, std::string>> currentLines()
{
    std::vector<std::pair<std::string, std::string>> lines;
    auto shipmentFile = [&](const fs::path& file) {
        Carregamento s;
        XmlDocument doc;
        doc.fileName = file.string();
        if (!readShipment(s, doc))
            return;
        for (const auto& c : s.navio.containers)
            if (c)
                lines.emplace_back(file.filename().string() + "/" + c->nome, pinnedLine(*c));
    };
    shipmentFile(fs::path(SPOOLMAR_EXAMPLES) / "demo-shipment.vdf");
    std::vector<fs::path> data;
    for (const auto& e : fs::directory_iterator(SPOOLMAR_TEST_DATA))
        data.push_back(e.path());
    std::sort(data.begin(), data.end());
    for (const auto& f : data)
        shipmentFile(f);

    for (int n = 0; n < kGeneratedLoads; ++n) {
        CalcLoad load;
        auto c = generatedLoad(n, load);
        lines.emplace_back(c->nome, pinnedLine(*c));
    }
    return lines;
}

std::string goldenFile() { return std::string(SPOOLMAR_SOURCE_DIR) + "/tests/golden/calc.txt"; }

} // namespace

TEST(CalcGolden, FiguresAndDrawingsStayAsPinned)
{
    CaptureReporter quiet;
    const auto lines = currentLines();
    ASSERT_GT(lines.size(), static_cast<size_t>(kGeneratedLoads));

    if (const char* out = std::getenv("SPOOLMAR_WRITE_GOLDEN")) {
        std::ofstream f(out, std::ios::binary | std::ios::trunc);
        for (const auto& [name, line] : lines)
            f << name << '\t' << line << '\n';
        ASSERT_TRUE(f.good());
        GTEST_SKIP() << "pinned lines written to " << out;
    }

    std::ifstream in(goldenFile(), std::ios::binary);
    ASSERT_TRUE(in.good()) << goldenFile();
    std::vector<std::pair<std::string, std::string>> pinned;
    std::string row;
    while (std::getline(in, row)) {
        const auto tab = row.find('\t');
        ASSERT_NE(tab, std::string::npos) << row;
        pinned.emplace_back(row.substr(0, tab), row.substr(tab + 1));
    }
    ASSERT_EQ(pinned.size(), lines.size());
    int differing = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].first, pinned[i].first);
        if (lines[i].second != pinned[i].second && ++differing <= 10)
            ADD_FAILURE() << lines[i].first << "\n  now:    " << lines[i].second << "\n  pinned: " << pinned[i].second;
    }
    EXPECT_EQ(differing, 0);
}
