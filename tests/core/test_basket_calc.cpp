#include <gtest/gtest.h>

#include "CalcFixture.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "core/draw/RecordingCanvas.h"

namespace {

using Op = RecordingCanvas::Op;

// Outer diameter 10000, core 4000, height 3000. From the outer wall inwards,
// coils of 500 at R 4500 ... 2000 wind 28274, 25132, 21991, 18849, 15707, 12566 mm.
std::unique_ptr<Cesta> basket()
{
    auto b = std::make_unique<Cesta>();
    b->diamExt = 10000;
    b->diamInt = 4000;
    b->largura = 3000;
    return b;
}

TEST(BasketCalc, RowsFromTheOuterWallInwardsThenBack)
{
    struct Case { const char* name; double redExt, redInt, comp, mbr; int usable, count, rows, dir; double R; bool mbrExcedido; };
    const Case cases[] = {
        // Six coils fill the first row; the seventh opens row two at the core side.
        {"full row", 0, 0, 130, 2251, 3000, 1, 1000, -1, 2500, true},
        {"innermost radius equals mbr", 0, 0, 130, 2250, 3000, 1, 1000, -1, 2500, false},
        // Two coils stay near the wall: the smallest radius reached is 4000.
        {"near the wall", 0, 0, 30, 4251, 3000, 2, 500, 1, 4000, true},
        // Both reductions narrow the row to 2300: four coils (R 4100 ... 2600,
        // 84193 mm) and a fifth that turns back from the core side.
        {"reductions", 400, 300, 85, 0, 2300, 1, 1000, -1, 3100, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CalcLoad load;
        auto b = basket();
        b->diamExtRed = k.redExt;
        b->diamIntRed = k.redInt;
        Tramo* t = CalcLoad::add(*b, load.structure("P", 500, k.mbr), k.comp);
        const spoolmar::FillResult fill = fillOf(*b);
        EXPECT_EQ(fill.end.usable, k.usable);
        EXPECT_EQ(fill.end.count, k.count);
        EXPECT_EQ(fill.end.rows, k.rows);
        EXPECT_EQ(fill.end.dir, k.dir);
        EXPECT_DOUBLE_EQ(fill.end.R, k.R);
        EXPECT_EQ(bentIn(*b, t), k.mbrExcedido);
        const double A = (k.rows - 500.0) * 3000 + k.count * 500.0 * 500;
        EXPECT_DOUBLE_EQ(figuresOf(*b).pctVol, A * 100 / 9e6);
        EXPECT_DOUBLE_EQ(figuresOf(*b).height, k.rows);
    }
}

TEST(BasketCalc, EmptyBasketIsEmpty)
{
    auto b = basket();
    b->diamIntRed = 100;
    b->diamExtRed = 100;
    RecordingCanvas canvas;
    drawn(*b, canvas, {0, 0, 1000, 1500});
    EXPECT_EQ(figuresOf(*b).pctVol, 0);
    EXPECT_EQ(figuresOf(*b).height, 0);
    EXPECT_EQ(figuresOf(*b).volume, 0);
}

TEST(BasketCalc, SameFiguresAsACarouselWhenTheRowsMirror)
{
    // A full first row plus one coil: the stacked height and area do not
    // depend on the side the rows start from.
    CalcLoad load;
    auto b = basket();
    Carrossel c;
    c.diamExt = 10000;
    c.diamInt = 4000;
    c.largura = 3000;
    CalcLoad::add(*b, load.structure("P", 500), 130);
    CalcLoad::add(c, load.structure("P", 500), 150);
    EXPECT_EQ(figuresOf(*b).pctVol, figuresOf(c).pctVol);
    EXPECT_EQ(figuresOf(*b).height, figuresOf(c).height);
    EXPECT_EQ(figuresOf(*b).volume, figuresOf(c).volume);
}

TEST(BasketDraw, FirstRowFromTheWallRightOfTheReductionSecondFromTheCore)
{
    CalcLoad load;
    auto b = basket();
    b->diamExtRed = 400;
    b->diamIntRed = 300;
    CalcLoad::add(*b, load.structure("P", 500), 85);
    RecordingCanvas canvas;
    const auto lB = drawn(*b, canvas, {0, 0, 1000, 1500});
    EXPECT_EQ(lB.xL, static_cast<int>(lB.x0 + 2 + lB.redExt));
    const auto e = canvas.of(Op::Ellipse);
    ASSERT_EQ(e.size(), 5u);
    EXPECT_NEAR(e[0].x1, lB.xL, 1);  // starts right of the drawn outer reduction
    EXPECT_GT(e[0].x1, lB.x0 + static_cast<int>(lB.redExt));
    for (int i = 1; i < 4; ++i) {
        EXPECT_GT(e[i].x1, e[i - 1].x1);  // towards the core
        EXPECT_EQ(e[i].y2, e[0].y2);
    }
    EXPECT_NEAR(e[4].x1, lB.xR, 1);  // the second row starts at the core side
    EXPECT_LT(e[4].y2, e[0].y2);
}

TEST(BasketDraw, WallScaleFontAndLabelColumn)
{
    CalcLoad load;
    auto b = basket();
    CalcLoad::add(*b, load.structure("AA", 500), 20);
    RecordingCanvas canvas;
    const auto lB = drawn(*b, canvas, {0, 0, 1000, 1500});

    // The first factor never leaves room for the label column here: size 9.
    EXPECT_EQ(lB.fs, 9);
    const auto* zero = canvas.findText("0%");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->font.size, 9);
    // Scale texts end 20 s left of the outer wall, which is 100 s thick.
    const int tw = MeasuringCanvas::fixedTextWidth(zero->font, "0%");
    EXPECT_EQ(zero->x1, static_cast<int>(lB.x0 - 100 * lB.s - 20 * lB.s - tw));

    const auto polys = canvas.of(Op::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    ASSERT_EQ(polys[0].points.size(), 9u);
    EXPECT_EQ(polys[0].points.front(), polys[0].points.back());
    EXPECT_EQ(polys[0].points[6].x, static_cast<int>(lB.x0 - 100 * lB.s));

    // Label column from the right margin of the fit, text not shifted back.
    const auto* label = canvas.findText("  1 - AA");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x1, static_cast<int>(lB.x0 + lB.rad + lB.Dint / 2 + 0.2 * lB.rightMargin));
    EXPECT_GT(lB.rightMargin, 0);
    // Brush back to white at the end.
    EXPECT_EQ(canvas.brush.color, 0xFFFFFFu);
}

} // namespace
