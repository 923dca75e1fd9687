// The paged layout of the shipment report on recording canvases: page geometry,
// page breaks, the rows, the wrapped observation, the summary bars and side views.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/containers/Carretel.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "core/draw/RecordingCanvas.h"
#include "core/records/Estrutura.h"
#include "core/report/LabelSeparatingCanvas.h"
#include "core/report/ReportCell.h"
#include "core/report/ReportGeometry.h"
#include "core/report/ShipmentReport.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Translation.h"
#include "core/validity/CoverRules.h"

using namespace spoolmar::report;
using Op = RecordingCanvas::Op;

namespace {

struct FixedBitmap : Bitmap {
    FixedBitmap(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    int w_, h_;
};

// Every page on its own recording canvas.
struct RecordingPages : ReportSurface {
    Canvas& newPage() override
    {
        pages.push_back(std::make_unique<RecordingCanvas>());
        return *pages.back();
    }
    Canvas& measuringCanvas() override { return measuring; }
    std::vector<std::unique_ptr<RecordingCanvas>> pages;
    MeasuringCanvas measuring;
};

// The black pipe bars of the accessory strips on a page (at 96 ppi: about 115 x 3).
std::vector<RecordingCanvas::Call> stripBars(const RecordingCanvas& c)
{
    std::vector<RecordingCanvas::Call> out;
    for (const auto& call : c.of(Op::FillRect))
        if (call.brush.color == 0x000000u && call.x2 - call.x1 > 100 && call.y2 - call.y1 < 6)
            out.push_back(call);
    return out;
}

// The extent of a drawing call across (or down).
std::pair<int, int> span(const RecordingCanvas::Call& call, bool down = false)
{
    if (call.op == Op::Polygon) {
        int lo = down ? call.points.front().y : call.points.front().x, hi = lo;
        for (const auto& p : call.points) {
            lo = std::min(lo, down ? p.y : p.x);
            hi = std::max(hi, down ? p.y : p.x);
        }
        return {lo, hi};
    }
    if (down)
        return {std::min(call.y1, call.y2), std::max(call.y1, call.y2)};
    return {std::min(call.x1, call.x2), std::max(call.x1, call.x2)};
}

// A4 at 600 dpi without unprintable border: preview pages of 793 x 1122 at 96 ppi.
PrinterCaps a4(int offsetX = 0, int offsetY = 0)
{
    PrinterCaps p;
    p.ppi = 600;
    p.physicalWidth = 4961;
    p.physicalHeight = 7016;
    p.offsetX = offsetX;
    p.offsetY = offsetY;
    p.printableWidth = p.physicalWidth - 2 * offsetX;
    p.printableHeight = p.physicalHeight - 2 * offsetY;
    return p;
}

std::shared_ptr<Container> makeContainer(int kind, const std::string& name)
{
    std::shared_ptr<Container> c;
    if (kind == kReel) {
        auto r = std::make_shared<Carretel>();
        auto type = std::make_shared<CarretelTipo>();
        type->nome = "RT-9";
        type->diamExt = 9000;
        type->diamInt = 4000;
        type->largura = 4500;
        type->cap = 300000;
        r->setCarretelTipo(type);
        r->altSup = 1500;
        c = r;
    } else if (kind == kBasket) {
        c = std::make_shared<Cesta>();
        c->descr = "Basket 14m";
    } else {
        c = std::make_shared<Carrossel>();
        c->descr = "Carousel 24m";
    }
    c->nome = name;
    if (kind != kReel) {
        c->diamExt = 14000;
        c->diamInt = 6000;
        c->largura = 4000;
        c->cap = 900000;
    }
    return c;
}

// A shipment on a ship of the given containers; sections are added per container.
struct Fixture {
    explicit Fixture(const std::vector<int>& kinds)
    {
        Navio ship;
        ship.nome = "Test Vessel";
        for (size_t i = 0; i < kinds.size(); ++i)
            ship.addContainer(makeContainer(kinds[i], "C" + std::to_string(i + 1)));
        shipment = std::make_unique<Carregamento>(ship);
        shipment->nome = "Trip 7";
        Estrutura e;
        e.cod = "FL-6";
        e.diamExt = 200;
        e.diamInt = 150;
        e.pCheia = 60;
        e.pVazia = 40;
        e.mbr = 2000;
        structure = shipment->addEstrutura(e);
        shipment->pocos[0].nome = "W-1";
        shipment->tipos[0].sigla = "FL";
    }
    Tramo* add(int container, const std::string& num, const std::string& obs = "", double comp = 100)
    {
        auto t = std::make_unique<Tramo>();
        t->cont = container;
        t->num = num;
        t->obs = obs;
        t->comp = comp;
        t->est = structure;
        t->poco = &shipment->pocos[0];
        t->tipo = &shipment->tipos[0];
        return shipment->addTramo(std::move(t));
    }
    Container* c(int i) { return shipment->navio.containerAt(i); }
    ReportJob job(std::vector<Container*> table, std::vector<Container*> side = {})
    {
        ReportJob j;
        j.shipment = shipment.get();
        j.tableList = std::move(table);
        j.sideViewList = std::move(side);
        return j;
    }
    std::unique_ptr<Carregamento> shipment;
    Estrutura* structure = nullptr;
};

struct Laid {
    RecordingPages pages;
    ReportGeometry g = ReportGeometry::forPreview(a4(), 96);
    int count = 0;
};

std::unique_ptr<Laid> layOut(const ReportJob& job, int totalPages = 0, const ReportImages& images = {})
{
    auto out = std::make_unique<Laid>();
    ShipmentReport report(job, images);
    out->count = report.layout(out->pages, out->g, totalPages);
    return out;
}

std::vector<std::string> texts(const RecordingCanvas& c)
{
    std::vector<std::string> out;
    for (const auto& call : c.of(Op::Text))
        out.push_back(call.text);
    return out;
}

bool hasText(const RecordingCanvas& c, const std::string& t) { return c.findText(t) != nullptr; }

bool hasTextStarting(const RecordingCanvas& c, const std::string& prefix)
{
    for (const auto& call : c.of(Op::Text))
        if (call.text.rfind(prefix, 0) == 0)
            return true;
    return false;
}

// The section numbers written on a page, in drawing order (first column, centred).
std::vector<std::string> rowNumbers(const RecordingCanvas& c)
{
    std::vector<std::string> out;
    for (const auto& call : c.of(Op::Text))
        if (call.text.size() > 1 && call.text[0] == 'S' && call.font.size == 8 && !call.font.bold)
            out.push_back(call.text);
    return out;
}

// The rectangle drawn as the first cell of the row whose number is num.
const RecordingCanvas::Call* rowCell(const RecordingCanvas& c, const std::string& num)
{
    const RecordingCanvas::Call* last = nullptr;
    for (const auto& call : c.calls) {
        if (call.op == Op::Rectangle)
            last = &call;
        if (call.op == Op::Text && call.text == num)
            return last;
    }
    return nullptr;
}

class ReportLayout : public ::testing::Test {
protected:
    void SetUp() override { setLanguage("en"); }
};

}  // namespace

TEST(ReportGeometry, MarginsOnTheSheetAgreeBetweenPreviewAndPrinter)
{
    struct Case {
        const char* what;
        int offsetX, offsetY;  // printer pixels at 600 dpi
        int previewL, previewT;
        int printL;
    };
    const Case cases[] = {
        {"no unprintable border", 0, 0, 56, 96, 354},
        {"a quarter inch border", 150, 150, 56, 120, 204},
        // Beyond 0.59 in the printer's own border is the margin.
        {"a large left offset", 480, 0, 76, 96, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PrinterCaps caps = a4(c.offsetX, c.offsetY);
        const ReportGeometry preview = ReportGeometry::forPreview(caps, 96);
        const ReportGeometry print = ReportGeometry::forPrinting(caps);
        EXPECT_EQ(preview.pageWidth, 793);
        EXPECT_EQ(preview.pageHeight, 1122);
        EXPECT_EQ(preview.R, 22);
        EXPECT_EQ(print.R, 138);
        EXPECT_EQ(preview.L, c.previewL);
        EXPECT_EQ(preview.T, c.previewT);
        EXPECT_EQ(print.L, c.printL);
        EXPECT_EQ(print.T, 600);
        // The right margin mirrors the left one.
        EXPECT_EQ(preview.pageWidth - preview.Rt, preview.L);
        EXPECT_EQ(print.pageWidth - print.Rt, print.L);
        // The text block starts at the same place on the sheet (within a screen pixel).
        EXPECT_NEAR((print.L + c.offsetX) * 96.0 / 600, preview.L, 1.0);
        EXPECT_NEAR((print.T + c.offsetY) * 96.0 / 600, preview.T, 1.0);
        EXPECT_EQ(preview.B, static_cast<int>(preview.pageHeight - preview.offsetY - 2 * preview.R));
    }
}

TEST_F(ReportLayout, WrappedTextWritesEveryCharacterOnceInsideItsCell)
{
    struct Case {
        const char* what;
        std::string text;
        int lines;
    };
    // The cell of the observation column at 96 ppi: 105 wide, inset 5, so 90 available
    // (15 characters of 6 pixels at size 8).
    const Case cases[] = {
        {"fits", "short note", 1},
        {"exactly the width", "fifteen chars!!", 1},
        {"breaks at spaces", "Check the hub radius before loading", 3},
        {"one word longer than the line", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 3},
        {"long word after a short one", "at XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX end", 4},
        {"accented letters count once", "Verificação do raio mínimo de curvatura", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingCanvas canvas;
        canvas.font.size = 8;
        ReportCell cell;
        const int inset = 5, left = 400, right = 505, top = 300;
        cell.measureOnly = true;
        cell.drawCell(canvas, c.text, 0, 0, right - left, 22, CellMode::Wrapped, inset);
        EXPECT_TRUE(canvas.calls.empty()) << "measuring draws nothing";
        EXPECT_FALSE(cell.measureOnly) << "the flag clears itself";
        const int bottom = top + 22 + cell.extraHeight;
        cell.drawCell(canvas, c.text, left, top, right, bottom, CellMode::Wrapped, inset);

        const auto written = canvas.of(Op::Text);
        ASSERT_EQ(static_cast<int>(written.size()), c.lines);
        EXPECT_EQ(cell.fullLines, c.lines - 1);
        EXPECT_EQ(cell.extraHeight, (c.lines - 1) * 16);
        std::string joined, original;
        for (const auto& w : written) {
            EXPECT_GE(w.x1, left);
            EXPECT_LE(w.x1 + MeasuringCanvas::fixedTextWidth(canvas.font, w.text), right);
            EXPECT_GE(w.y1, top);
            EXPECT_LE(w.y1 + 16, bottom);
            for (char ch : w.text)
                if (ch != ' ')
                    joined += ch;
        }
        for (char ch : c.text)
            if (ch != ' ')
                original += ch;
        EXPECT_EQ(joined, original);
    }
}

TEST_F(ReportLayout, RowsRunFromTheLastSectionStartingWhite)
{
    Fixture f({kReel});
    f.add(0, "S1");
    f.add(0, "S2");
    f.add(0, "S3", "Check the hub radius before loading");
    auto laid = layOut(f.job({f.c(0)}));
    ASSERT_EQ(laid->count, 1);
    const RecordingCanvas& page = *laid->pages.pages[0];
    EXPECT_EQ(rowNumbers(page), (std::vector<std::string>{"S3", "S2", "S1"}));
    const auto* first = rowCell(page, "S3");
    const auto* second = rowCell(page, "S2");
    const auto* third = rowCell(page, "S1");
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->brush.color, 0xFFFFFFu);
    EXPECT_EQ(second->brush.color, 0xC4CCD0u);
    EXPECT_EQ(third->brush.color, 0xFFFFFFu);
    // The wrapped note makes its row R + 2 text lines high, and 0.05 in more: the next row
    // starts 0.05 in above its bottom and leaves its last line whole.
    EXPECT_EQ(first->y2 - first->y1, 22 + 2 * 16 + 4);
    EXPECT_EQ(second->y2 - second->y1, 22);
    EXPECT_EQ(second->y1, first->y2 - 4);
    // One accessory strip per row, drawn in the last column; no picture (no maker's logo
    // given here).
    EXPECT_TRUE(page.of(Op::StretchDraw).empty());
    EXPECT_EQ(stripBars(page).size(), 3u);
}

TEST_F(ReportLayout, AccessoryStripShowsEachEndInItsPlace)
{
    Fixture f({kReel});
    Tramo* t = f.add(0, "S1");
    t->fTer = 1;    // handling head
    t->fFlan = 3;   // armour pot
    t->tEnrij = 2;  // bend stiffener
    t->tTer = 3;    // umbilical handling
    t->fLaps = 4;   // laps are not shown
    // A picture for every slot a picture could take: the pictograms use none of them.
    FixedBitmap logo(739, 147);
    ReportImages images;
    images.makerLogo = &logo;
    auto laid = layOut(f.job({f.c(0)}), 0, images);
    const RecordingCanvas& page = *laid->pages.pages[0];
    EXPECT_TRUE(page.of(Op::Draw).empty());
    EXPECT_EQ(page.of(Op::StretchDraw).size(), 1u) << "the maker's logo alone";

    // The strip lies in the last column: 0.06 in to 1.28 in across, 0.05 to 0.2 in down the row.
    const auto* cell = rowCell(page, "S1");
    ASSERT_TRUE(cell);
    int x9 = laid->g.L;
    for (int i = 0; i < kColumnCount - 1; ++i)
        x9 += laid->g.inch(kColumnWidths[i]);
    const int left = x9 + 5, right = x9 + 122, top = cell->y1 + 4, bottom = cell->y1 + 19;
    const auto bars = stripBars(page);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].x1, left);
    EXPECT_GE(bars[0].y1, top);
    EXPECT_LE(bars[0].y2, bottom);

    // Each pictogram is drawn as shapes in its own place on a grid of 120 across: the
    // endings 9 wide at 0 and 110, the fittings 19 wide at 10 and 90, the stiffeners at
    // 30 and 70; in the colour of its family.
    struct Place {
        int from, to;
        Color colour;  // a fill of its drawing; 0 when nothing is to be drawn there
    };
    const Place places[6] = {{0, 9, 0x006BD3}, {10, 29, 0x844E26}, {30, 49, 0},
                             {70, 89, 0x53A737}, {90, 109, 0}, {110, 119, 0x138BFF}};
    auto at = [&](int x) { return left + x * (right - left) / 120; };
    for (int p = 0; p < 6; ++p) {
        int shapes = 0, coloured = 0;
        for (const auto& call : page.calls) {
            if (call.op != Op::Polygon && call.op != Op::Ellipse && call.op != Op::Rectangle && call.op != Op::Line)
                continue;
            const auto [lo, hi] = span(call);
            const auto [high, low] = span(call, true);
            if (high < top - 1 || low > bottom + 1)
                continue;
            if (lo < at(places[p].from) - 1 || hi > at(places[p].to) + 2)
                continue;
            ++shapes;
            if (call.brush.style == BrushStyle::bsSolid && call.brush.color == places[p].colour)
                ++coloured;
        }
        if (places[p].colour == 0) {
            EXPECT_EQ(shapes, 0) << "position " << p;
        } else {
            EXPECT_GT(shapes, 0) << "position " << p;
            EXPECT_GT(coloured, 0) << "position " << p;
        }
    }
    // The bottom ending is mirrored: its eye (an open ring) is on the outer, left side of
    // the head, the top ending's hook on the right.
    const RecordingCanvas::Call* eye = nullptr;
    const RecordingCanvas::Call* head = nullptr;
    for (const auto& call : page.calls) {
        const auto [lo, hi] = span(call);
        const auto [high, low] = span(call, true);
        if (lo < left - 1 || hi > at(10) || high < top - 1 || low > bottom + 1)
            continue;
        if (call.op == Op::Ellipse && call.brush.style == BrushStyle::bsClear)
            eye = &call;
        if (call.op == Op::Polygon && call.brush.color == 0x006BD3u)
            head = &call;
    }
    ASSERT_TRUE(eye && head);
    EXPECT_LT(span(*eye).second, span(*head).second);
}

TEST_F(ReportLayout, ARowThatDoesNotFitOpensAPageRepeatingContainerAndColumnHeader)
{
    // At 96 ppi the first page takes 49 rows of one line (short sections: the reel
    // breaks no limit, so no warning stands over its table).
    Fixture f({kReel});
    for (int i = 1; i <= 60; ++i)
        f.add(0, "S" + std::to_string(i), "", 5);
    auto laid = layOut(f.job({f.c(0)}));
    ASSERT_EQ(laid->count, 2);
    const RecordingCanvas& one = *laid->pages.pages[0];
    const RecordingCanvas& two = *laid->pages.pages[1];
    EXPECT_EQ(rowNumbers(one).size(), 49u);
    EXPECT_EQ(rowNumbers(two).size(), 11u);
    EXPECT_EQ(rowNumbers(two).front(), "S11");
    EXPECT_TRUE(hasText(one, "Section"));
    EXPECT_TRUE(hasText(two, "Section"));
    EXPECT_TRUE(hasText(two, "C1 - RT-9 (continued)"));
    EXPECT_LT(two.findText("C1 - RT-9 (continued)")->y1, two.findText("Section")->y1);
    EXPECT_GT(rowCell(two, "S11")->y1, two.findText("Section")->y1);
    // No row crosses the footer line.
    for (const auto& page : laid->pages.pages)
        for (const auto& r : page->of(Op::Rectangle))
            EXPECT_LE(r.y2, laid->g.B);
}

TEST_F(ReportLayout, AContainerOpensAPageWhenItsHeadingWithItsFirstRowDoesNotFit)
{
    // The second container's title, summary, column header, its one row and its totals
    // row stand together: 133 pixels. After 41 rows and the first container's totals row
    // 135 pixels remain; after 42 rows, 117.
    struct Case {
        int rows;
        int pages;
    };
    for (const Case c : {Case{41, 1}, Case{42, 2}}) {
        SCOPED_TRACE(c.rows);
        Fixture f({kReel, kBasket});
        for (int i = 1; i <= c.rows; ++i)
            f.add(0, "S" + std::to_string(i), "", 5);
        f.add(1, "T1");
        auto laid = layOut(f.job({f.c(0), f.c(1)}));
        ASSERT_EQ(laid->count, c.pages);
        const RecordingCanvas& last = *laid->pages.pages.back();
        EXPECT_TRUE(hasText(last, "C2 - Basket 14m"));
        EXPECT_TRUE(hasText(last, "T1"));
        if (c.pages == 2) {
            EXPECT_TRUE(hasText(last, "Section")) << "a container on a new page has its column header";
            EXPECT_EQ(last.findText("C2 - Basket 14m")->y1, laid->g.T + 22 + (22 - 20) / 2);  // size 10: 20 pixels high
        }
    }
}

TEST_F(ReportLayout, SummaryBarAndSideViewFollowTheContainerKind)
{
    struct Case {
        int kind;
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        {kReel,
         {"Clearance: ", "Width: ", "Left reduction: ", "Right reduction: "},
         {"Height of Container: ", "External diameter reduction: "}},
        {kBasket, {"Height of Container: ", "External diameter reduction: "}, {"Clearance: ", "Width: ", "Right reduction: "}},
        {kCarousel, {"Height of Container: ", "External diameter reduction: "}, {"Clearance: ", "Left reduction: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Fixture f({c.kind});
        f.add(0, "S1");
        auto laid = layOut(f.job({f.c(0)}, {f.c(0)}));
        ASSERT_EQ(laid->count, 2);
        const RecordingCanvas& table = *laid->pages.pages[0];
        const RecordingCanvas& side = *laid->pages.pages[1];
        EXPECT_TRUE(hasTextStarting(table, "Weight: "));
        EXPECT_EQ(hasTextStarting(table, "Clearance: "), c.kind == kReel);
        EXPECT_TRUE(hasText(side, "CONTAINER INFO"));
        for (const auto& p : c.present)
            EXPECT_TRUE(hasTextStarting(side, p)) << p;
        for (const auto& a : c.absent)
            EXPECT_FALSE(hasTextStarting(side, a)) << a;
        // The cross-section is drawn below the texts.
        int lowest = 0;
        for (const auto& call : side.calls)
            if (call.op != Op::Text && call.op != Op::StretchDraw && call.op != Op::Line)
                lowest = std::max(lowest, call.y1);
        EXPECT_GT(lowest, 4 * 96);
    }
}

TEST_F(ReportLayout, ContainerTitleTabWidensForALongDescription)
{
    struct Case {
        std::string descr;
        int right;  // from L
        int lines;
    };
    // 2.36 in is 226 pixels; text at size 10 is 7.5 pixels a character, inset 11 on each
    // side. Beyond the summary bar's width the title takes smaller type, then lines.
    const Case cases[] = {{"Short", 226, 1}, {std::string(40, 'x'), 45 * 60 / 8 + 22, 1}, {std::string(200, 'x'), 679, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descr.size());
        Fixture f({kBasket});
        f.c(0)->descr = c.descr;
        auto laid = layOut(f.job({f.c(0)}));
        const RecordingCanvas& page = *laid->pages.pages[0];
        const RecordingCanvas::Call* tab = nullptr;
        std::string written;
        int lines = 0;
        for (const auto& call : page.calls) {
            if (call.op == Op::Rectangle && call.brush.color == 0x677881u)
                tab = &call;
            if (call.op == Op::Text && tab && call.brush.color == 0x677881u) {
                written += call.text;
                ++lines;
                EXPECT_GE(call.x1, tab->x1);
                EXPECT_LE(call.x1 + MeasuringCanvas::fixedTextWidth(call.font, call.text), tab->x2);
                EXPECT_GE(call.y1, tab->y1);
                EXPECT_LE(call.y1 + MeasuringCanvas::fixedTextHeight(call.font), tab->y2);
            }
        }
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->x2 - laid->g.L, c.right);
        EXPECT_EQ(lines, c.lines);
        if (c.lines == 1)
            EXPECT_EQ(written, "C1 - " + c.descr);
        else
            EXPECT_EQ(written.rfind("C1 -xxx", 0), 0u);
    }
}

TEST_F(ReportLayout, ContainerWithoutSectionsHasTitleAndSummaryOnly)
{
    Fixture f({kReel});
    auto laid = layOut(f.job({f.c(0)}), 1);
    ASSERT_EQ(laid->count, 1);
    const RecordingCanvas& page = *laid->pages.pages[0];
    EXPECT_TRUE(hasText(page, "Trip 7"));
    EXPECT_TRUE(hasText(page, "Test Vessel"));
    EXPECT_TRUE(hasTextStarting(page, "Gross Weight (with safety factors): 0.0t"));
    EXPECT_TRUE(hasText(page, "C1 - RT-9"));
    EXPECT_TRUE(hasTextStarting(page, "Weight: "));
    EXPECT_TRUE(hasText(page, "1/1"));
    EXPECT_TRUE(hasText(page, "Ltda."));
    EXPECT_FALSE(hasText(page, "Section"));
    EXPECT_TRUE(stripBars(page).empty());
}

TEST_F(ReportLayout, HeaderImageOnlyWhenEnabledFooterLogoAlways)
{
    FixedBitmap logo(739, 147), customer(100, 95);
    ReportImages images;
    images.makerLogo = &logo;
    images.logoPrev = &customer;
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        Fixture f({kBasket});
        ReportJob job = f.job({}, {f.c(0)});
        job.drawImage = enabled;
        auto laid = layOut(job, 1, images);
        const auto stretched = laid->pages.pages[0]->of(Op::StretchDraw);
        const ReportGeometry& g = laid->g;
        bool square = false, footer = false;
        for (const auto& s : stretched) {
            if (s.x2 == g.Rt - 5 && s.x2 - s.x1 == 76 && s.y2 - s.y1 == 76 && s.y1 == g.T - 76 + 2)
                square = true;
            if (s.x2 - s.x1 == 100 && s.y2 - s.y1 == 20 && s.y1 == g.B + 2)
                footer = true;
        }
        EXPECT_EQ(square, enabled);
        EXPECT_TRUE(footer);
    }
}

TEST_F(ReportLayout, PageNumbersCountTheWholeReport)
{
    Fixture f({kReel, kBasket});
    f.add(0, "S1");
    // Laid out twice, as the printer does per copy: each pass numbers 1..N of N.
    RecordingPages pages;
    const ReportGeometry g = ReportGeometry::forPreview(a4(), 96);
    ShipmentReport report(f.job({f.c(0), f.c(1)}, {f.c(0), f.c(1)}), ReportImages{});
    EXPECT_EQ(report.layout(pages, g, 3), 3);
    EXPECT_EQ(report.layout(pages, g, 3), 3);
    std::vector<std::string> numbers;
    for (const auto& p : pages.pages)
        for (const auto& t : texts(*p))
            if (t.find('/') != std::string::npos && t.size() <= 4)
                numbers.push_back(t);
    EXPECT_EQ(numbers, (std::vector<std::string>{"1/3", "2/3", "3/3", "1/3", "2/3", "3/3"}));
    // Not known yet: no number written.
    RecordingPages unnumbered;
    report.layout(unnumbered, g, 0);
    EXPECT_FALSE(hasText(*unnumbered.pages[0], "1/3"));
}

namespace {

// A sheet described at a printer's resolution, in pixels and in exact inches.
PrinterCaps sheetAt(int ppi, double widthIn, double heightIn, double marginIn = 0)
{
    PrinterCaps p;
    p.ppi = ppi;
    p.physicalWidth = static_cast<int>(widthIn * ppi);
    p.physicalHeight = static_cast<int>(heightIn * ppi);
    p.offsetX = p.offsetY = static_cast<int>(marginIn * ppi);
    p.printableWidth = static_cast<int>((widthIn - 2 * marginIn) * ppi);
    p.printableHeight = static_cast<int>((heightIn - 2 * marginIn) * ppi);
    p.sheetWidthIn = widthIn;
    p.sheetHeightIn = heightIn;
    p.printLeftIn = p.printTopIn = marginIn;
    p.printWidthIn = widthIn - 2 * marginIn;
    p.printHeightIn = heightIn - 2 * marginIn;
    return p;
}

constexpr double kA4[2] = {8.2677, 11.6929};
constexpr double kLetter[2] = {8.5, 11.0};

// A cover as long as its rules let it be: every text at its limit, descriptions with
// line breaks, more revisions than one page holds.
spoolmar::CoverPage longCover()
{
    spoolmar::CoverPage c;
    c.customer = "Petróleo Offshore Internacional " + std::string(160, 'C');
    c.vessel = std::string(200, 'V');
    c.project = "Campaign 2027 - " + std::string(30, 'P') + " " + std::string(120, 'p');
    c.documentNumber = "SPM-REP-0042-" + std::string(60, '9');
    c.revision = "B";
    c.issueDate = "2026-12-14";
    c.prepared = {"Ana Souza de Albuquerque " + std::string(170, 'a'), "2026-12-10"};
    c.checked = {"Bruno Lima", "2026-12-11"};
    for (int i = 1; i <= 40; ++i)
        c.history.push_back({"R" + std::to_string(i), "2026-01-01", std::string(60, 'A'),
                             i % 3 ? "Sections moved to the second reel\nafter the hydrotest"
                                   : std::string(990, 'd') + " END" + std::to_string(i)});
    return c;
}

// Shipments that strain the layout: long numbers, long descriptions, a container of a
// hundred sections with observations, several containers of fifty.
struct Strain {
    const char* what;
    std::function<void(Fixture&)> fill;
    std::vector<int> kinds;
};

std::vector<Strain> strains()
{
    return {
        {"long section numbers",
         [](Fixture& f) {
             f.add(0, "BUZ41-UMB-01-EXTRA-LONG-SECTION-NUMBER-2024");
             f.add(0, std::string(80, 'N'));
             f.add(0, "S1");
         },
         {kReel}},
        {"long names and descriptions",
         [](Fixture& f) {
             f.shipment->capa = longCover();
             f.shipment->nome = std::string(30, 'L') + " campaign of the " + std::string(60, 'x');
             f.c(0)->descr = "carousel with the second turntable drive and the extended core " + std::string(80, 'd');
             f.structure->cod = "STRUCTURE-CODE-OF-GREAT-LENGTH-01";
             f.shipment->pocos[0].nome = "WELL NAME THAT DOES NOT FIT";
             f.add(0, "S1", std::string(400, 'o'));
         },
         {kCarousel}},
        {"a hundred sections with one-line observations",
         [](Fixture& f) {
             for (int i = 1; i <= 100; ++i)
                 f.add(0, "S" + std::to_string(i), i % 2 ? "Check the hub radius" : "", 5);
         },
         {kCarousel}},
        {"five containers of fifty sections",
         [](Fixture& f) {
             for (int c = 0; c < 5; ++c)
                 for (int i = 1; i <= 50; ++i)
                     f.add(c, "S" + std::to_string(i), i % 7 ? "" : "Flooded for the hydrotest before loading", 5);
         },
         {kReel, kCarousel, kBasket, kReel, kCarousel}},
    };
}

ReportJob everything(Fixture& f)
{
    std::vector<Container*> all;
    for (int i = 0; i < f.shipment->navio.numContainers(); ++i)
        all.push_back(f.c(i));
    ReportJob job = f.job(all, all);
    job.cover = true;
    return job;
}

// The rows on each page, by section number, and the footer numbers.
std::vector<std::vector<std::string>> breaks(const RecordingPages& pages)
{
    std::vector<std::vector<std::string>> out;
    for (const auto& p : pages.pages)
        out.push_back(rowNumbers(*p));
    return out;
}

struct TextBox {
    Box box;
    std::string text;
};

TextBox boxOf(const RecordingCanvas::Call& t)
{
    return {{t.x1, t.y1, t.x1 + MeasuringCanvas::fixedTextWidth(t.font, t.text),
             t.y1 + MeasuringCanvas::fixedTextHeight(t.font)},
            t.text};
}

}  // namespace

TEST_F(ReportLayout, SamePageBreaksAtEveryResolution)
{
    for (const Strain& s : strains()) {
        for (const double* paper : {kA4, kLetter}) {
            SCOPED_TRACE(std::string(s.what) + (paper == kA4 ? " A4" : " Letter"));
            std::vector<std::vector<std::string>> first;
            int firstCount = 0;
            for (int ppi : {96, 300, 1200}) {
                SCOPED_TRACE(ppi);
                Fixture f(s.kinds);
                s.fill(f);
                RecordingPages pages;
                const ReportGeometry g = ReportGeometry::forSheet(sheetAt(ppi, paper[0], paper[1], 0.25));
                ShipmentReport report(everything(f), ReportImages{});
                const int count = report.layout(pages, g, 99);
                if (ppi == 96) {
                    first = breaks(pages);
                    firstCount = count;
                    EXPECT_GT(count, 1);
                } else {
                    EXPECT_EQ(count, firstCount);
                    EXPECT_EQ(breaks(pages), first);
                }
            }
        }
    }
}

TEST_F(ReportLayout, NoTextLeavesItsCellOrThePageAndNoLabelOverlapsAnother)
{
    for (const char* lang : {"en", "pt_BR"}) {
        setLanguage(lang);
        for (const Strain& s : strains()) {
            SCOPED_TRACE(std::string(s.what) + " " + lang);
            Fixture f(s.kinds);
            s.fill(f);
            // At 120 ppi the recording canvas's fixed text metrics are close to a real
            // font's, so that boxes that touch here would touch on paper.
            RecordingPages pages;
            const ReportGeometry g = ReportGeometry::forPreview(a4(), 120);
            ShipmentReport report(everything(f), ReportImages{});
            report.layout(pages, g, 99);
            const Box sheet{0, 0, g.pageWidth, g.pageHeight};
            for (size_t p = 0; p < pages.pages.size(); ++p) {
                SCOPED_TRACE("page " + std::to_string(p + 1));
                const RecordingCanvas& page = *pages.pages[p];
                std::vector<TextBox> free;  // texts outside any cell
                const RecordingCanvas::Call* cell = nullptr;
                for (const auto& call : page.calls) {
                    if (call.op == Op::Rectangle) {
                        cell = &call;
                        continue;
                    }
                    if (call.op != Op::Text)
                        continue;
                    const TextBox t = boxOf(call);
                    EXPECT_TRUE(t.box.left >= sheet.left && t.box.right <= sheet.right && t.box.top >= sheet.top &&
                                t.box.bottom <= sheet.bottom)
                        << "off the page: " << t.text;
                    const bool inCell = cell && call.x1 >= cell->x1 && call.x1 < cell->x2 && call.y1 >= cell->y1 &&
                                        call.y1 < cell->y2;
                    if (inCell) {
                        EXPECT_LE(t.box.right, cell->x2) << "out of its cell: " << t.text;
                        EXPECT_LE(t.box.bottom, cell->y2) << "out of its cell: " << t.text;
                    } else {
                        free.push_back(t);
                    }
                }
                // Texts outside the cells (side view lines, labels, footer) never overprint each other.
                for (size_t a = 0; a < free.size(); ++a)
                    for (size_t b = a + 1; b < free.size(); ++b)
                        EXPECT_FALSE(free[a].box.intersects(free[b].box))
                            << "'" << free[a].text << "' over '" << free[b].text << "'";
            }
        }
    }
    setLanguage("en");
}

TEST_F(ReportLayout, EveryLabelIsWrittenOnceWhateverTheNumberOfSections)
{
    // Labels that find no place beside the figure go on a page of their own.
    for (int sections : {5, 75, 300}) {
        SCOPED_TRACE(sections);
        Fixture f({kCarousel});
        for (int i = 1; i <= sections; ++i)
            f.add(0, "S" + std::to_string(i), "", 5);
        auto laid = layOut(f.job({}, {f.c(0)}), 99);
        // A label names the section by its index and number: "12  S12  FL-6".
        std::map<std::string, int> seen;
        for (const auto& page : laid->pages.pages)
            for (const auto& t : texts(*page)) {
                const size_t blanks = t.find("  S");
                if (blanks != std::string::npos && blanks > 0 &&
                    t.find_first_not_of("0123456789") == blanks) {
                    ++seen[t.substr(0, blanks)];
                    EXPECT_EQ(t.compare(blanks + 3, blanks, t.substr(0, blanks)), 0) << "the number of the section indexed: " << t;
                }
            }
        EXPECT_EQ(static_cast<int>(seen.size()), sections);
        for (const auto& [text, times] : seen)
            EXPECT_EQ(times, 1) << text;
        if (sections == 5) {
            EXPECT_EQ(laid->count, 1);
        }
        if (sections == 300) {
            EXPECT_GT(laid->count, 1);
        }
    }
}

namespace {

// Every text written in the colour of warnings, on any page.
std::vector<std::string> redTexts(const RecordingPages& pages)
{
    std::vector<std::string> out;
    for (const auto& p : pages.pages)
        for (const auto& call : p->of(Op::Text))
            if (call.font.color == 0x0000CCu)
                out.push_back(call.text);
    return out;
}

bool anyPageHas(const RecordingPages& pages, const std::string& text)
{
    for (const auto& p : pages.pages)
        if (hasText(*p, text))
            return true;
    return false;
}

}  // namespace

TEST_F(ReportLayout, WarningsOfTheWindowStandOverTheContainersTable)
{
    struct Case {
        const char* what;
        std::function<void(Fixture&)> make;
        std::vector<std::string> red;  // the warnings, then the bent rows' index and number
    };
    const Case cases[] = {
        {"nothing to warn of", [](Fixture& f) { f.add(0, "S1", "", 5); }, {}},
        {"over its capacity",
         [](Fixture& f) {
             f.c(0)->cap = 100;
             f.add(0, "S1", "", 5);
         },
         {"Over the weight limit."}},
        {"its diameter rule in force",
         [](Fixture& f) {
             f.c(0)->setRule("9000", "Keep the top layer clear of the level winder");
             f.add(0, "S1", "", 5);
         },
         {"Rule: Keep the top layer clear of the level winder"}},
        {"a section bent below its MBR",
         [](Fixture& f) {
             f.add(0, "S1", "", 5);
             f.structure->mbr = 9000;
         },
         {"MBR under limit: 1 (S1)", "1", "S1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f({kReel});
        c.make(f);
        auto laid = layOut(f.job({f.c(0)}));
        EXPECT_EQ(redTexts(laid->pages), c.red);
    }
}

TEST_F(ReportLayout, TotalsRowAddsUpTheRowsAsPrinted)
{
    // Weights near the half of a tenth: the total is the sum of what the rows show, and
    // the container's weight with its safety factor stands beside it, said to be so.
    Fixture f({kReel});
    f.c(0)->fSegPeso = 1.1;
    for (int i = 1; i <= 7; ++i)
        f.add(0, "S" + std::to_string(i), "", 1001.25 + 2.5 * i);  // 40.05t, 40.15t, ...
    auto laid = layOut(f.job({f.c(0)}));
    const RecordingCanvas& page = *laid->pages.pages[0];
    long long rows = 0, total = -1;
    bool totalNext = false;
    for (const auto& call : page.of(Op::Text)) {
        const std::string& t = call.text;
        if (t == "Total") {
            totalNext = true;
            continue;
        }
        if (t.size() > 1 && t.back() == 't' && t.find('.') == t.size() - 3 && t.find_first_not_of("0123456789.t") == std::string::npos) {
            const long long tenths = std::stoll(t.substr(0, t.size() - 3)) * 10 + (t[t.size() - 2] - '0');
            if (totalNext)
                total = tenths;
            else if (!call.font.bold)
                rows += tenths;
            totalNext = false;
        }
    }
    EXPECT_EQ(total, rows);
    EXPECT_GT(rows, 2800);
    EXPECT_TRUE(hasTextStarting(page, "Sections without the weight safety factor; the container's weight with it (x 1.10): "));
}

TEST_F(ReportLayout, SectionsNotYetStowedAndTheSummaryOfTheShipment)
{
    Fixture f({kReel, kCarousel});
    f.add(0, "S1", "", 5);
    f.add(1, "S2", "", 5);
    f.add(1, "S3", "", 5);
    for (const char* num : {"U1", "U2"}) {
        auto t = std::make_unique<Tramo>();
        t->num = num;
        t->comp = 10;
        t->est = f.structure;
        t->poco = &f.shipment->pocos[0];
        t->tipo = &f.shipment->tipos[0];
        f.shipment->addNaoEstivado(std::move(t));
    }
    // The unstowed sections follow the tables, numbered in their own list.
    auto tables = layOut(f.job({f.c(0)}));
    EXPECT_TRUE(anyPageHas(tables->pages, "Sections not yet stowed"));
    EXPECT_TRUE(anyPageHas(tables->pages, "U1"));
    EXPECT_TRUE(anyPageHas(tables->pages, "U2"));

    // The summary comes first and holds every container of the ship, chosen or not.
    ReportJob job = f.job({}, {});
    job.summary = true;
    auto summary = layOut(job);
    ASSERT_GE(summary->count, 1);
    const RecordingCanvas& first = *summary->pages.pages[0];
    EXPECT_TRUE(hasText(first, "Summary of the shipment"));
    EXPECT_TRUE(hasText(first, "C1 - RT-9"));
    EXPECT_TRUE(hasText(first, "C2 - Carousel 24m"));
    EXPECT_TRUE(hasText(first, "Whole shipment"));
    EXPECT_TRUE(hasText(first, "3")) << "three sections stowed in all";
    EXPECT_TRUE(anyPageHas(summary->pages, "Sections not yet stowed"));
}

TEST_F(ReportLayout, SummaryTotalIsTheSumOfTheWeightsItPrints)
{
    // Each container's weight is printed to a tenth of a tonne; the shipment's total is
    // the sum of those figures (179.5 t and 74.6 t make 254.1 t, not the 254.0 t of the
    // unrounded sum). At 40 kg/m: 6.5 m is 0.26 t, printed 0.3 t, three of them 0.78 t;
    // 6.2 m is 0.248 t, printed 0.2 t, three of them 0.744 t.
    const double cases[][3] = {{6.5, 6.5, 6.5}, {6.2, 6.2, 6.2}, {6.5, 6.2, 100}, {10, 20, 30}};
    for (const auto& lengths : cases) {
        Fixture f({kReel, kReel, kReel});
        for (int c = 0; c < 3; ++c)
            f.add(c, "S" + std::to_string(c), "", lengths[c]);
        ReportJob job = f.job({}, {});
        job.summary = true;
        auto laid = layOut(job);
        std::vector<long long> tenths;
        for (const auto& call : laid->pages.pages[0]->of(Op::Text)) {
            const size_t slash = call.text.find('/');
            if (slash == std::string::npos || call.text.back() != 't' || call.text.find(' ') != std::string::npos)
                continue;
            const std::string w = call.text.substr(0, slash);
            const size_t dot = w.find('.');
            ASSERT_NE(dot, std::string::npos) << call.text;
            tenths.push_back(std::stoll(w.substr(0, dot)) * 10 + std::stoll(w.substr(dot + 1)));
        }
        ASSERT_EQ(tenths.size(), 4u) << "three containers and the whole shipment";
        EXPECT_EQ(tenths[0] + tenths[1] + tenths[2], tenths[3]) << lengths[0] << " " << lengths[1] << " " << lengths[2];
    }
}

TEST_F(ReportLayout, LandscapeWidensTheTableAndKeepsTheFigureAboveTheFooter)
{
    Fixture f({kReel});
    for (int i = 1; i <= 6; ++i)
        f.add(0, "S" + std::to_string(i), "Flooded for the hydrotest before loading at the base", 5);
    PrinterCaps landscape = a4(150, 150);
    std::swap(landscape.physicalWidth, landscape.physicalHeight);
    std::swap(landscape.printableWidth, landscape.printableHeight);
    for (const PrinterCaps& caps : {a4(150, 150), landscape}) {
        const ReportGeometry g = ReportGeometry::forPreview(caps, 120);
        SCOPED_TRACE(g.pageWidth);
        RecordingPages pages;
        ShipmentReport report(f.job({f.c(0)}, {f.c(0)}), ReportImages{});
        report.layout(pages, g, 9);
        // The table's last cell ends at the right margin on either page.
        int right = 0;
        for (const auto& r : pages.pages[0]->of(Op::Rectangle))
            right = std::max(right, r.x2);
        EXPECT_GE(right, g.Rt - g.inch(0.1));
        EXPECT_LE(right, g.Rt);
        // Nothing of the side view below the footer line but the footer.
        const RecordingCanvas& side = *pages.pages.back();
        for (const auto& call : side.calls) {
            if (call.op == Op::Ellipse || call.op == Op::Polygon || (call.op == Op::Rectangle && call.y1 > g.T)) {
                EXPECT_LE(std::max(call.y1, call.y2), g.B) << int(call.op);
            }
        }
    }
}

// The cover on A4 and Letter, portrait and landscape, in both languages: every text
// inside the text block and inside its cell, and every revision written once, its
// title and column header repeated on the pages it continues on.
TEST_F(ReportLayout, CoverPageFitsEveryPaperAndLanguage)
{
    const spoolmar::CoverPage cover = longCover();
    ASSERT_TRUE(spoolmar::validate(cover).empty());
    for (const char* lang : {"en", "pt_BR"}) {
        setLanguage(lang);
        for (const double* paper : {kA4, kLetter}) {
            for (bool landscape : {false, true}) {
                SCOPED_TRACE(std::string(lang) + (paper == kA4 ? " A4" : " Letter") +
                             (landscape ? " landscape" : " portrait"));
                PrinterCaps caps = landscape ? sheetAt(600, paper[1], paper[0], 0.25)
                                             : sheetAt(600, paper[0], paper[1], 0.25);
                Fixture f({kReel});
                f.shipment->capa = cover;
                ReportJob job = f.job({});
                job.cover = true;
                RecordingPages pages;
                const ReportGeometry g = ReportGeometry::forPreview(caps, 120);
                ShipmentReport report(job, ReportImages{});
                const int count = report.layout(pages, g, 99);
                EXPECT_GT(count, 1);
                std::map<std::string, int> revisions;
                int headers = 0;
                for (size_t p = 0; p < pages.pages.size(); ++p) {
                    SCOPED_TRACE("page " + std::to_string(p + 1));
                    const RecordingCanvas::Call* cell = nullptr;
                    for (const auto& call : pages.pages[p]->calls) {
                        if (call.op == Op::Rectangle) {
                            cell = &call;
                            continue;
                        }
                        if (call.op != Op::Text)
                            continue;
                        const TextBox t = boxOf(call);
                        if (call.y1 >= g.B)
                            continue;  // the footer
                        EXPECT_GE(t.box.left, g.L) << t.text;
                        EXPECT_LE(t.box.right, g.Rt) << t.text;
                        EXPECT_LE(t.box.bottom, g.B) << t.text;
                        ASSERT_NE(cell, nullptr) << t.text;
                        if (t.box.top >= g.T) {  // the header band above has its own boxes
                            EXPECT_TRUE(call.x1 >= cell->x1 && t.box.right <= cell->x2 && call.y1 >= cell->y1 &&
                                        t.box.bottom <= cell->y2)
                                << "out of its cell: " << t.text;
                        }
                        if (t.text.size() >= 2 && t.text[0] == 'R' && std::isdigit(static_cast<unsigned char>(t.text[1])))
                            ++revisions[t.text];
                        if (t.text == tr("Rev."))
                            ++headers;
                    }
                }
                EXPECT_EQ(revisions.size(), cover.history.size());
                for (const auto& [number, times] : revisions)
                    EXPECT_EQ(times, 1) << number;
                // The history's heading never stands alone at the foot of a page: on a page
                // too short for it after the signatures it begins the next, and its column
                // header repeats on every page it continues on.
                size_t first = 0;
                while (first < pages.pages.size() && !hasText(*pages.pages[first], tr("Revision history")))
                    ++first;
                ASSERT_LE(first, 1u);
                EXPECT_EQ(headers, count - static_cast<int>(first));
                // The longest description is written to its end, the line breaks kept.
                int ends = 0;
                for (const auto& page : pages.pages)
                    for (const auto& call : page->of(Op::Text))
                        ends += call.text.find("END39") != std::string::npos;
                EXPECT_EQ(ends, 1);
                EXPECT_TRUE(anyPageHas(pages, "after the hydrotest"));
            }
        }
    }
    setLanguage("en");
}
