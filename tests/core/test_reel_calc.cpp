#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "CalcFixture.h"
#include "core/containers/Carretel.h"
#include "core/draw/RecordingCanvas.h"
#include "core/support/Translation.h"

namespace {

using Op = RecordingCanvas::Op;

// A reel of flange 3000, hub 1000 and the given width.
std::unique_ptr<Carretel> reel(double largura = 1050, double diamExt = 3000, double diamInt = 1000)
{
    auto r = std::make_unique<Carretel>();
    r->diamExt = diamExt;
    r->diamInt = diamInt;
    r->largura = largura;
    return r;
}

struct WindCase {
    const char* name;
    double largura;
    double diamIntRed;
    double H;
    double comp;
    int fLaps;
    // expected
    int count, pos, dir;
    double R, A;
};

TEST(ReelCalc, WindsLayersAndComputesTheFill)
{
    // Turn lengths: at R 600 a turn is 3769 mm, at R 599.5 it is 3766 mm.
    const WindCase cases[] = {
        // Ten positions of 100 fit in 1050; the eleventh turn opens layer two (R 700).
        {"ten per layer", 1050, 0, 100, 38, 0, 1, 100, -1, 700, (700 - 100 - 500) * 1050.0 + 100 * 100},
        {"exactly ten turns", 1050, 0, 100, 37.69, 0, 10, 1000, 1, 600, 10 * 100.0 * 100},
        // 99.5: pos is truncated after each position (99, 198, ...) so 11 fit in
        // trunc(1090.7) = 1090 although 11 x 99.5 = 1094.5 would not.
        {"fractional diameter, eleven fit", 1090.7, 0, 99.5, 41, 0, 11, 1089, 1, 599.5, 11 * 99.5 * 99.5},
        {"fractional diameter, twelfth turns back", 1090.7, 0, 99.5, 42, 0, 1, 99, -1, 699,
         (699 - 99.5 - 500) * 1090.7 + 99.5 * 99.5},
        // Lost laps count as positions but wind nothing.
        {"zero length with lost laps", 1050, 0, 100, 0, 2, 2, 200, 1, 600, 2 * 100.0 * 100},
        // The hub increase counts as filled.
        // Turns at R 650 wind 4084 mm: ten of them hold 38 m.
        {"hub increase", 1050, 50, 100, 38, 0, 10, 1000, 1, 650, (650 - 100 - 500) * 1050.0 + 10 * 100.0 * 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalcLoad load;
        auto r = reel(c.largura);
        r->diamIntRed = c.diamIntRed;
        CalcLoad::add(*r, load.structure("P", c.H), c.comp, c.fLaps);
        const spoolmar::FillResult fill = fillOf(*r);
        EXPECT_EQ(fill.end.count, c.count);
        EXPECT_EQ(fill.end.pos, c.pos);
        EXPECT_EQ(fill.end.dir, c.dir);
        EXPECT_DOUBLE_EQ(fill.end.R, c.R);
        EXPECT_DOUBLE_EQ(fill.end.A, c.A);
        const double K = 2000 * c.largura / 2;
        EXPECT_DOUBLE_EQ(figuresOf(*r).pctVol, c.A * 100 / K);
        EXPECT_DOUBLE_EQ(figuresOf(*r).height, c.R - 500);
        const double volume = (std::numbers::pi * 1500 * 1500 * 1e-6 - std::numbers::pi * 500 * 500 * 1e-6) *
                              c.largura * 0.001 * figuresOf(*r).pctVol * 0.01;
        EXPECT_DOUBLE_EQ(figuresOf(*r).volume, volume);
    }
}

TEST(ReelCalc, EmptyReelCountsOnlyTheHubIncrease)
{
    auto r = reel();
    r->diamIntRed = 50;
    EXPECT_DOUBLE_EQ(figuresOf(*r).pctVol, 5.0);  // 50 x 1050 of 1,050,000
    EXPECT_DOUBLE_EQ(figuresOf(*r).height, 50.0);
    EXPECT_NEAR(figuresOf(*r).volume, 0.32986722862692824, 1e-12);

    auto bare = reel();
    EXPECT_EQ(figuresOf(*bare).pctVol, 0);
    EXPECT_EQ(figuresOf(*bare).height, 0);
    EXPECT_EQ(figuresOf(*bare).volume, 0);
}

TEST(ReelCalc, OverloadedReelKeepsWindingPastTheRim)
{
    CalcLoad load;
    auto r = reel();
    CalcLoad::add(*r, load.structure("P", 100), 5000);  // 5 km on a 1 m flange depth
    EXPECT_GT(figuresOf(*r).pctVol, 100);
    EXPECT_GT(figuresOf(*r).height, 1000);
}

TEST(ReelCalc, SafetyFactorShrinksTheUsableVolume)
{
    // Hub increase of 900 on a 1000 wide reel: 90 % of K, which is 100 % at 1.1.
    auto r = reel(1000);
    r->diamIntRed = 900;
    r->fSegVol = 1.1;
    EXPECT_NEAR(figuresOf(*r).pctVol, 100.0, 1e-9);

    // A factor of 2 leaves no usable volume; the figure is 0 rather than a division by zero.
    r->fSegVol = 2;
    EXPECT_EQ(figuresOf(*r).pctVol, 0);
    EXPECT_EQ(figuresOf(*r).volume, 0);
}

TEST(ReelCalc, MbrComparesWithTheRadiusBeforeTheSection)
{
    // Hub radius 500; a 100 pipe raises the running radius to 600, a 200 pipe to 700.
    struct Case { double H; double mbr; bool exceeded; };
    const Case cases[] = {
        {100, 600, true},   // 50 + 500 < 600
        {100, 640, false},  // 50 + 600, same layer, raised radius
        {100, 660, true},   // 650 < 660
        {200, 700, false},  // 100 + 600 = 700 is not below
        {100, 801, true},   // 50 + 700 < 801
    };
    CalcLoad load;
    auto r = reel();
    std::vector<Tramo*> ts;
    for (const auto& c : cases)
        ts.push_back(CalcLoad::add(*r, load.structure("P", c.H, c.mbr), 1));
    for (size_t i = 0; i < ts.size(); ++i)
        EXPECT_EQ(bentIn(*r, ts[i]), cases[i].exceeded) << "section " << i;
}

TEST(ReelCalc, CanvasDoesNotChangeTheFigures)
{
    CalcLoad load;
    auto a = reel();
    auto b = reel();
    for (Carretel* r : {a.get(), b.get()}) {
        r->diamIntRed = 30;
        r->leftRed = 20;
        CalcLoad::add(*r, load.structure("A", 120, 900), 80, 1, 2);
        CalcLoad::add(*r, load.structure("B", 90), 140);
    }
    RecordingCanvas canvas;
    drawn(*b, canvas, {0, 0, 1000, 1500});
    EXPECT_EQ(figuresOf(*a).pctVol, figuresOf(*b).pctVol);
    EXPECT_EQ(figuresOf(*a).height, figuresOf(*b).height);
    EXPECT_EQ(figuresOf(*a).volume, figuresOf(*b).volume);
    EXPECT_EQ(figuresOf(*a).isBent(0), figuresOf(*b).isBent(0));
    // And the figures do not depend on the drawing size either.
    EXPECT_EQ(figuresOf(*a).pctVol, figuresOf(*b).pctVol);
}

// Flange 1600, hub 600, width 1000 in a 1500 x 1000 area: scale exactly 0.5,
// x0 = 650, y0 = 125, flange depth 250 px, hub 300 px.
std::unique_ptr<Carretel> drawnReel()
{
    auto r = reel(1000, 1600, 600);
    r->altSup = 100;
    return r;
}

TEST(ReelDraw, OutlineScaleAndAxisHeight)
{
    auto r = drawnReel();
    RecordingCanvas c;
    const auto lR = drawn(*r, c, {0, 0, 1000, 1500});
    ASSERT_DOUBLE_EQ(lR.s, 0.5);
    EXPECT_EQ(lR.x0, 650);
    EXPECT_EQ(lR.y0, 125);

    auto polys = c.of(Op::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    const std::vector<CanvasPoint> outline{{650, 125}, {650, 375}, {1150, 375}, {1150, 125},
                                           {1250, 125}, {1250, 925}, {1150, 925}, {1150, 675},
                                           {650, 675},  {650, 925},  {550, 925},  {550, 125}};
    EXPECT_EQ(polys[0].points, outline);
    EXPECT_EQ(polys[0].brush.color, 0xC0C0C0u);

    // Scale texts (size 10, 20 px high with the test metrics) above their lines.
    struct T { const char* text; int x, y; };
    for (const T& t : {T{"0%", 150, 350}, T{"25%", 150, 287}, T{"100%", 150, 100}, T{"0.9m", 1550, 780},
                       T{"0.60m", 975, 735}}) {
        const auto* call = c.findText(t.text);
        ASSERT_NE(call, nullptr) << t.text;
        EXPECT_EQ(call->x1, t.x) << t.text;
        EXPECT_EQ(call->y1, t.y) << t.text;
        EXPECT_EQ(call->brush.color, 0xFFFFFFu) << t.text;
        EXPECT_EQ(call->font.size, 10) << t.text;
    }
    EXPECT_EQ(c.findText(tr("Safe factor")), nullptr);
    EXPECT_EQ(c.brush.style, BrushStyle::bsSolid);
}

TEST(ReelDraw, SafetyFactorLineTenthBelowTheRim)
{
    auto r = drawnReel();
    r->fSegVol = 1.1;
    RecordingCanvas c;
    drawn(*r, c, {0, 0, 1000, 1800});
    const auto* text = c.findText(tr("Safe factor"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->x1, 1420);  // xe = 650 + 500 + 150 + 0.2 x 650 = 1430, less 10
    EXPECT_EQ(text->y1, 125);
    EXPECT_EQ(text->font.color, 0x0000FFu);
    EXPECT_TRUE(text->font.bold);
    bool line = false;
    for (const auto& l : c.of(Op::Line))
        if (l.x1 == 650 && l.y1 == 150 && l.x2 == 1430 && l.y2 == 150) {
            line = true;
            EXPECT_EQ(l.pen.style, PenStyle::psDash);
            EXPECT_EQ(l.pen.color, 0x0000FFu);
        }
    EXPECT_TRUE(line);
}

// At 1500 px the label would start at 1420 and run past the right edge; it moves
// left just enough to be read whole, while the line keeps its length.
TEST(ReelDraw, SafetyFactorLabelStaysInsideANarrowArea)
{
    auto r = drawnReel();
    r->fSegVol = 1.1;
    RecordingCanvas c;
    drawn(*r, c, {0, 0, 1000, 1500});
    const std::string label = tr("Safe factor");
    const auto* text = c.findText(label);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->x1, 1500 - 2 - c.TextWidth(label));
    EXPECT_LT(text->x1, 1420);
    EXPECT_EQ(text->y1, 125);
    bool line = false;
    for (const auto& l : c.of(Op::Line))
        line = line || (l.x1 == 650 && l.y1 == 150 && l.x2 == 1430 && l.y2 == 150);
    EXPECT_TRUE(line);
}

TEST(ReelDraw, TurnsLostLapsLabelAndClearance)
{
    CalcLoad load;
    auto r = drawnReel();
    Poco* well = load.well(0x00FF00);
    CalcLoad::add(*r, load.structure("ABC", 200), 1, 2, 0, well);  // two lost laps, one turn
    RecordingCanvas c;
    drawn(*r, c, {0, 0, 1000, 1500});

    // Each position is drawn above and below the hub: squares for the lost
    // laps, then the circle, 100 px wide from the left flange (xL = 652).
    std::vector<RecordingCanvas::Call> shapes;
    for (const auto& k : c.calls)
        if ((k.op == Op::Rectangle || k.op == Op::Ellipse) && k.brush.color == 0x00FF00u)
            shapes.push_back(k);
    ASSERT_EQ(shapes.size(), 6u);
    EXPECT_EQ(shapes[0].op, Op::Rectangle);
    EXPECT_EQ(shapes[0].x1, 652);
    EXPECT_EQ(shapes[0].x2, 752);
    EXPECT_EQ(shapes[0].y1, 275);
    EXPECT_EQ(shapes[0].y2, 375);
    EXPECT_EQ(shapes[1].y1, 776);  // lower side, from yBot + d to yBot = 676
    EXPECT_EQ(shapes[1].y2, 676);
    EXPECT_EQ(shapes[2].op, Op::Rectangle);
    EXPECT_EQ(shapes[4].op, Op::Ellipse);
    EXPECT_EQ(shapes[4].x1, 852);
    EXPECT_EQ(shapes[4].x2, 952);

    // The leader starts at the centre of the first circle, not of the laps.
    const auto* label = c.findText("  1 - ABC");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x1, 1220);  // xt = 1150 + 0.2 x 350
    EXPECT_EQ(label->y1, 350);
    bool leader = false;
    for (const auto& l : c.of(Op::Line))
        if (l.x1 == 902 && l.y1 == 325 && l.x2 == 902 && l.y2 == 375)
            leader = true;
    EXPECT_TRUE(leader);

    // Clearance: winding bottom at 676 + 100, deck at 975: (800 - 500 + 100) mm.
    const auto* clearance = c.findText("0.40m");
    ASSERT_NE(clearance, nullptr);
    EXPECT_EQ(clearance->x1, 975);
    EXPECT_EQ(clearance->y1, 785);
}

// The clearance label stays readable however far the winding comes down: off
// every turn of pipe and inside the area, on a reel just full, one loaded to
// its deck and one loaded far beyond its height.
TEST(ReelDraw, ClearanceLabelKeepsOffThePipe)
{
    // Wound below the deck there is no clearance: the label says so rather than a negative figure.
    const struct {
        const char* name;
        double comp;
        bool belowDeck;
    } cases[] = {{"just full", 40, false}, {"down to the deck", 50, false}, {"past the deck", 80, true}, {"far beyond", 400, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        CalcLoad load;
        auto r = drawnReel();
        Poco* well = load.well(0x00FF00);
        CalcLoad::add(*r, load.structure("ABC", 200), k.comp, 0, 0, well);
        RecordingCanvas c;
        drawn(*r, c, {0, 0, 1000, 1500});
        const auto texts = c.of(Op::Text);
        ASSERT_FALSE(texts.empty());
        const auto& label = texts.back();  // the clearance is written last
        if (k.belowDeck) {
            EXPECT_LT(fillOf(*r).figures.clearance, 0);
            ASSERT_EQ(label.text, tr("invalid"));
        } else {
            EXPECT_GE(fillOf(*r).figures.clearance, 0);
            ASSERT_EQ(label.text.back(), 'm');
        }
        const int right = label.x1 + c.TextWidth(label.text);
        const int bottom = label.y1 + c.TextHeight(label.text);
        EXPECT_GE(label.x1, 0);
        EXPECT_LE(right, 1500);
        for (const auto& shape : c.calls)
            if ((shape.op == Op::Rectangle || shape.op == Op::Ellipse) && shape.brush.color == 0x00FF00u) {
                const int x1 = std::min(shape.x1, shape.x2), x2 = std::max(shape.x1, shape.x2);
                const int y1 = std::min(shape.y1, shape.y2), y2 = std::max(shape.y1, shape.y2);
                EXPECT_TRUE(right <= x1 || label.x1 >= x2 || bottom <= y1 || label.y1 >= y2)
                    << label.text << " at (" << label.x1 << ", " << label.y1 << ") over a turn at (" << x1 << ", "
                    << y1 << ")";
            }
    }
}

TEST(ReelDraw, BackgroundFollowsTheAreaWidth)
{
    struct Case { int width; int x1, y1, x2, y2; };
    for (const Case& k : {Case{600, 0, 0, 600, 400}, Case{601, 0, 7, 601, 407}}) {
        auto r = drawnReel();
        RecordingCanvas c;
        drawn(*r, c, {0, 7, 400, k.width});
        ASSERT_FALSE(c.calls.empty());
        const auto& bg = c.calls.front();
        EXPECT_EQ(bg.op, Op::Rectangle);
        EXPECT_EQ(bg.x1, k.x1);
        EXPECT_EQ(bg.y1, k.y1);
        EXPECT_EQ(bg.x2, k.x2);
        EXPECT_EQ(bg.y2, k.y2);
        EXPECT_EQ(bg.brush.color, 0xFFFFFFu);
    }
}

TEST(ReelDraw, SectionWithoutTurnsStillGetsItsLabel)
{
    CalcLoad load;
    auto r = drawnReel();
    CalcLoad::add(*r, load.structure("A", 200), 3);
    CalcLoad::add(*r, load.structure("EMPTY", 200), 0);
    RecordingCanvas c;
    const auto lR = drawn(*r, c, {0, 0, 1000, 1500});
    EXPECT_NE(c.findText("  2 - EMPTY"), nullptr);
    // Its leader starts where the winding stands, not at the first section's turn.
    const auto lines = c.of(Op::Line);
    int leaders = 0;
    for (const auto& l : lines)
        if (l.x1 == lR.at.x && l.y1 == lR.at.y)
            ++leaders;
    EXPECT_EQ(leaders, 1);
}

} // namespace
