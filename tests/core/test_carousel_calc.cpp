#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "CalcFixture.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "core/draw/RecordingCanvas.h"
#include "core/support/Translation.h"

namespace {

using Op = RecordingCanvas::Op;

// Outer diameter 10000, core 4000, height 3000: a radial width of 3000 holds
// six 500 pipes. Coil lengths at R 2500 ... 5000: 15707, 18849, 21991, 25132,
// 28274, 31415 mm (141368 in all).
std::unique_ptr<Carrossel> carousel()
{
    auto c = std::make_unique<Carrossel>();
    c->diamExt = 10000;
    c->diamInt = 4000;
    c->largura = 3000;
    return c;
}

std::vector<RecordingCanvas::Call> coils(const RecordingCanvas& c)
{
    return c.of(Op::Ellipse);
}

TEST(CarouselCalc, RowsFromTheCoreOutwardsThenBack)
{
    struct Case { double comp; int count, rows, dir; double R; };
    const Case cases[] = {
        {141.368, 6, 500, -1, 5000},  // one full row from the core to the outer side
        {150, 1, 1000, 1, 4500},      // the seventh coil opens row two at the outer side
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.comp);
        CalcLoad load;
        auto c = carousel();
        CalcLoad::add(*c, load.structure("P", 500), k.comp);
        const spoolmar::FillResult fill = fillOf(*c);
        EXPECT_EQ(fill.end.count, k.count);
        EXPECT_EQ(fill.end.rows, k.rows);
        EXPECT_EQ(fill.end.dir, k.dir);
        EXPECT_DOUBLE_EQ(fill.end.R, k.R);
        EXPECT_DOUBLE_EQ(figuresOf(*c).height, k.rows);
        const double A = (k.rows - 500.0) * 3000 + k.count * 500.0 * 500;
        EXPECT_DOUBLE_EQ(figuresOf(*c).pctVol, A * 100 / 9e6);
        const double volume = (std::numbers::pi * 5000 * 5000 * 1e-6 - std::numbers::pi * 2000 * 2000 * 1e-6) *
                              3000 * 0.001 * figuresOf(*c).pctVol * 0.01;
        EXPECT_DOUBLE_EQ(figuresOf(*c).volume, volume);
    }
}

TEST(CarouselCalc, EmptyCarouselIsEmptyEvenWithACoreIncrease)
{
    auto c = carousel();
    c->diamIntRed = 200;
    EXPECT_EQ(figuresOf(*c).pctVol, 0);
    EXPECT_EQ(figuresOf(*c).height, 0);
    EXPECT_EQ(figuresOf(*c).volume, 0);
}

TEST(CarouselCalc, MbrUsesTheSmallestRadiusInWholeMillimetres)
{
    // Core radius plus increase 2000.7 counts as 2000: 2000 + 250 against mbr.
    struct Case { double mbr; bool exceeded; };
    for (const Case& k : {Case{2250.5, true}, Case{2250, false}}) {
        CalcLoad load;
        auto c = carousel();
        c->diamIntRed = 0.7;
        Tramo* t = CalcLoad::add(*c, load.structure("P", 500, k.mbr), 40);
        EXPECT_EQ(bentIn(*c, t), k.exceeded) << k.mbr;
    }
}

TEST(CarouselDraw, FirstRowFromTheCoreSecondFromTheOuterSide)
{
    CalcLoad load;
    auto c = carousel();
    CalcLoad::add(*c, load.structure("P", 500), 150);
    RecordingCanvas canvas;
    const auto lC = drawn(*c, canvas, {0, 0, 1000, 1500});
    const auto e = coils(canvas);
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].x2, static_cast<int>(lC.xR - 500 * lC.s) - 1);  // right edge one coil left of the core side
    for (int i = 1; i < 6; ++i) {
        EXPECT_LT(e[i].x2, e[i - 1].x2);
        EXPECT_EQ(e[i].y2, e[0].y2);
    }
    EXPECT_NEAR(e[6].x1, lC.xL, 1);  // back at the outer side ...
    EXPECT_LT(e[6].y2, e[0].y2);     // ... one row up
    EXPECT_EQ(e[0].y2, lC.y0 + static_cast<int>(lC.Hpx));
}

TEST(CarouselDraw, OffsetXIsIgnored)
{
    CalcLoad load;
    auto a = carousel();
    CalcLoad::add(*a, load.structure("P", 500), 150);
    RecordingCanvas c1, c2;
    drawn(*a, c1, {0, 0, 1000, 1500});
    drawn(*a, c2, {400, 0, 1000, 1500});
    ASSERT_EQ(c1.calls.size(), c2.calls.size());
    for (size_t i = 0; i < c1.calls.size(); ++i) {
        EXPECT_EQ(c1.calls[i].x1, c2.calls[i].x1) << i;
        EXPECT_EQ(c1.calls[i].x2, c2.calls[i].x2) << i;
        EXPECT_EQ(c1.calls[i].points, c2.calls[i].points) << i;
    }
}

TEST(CarouselDraw, TallAreaPutsTheFloor3000BelowY)
{
    auto c = carousel();
    RecordingCanvas canvas;
    const auto lC = drawn(*c, canvas, {0, 10, 1200, 1500});
    EXPECT_EQ(lC.y0, static_cast<int>(3000 - lC.Hpx + 10));
    EXPECT_NEAR(lC.y0 + lC.Hpx, 3010, 1);
}

TEST(CarouselDraw, ScaleSearchRetriesUntilTheLabelsFit)
{
    // Fit scale: width / (diamExt / 2) = 0.3 against height / largura = 0.333;
    // with "P" the margins first all clear at 0.6 (right margin 106.6 px).
    struct Case { const char* cod; float factor; };
    const Case cases[] = {
        // The label column leaves no right margin at 1.0 nor, here, at 0.8.
        {"P", 0.6f},
        {"A-VERY-LONG-STRUCTURE-CODE-TO-PUSH", 0.4f},
        {"AN-EXTREMELY-LONG-STRUCTURE-CODE-THAT-NEEDS-THE-SMALLEST-SCALE-AND-MORE-EVEN", 0.2f},
    };
    // A label too wide for any factor keeps the smallest one.
    const std::string huge(200, 'X');
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back({huge.c_str(), 0.2f});
    for (const Case& k : all) {
        SCOPED_TRACE(k.cod);
        CalcLoad load;
        auto c = carousel();
        CalcLoad::add(*c, load.structure(k.cod, 500), 10);
        RecordingCanvas canvas;
        const auto lC = drawn(*c, canvas, {0, 0, 1000, 1500});
        EXPECT_FLOAT_EQ(static_cast<float>(lC.s / 0.3), k.factor);
        EXPECT_GT(lC.s, 0);
    }
}

TEST(CarouselDraw, ScaleLabelsSafetyLineAndSectionLabels)
{
    CalcLoad load;
    auto c = carousel();
    c->fSegVol = 1.2;
    CalcLoad::add(*c, load.structure("AA", 500), 20);
    CalcLoad::add(*c, load.structure("BB", 500), 20);
    RecordingCanvas canvas;
    const auto lC = drawn(*c, canvas, {0, 0, 1000, 1500});

    // Scale: 0 % on the floor, texts ending 0.1 x0 + 100 s left of the outer side.
    const auto* zero = canvas.findText("0%");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->font.size, 10);
    EXPECT_EQ(zero->x1, static_cast<int>(lC.x0 - 0.1f * lC.x0 - 100 * lC.s - 15));  // "0%": 15 px at size 10
    EXPECT_EQ(zero->y1, static_cast<int>(lC.y0 + lC.Hpx - 20 - 10 * lC.s));

    ASSERT_NE(canvas.findText(tr("Safe factor")), nullptr);

    // Labels: a column right of the axis rising from the first anchor, th + 5 apart.
    const auto* l1 = canvas.findText("  1 - AA");
    const auto* l2 = canvas.findText("  2 - BB");
    ASSERT_TRUE(l1 && l2);
    const double xl = lC.x0 + lC.rad + lC.Dint / 2 + 0.2 * lC.x0;
    EXPECT_EQ(l1->x1, static_cast<int>(xl - 10));
    EXPECT_EQ(l2->x1, l1->x1);
    EXPECT_EQ(l1->y1, static_cast<int>(lC.firstY) - 20);
    EXPECT_EQ(l2->y1, l1->y1 - 25);
    EXPECT_EQ(lC.firstY, lC.lastAnchor.y + 0.0f);  // both sections start in the first row at the same height
}

TEST(CarouselDraw, NoSafetyLineAtFactorOne)
{
    auto c = carousel();
    RecordingCanvas canvas;
    drawn(*c, canvas, {0, 0, 1000, 1500});
    EXPECT_EQ(canvas.findText(tr("Safe factor")), nullptr);
    for (const auto& l : canvas.of(Op::Line))
        EXPECT_NE(l.pen.color, 0x0000FFu);
}

} // namespace
