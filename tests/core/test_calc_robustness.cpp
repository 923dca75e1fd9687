/*
 * Drives reels, carousels and baskets through degenerate inputs: zero, negative, NaN, infinite and
 * huge dimensions, pipes with zero or tiny diameter, lengths that are zero or negative, and absurd
 * lost laps. Each case is drawn on areas that include zero and negative sizes, and the test
 * requires the computed percentage, volume and height to stay finite. Two further tests pin how
 * the volume safety factor scales the fill percentage. They also require that a coiled container's
 * figures are the same whether or not it was drawn first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "CalcFixture.h"
#include "core/containers/Carretel.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "core/draw/MeasuringCanvas.h"
#include "core/draw/RecordingCanvas.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Every case starts from this 6000/2000/2500 container, and the setup lambda then overrides what
// it needs.
std::unique_ptr<Container> make(int kind)
{
    auto c = newContainer(kind);
    c->diamExt = 6000;
    c->diamInt = 2000;
    c->largura = 2500;
    return c;
}

// Only percentage, volume and height are checked here; the weight is not.
void expectFinite(const Container& c)
{
    EXPECT_TRUE(std::isfinite(figuresOf(c).pctVol)) << figuresOf(c).pctVol;
    EXPECT_TRUE(std::isfinite(figuresOf(c).volume)) << figuresOf(c).volume;
    EXPECT_TRUE(std::isfinite(figuresOf(c).height)) << figuresOf(c).height;
}

// Every kind completes, quickly and with finite figures, for any input.
TEST(CalcRobustness, AbsurdInputsComplete)
{
    struct Case {
        const char* name;
        // The setup mutates a fresh container and adds its sections through the load, which owns
        // the structures.
        std::function<void(Container&, CalcLoad&)> setup;
    };
    const Case cases[] = {
        {"zero dimensions", [](Container& c, CalcLoad& l) {
             c.diamExt = c.diamInt = c.largura = 0;
             CalcLoad::add(c, l.structure("P", 100), 50);
         }},
        {"negative dimensions", [](Container& c, CalcLoad& l) {
             c.diamExt = -6000;
             c.diamInt = -100;
             c.largura = -1;
             c.diamIntRed = -50;
             c.diamExtRed = -70;
             CalcLoad::add(c, l.structure("P", 100), 50);
         }},
        {"NaN and infinite dimensions", [](Container& c, CalcLoad& l) {
             c.diamExt = kNaN;
             c.diamInt = kInf;
             c.largura = -kInf;
             c.fSegVol = kNaN;
             CalcLoad::add(c, l.structure("P", kNaN, kNaN), kInf);
         }},
        {"huge dimensions", [](Container& c, CalcLoad& l) {
             c.diamExt = 1e300;
             c.diamInt = 1e-300;
             c.largura = 1e300;
             CalcLoad::add(c, l.structure("P", 1e300), 1e300);
         }},
        {"tiny container", [](Container& c, CalcLoad& l) {
             c.diamExt = 1e-300;
             c.diamInt = 0;
             c.largura = 1e-300;
             CalcLoad::add(c, l.structure("P", 100), 10);
         }},
        {"zero and negative pipe diameter", [](Container& c, CalcLoad& l) {
             CalcLoad::add(c, l.structure("Z", 0), 100);
             CalcLoad::add(c, l.structure("N", -300), 100);
             // A diameter of 1e-9 against a length of 1e6 makes a pipe that barely advances per
             // coil. The case checks that such a pipe still completes.
             CalcLoad::add(c, l.structure("S", 1e-9), 1e6);  // a pipe that never advances
         }},
        {"section without structure, zero and negative length", [](Container& c, CalcLoad& l) {
             CalcLoad::add(c, nullptr, 100, 3, 3);
             CalcLoad::add(c, l.structure("P", 100), 0);
             CalcLoad::add(c, l.structure("P", 100), -20);
         }},
        {"lost laps beyond reason", [](Container& c, CalcLoad& l) {
             // The two trailing arguments are the lost-lap counts, here 2,000,000,000 and -5.
             CalcLoad::add(c, l.structure("P", 100), 10, 2'000'000'000, -5);
         }},
        {"safety factor 2", [](Container& c, CalcLoad& l) {
             c.fSegVol = 2;
             CalcLoad::add(c, l.structure("P", 100), 100);
         }},
    };
    struct Area { int height, width; };
    // Zero, 10x12 and negative areas test the drawing paths where there is little or no room.
    const Area areas[] = {{1000, 1500}, {0, 0}, {10, 12}, {-5, -5}, {4000, 3000}};
    // This runs 3 kinds × 9 cases × 5 areas = 135 combinations.
    for (int kind : {kReel, kCarousel, kBasket}) {
        for (const Case& k : cases) {
            for (const Area& a : areas) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << k.name << ", area " << a.width
                                                << "x" << a.height);
                CalcLoad load;
                auto c = make(kind);
                k.setup(*c, load);
                MeasuringCanvas canvas;
                drawn(*c, canvas, {0, 0, a.height, a.width});
                expectFinite(*c);
                expectFinite(*c);
            }
        }
    }
}

TEST(CalcRobustness, SafetyFactorTwoGivesZeroAndAboveTwoStaysNegative)
{
    for (int kind : {kReel, kCarousel, kBasket}) {
        CalcLoad load;
        auto c = make(kind);
        CalcLoad::add(*c, load.structure("P", 100), 100);
        c->fSegVol = 2;
        EXPECT_EQ(figuresOf(*c).pctVol, 0) << kind;
        c->fSegVol = 1;
        // Factor 1 gives plain, factor 2 gives 0 and factor 3 gives -plain. Together these three
        // points pin a fill percentage proportional to 2 minus the factor.
        const double plain = figuresOf(*c).pctVol;
        EXPECT_GT(plain, 0);
        c->fSegVol = 3;
        EXPECT_DOUBLE_EQ(figuresOf(*c).pctVol, -plain) << kind;
    }
}

TEST(CalcRobustness, CoiledContainersWithoutCanvasMatchDrawnOnes)
{
    for (int kind : {kCarousel, kBasket}) {
        CalcLoad load;
        auto a = make(kind);
        auto b = make(kind);
        for (Container* c : {a.get(), b.get()}) {
            // Both containers get identical sections, and the first one also carries lost laps and
            // a minimum bend radius of 3000.
            CalcLoad::add(*c, load.structure("A", 250, 3000), 400, 2, 1);
            CalcLoad::add(*c, load.structure("LONG-CODE-B", 180), 700);
        }
        RecordingCanvas canvas;
        canvas.font.size = 30;  // other metrics change the picture, not the figures
        // Only b is drawn. a's figures come from calculation alone, so any difference would show a
        // dependence on the canvas.
        drawn(*b, canvas, {0, 0, 700, 900});
        EXPECT_EQ(figuresOf(*a).pctVol, figuresOf(*b).pctVol);
        EXPECT_EQ(figuresOf(*a).height, figuresOf(*b).height);
        EXPECT_EQ(figuresOf(*a).volume, figuresOf(*b).volume);
        // The bend flag of the first section is compared too, not only the totals.
        EXPECT_EQ(figuresOf(*a).isBent(0), figuresOf(*b).isBent(0));
    }
}

} // namespace
