/*
 * Checks how fill figures become bar percentages and red bars. Height is compared with each kind's
 * usable depth after the volume safety factor, and weight with capacity. A percentage turns a bar
 * red from 100, and when several bars are red, the steps show which limit is reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CalcFixture.h"
#include "core/calc/FillLimits.h"

using namespace spoolmar;

namespace {

// A reel's depth is (3000 − 1000) / 2 = 1000; a basket or carousel uses its height of 4000.
std::unique_ptr<Container> make(int kind)
{
    auto c = newContainer(kind);
    c->diamExt = 3000;
    c->diamInt = 1000;
    c->largura = 4000;
    return c;
}

TEST(FillLimits, HeightAgainstTheUsableDepthOfEachKind)
{
    struct Case {
        const char* name;
        int kind;
        double fSegVol, altura;
        double percent;
    };
    // Every row fits usable depth = depth × (2 − fSegVol). For a reel at 1.25, depth is 1000 ×
    // 0.75 = 750, and 600 / 750 = 80%. For a basket at 2.5, depth is 4000 × −0.5 = −2000, which
    // gives −50%.
    const Case cases[] = {
        // A reel's depth is its flange depth (1000), a coiled container's its height (4000).
        {"reel", kReel, 1.0, 500, 50},
        {"reel with safety", kReel, 1.25, 600, 80},
        {"basket", kBasket, 1.0, 1000, 25},
        {"carousel with safety", kCarousel, 1.5, 1000, 50},
        // Safety 2 leaves no depth: any winding is over, none is not.
        {"reel at safety 2", kReel, 2.0, 1, 100},
        {"carousel at safety 2, empty", kCarousel, 2.0, 0, 0},
        // Beyond 2 the share turns negative: the bar stays empty.
        {"basket beyond safety 2", kBasket, 2.5, 1000, -50},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = make(k.kind);
        c->fSegVol = k.fSegVol;
        FillFigures f;
        f.altura = k.altura;
        EXPECT_DOUBLE_EQ(heightPercent(inputsOf(*c), f), k.percent);
    }

    // No depth at all: an empty bar whatever the height.
    auto flat = make(kReel);
    // Equal diameters leave zero depth, and the result is 0 rather than the 100 that safety 2
    // gives.
    flat->diamInt = flat->diamExt;
    FillFigures high;
    high.altura = 300;
    EXPECT_EQ(heightPercent(inputsOf(*flat), high), 0);
}

TEST(FillLimits, WeightAgainstCapacity)
{
    auto c = make(kBasket);
    c->cap = 50000;
    FillFigures f;
    f.peso = 25000;
    // 25000 / 50000 = 50%. A capacity of zero or less gives 0.
    EXPECT_DOUBLE_EQ(weightPercent(inputsOf(*c), f), 50);
    c->cap = 0;  // no capacity given: the bar stays empty
    EXPECT_EQ(weightPercent(inputsOf(*c), f), 0);
    c->cap = -10;
    EXPECT_EQ(weightPercent(inputsOf(*c), f), 0);
}

TEST(FillLimits, ABarTurnsRedFromAShownHundred)
{
    struct Case {
        double percent;
        bool red;
    };
    // Infinities count as over, while NaN and negative values never do.
    const Case cases[] = {{99.999, false}, {100, true}, {1e300, true}, {HUGE_VAL, true},
                          {std::nan(""), false}, {-5, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.percent);
        EXPECT_EQ(overLimit(k.percent), k.red);
    }
    EXPECT_FALSE(barIsRed(99));
    EXPECT_TRUE(barIsRed(100));
}

TEST(FillLimits, FirstRedBarInPageOrder)
{
    auto c = make(kReel);
    c->cap = 1000;
    const ContainerInputs in = inputsOf(*c);
    FillFigures f;
    // As each figure reaches its limit (height 1000 of depth 1000, volume 100, weight 1000 of
    // capacity 1000), the reported limit moves from height to volume to weight, so weight wins
    // over volume and volume over height.
    EXPECT_EQ(firstOverLimit(in, f), FillLimit::none);
    f.altura = 1000;
    EXPECT_EQ(firstOverLimit(in, f), FillLimit::height);
    f.pctVol = 100;
    EXPECT_EQ(firstOverLimit(in, f), FillLimit::volume);
    f.peso = 1000;
    EXPECT_EQ(firstOverLimit(in, f), FillLimit::weight);
}

} // namespace
