#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "CalcFixture.h"
#include "core/calc/SectionFit.h"
#include "core/calc/ShipmentFigures.h"
#include "core/formats/ShipmentFile.h"
#include "core/formats/StructuresFile.h"
#include "core/formats/XmlDocument.h"
#include "core/shipment/BDEstruturas.h"
#include "core/shipment/Carregamento.h"

using namespace spoolmar;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Reel: flange depth 1000, width 1050. Basket and carousel: 2000 mm across,
// 1500 high. Capacity large enough for the geometry to bind unless a case says.
std::unique_ptr<Container> make(int kind)
{
    auto c = newContainer(kind);
    const bool reel = kind == kReel;
    c->diamExt = reel ? 3000 : 6000;
    c->diamInt = reel ? 1000 : 2000;
    c->largura = reel ? 1050 : 1500;
    c->cap = 1e6;
    return c;
}

// What the container's page shows once a section of comp metres is added after
// its last one, worked out on the container itself; the section is then taken off.
FitCheck afterAdding(Container& c, const FitSection& s, double comp)
{
    auto t = std::make_unique<Tramo>();
    t->est = const_cast<Estrutura*>(s.est);
    t->cheia = s.cheia;
    t->fLaps = s.fLaps;
    t->tLaps = s.tLaps;
    t->pAc = s.pAc;
    t->comp = comp;
    Tramo* added = t.get();
    c.addTramo(std::move(t));
    const spoolmar::ContainerFigures f = figuresOf(c);
    const FitCheck shown{f.firstLimit(), f.isBent(c.indexOf(added))};
    c.removeTramo(added);
    return shown;
}

double plusTenths(double metres, int tenths) { return static_cast<double>(std::lround(metres * 10) + tenths) / 10; }

// The answer keeps every bar below red, with the bend test it reports, and one
// tenth more turns the named bar red.
void expectExact(Container& c, const FitSection& s, const FitResult& r)
{
    ASSERT_GT(r.maxComp, 0);
    ASSERT_NE(r.limit, FillLimit::none);
    const FitCheck at = afterAdding(c, s, r.maxComp);
    EXPECT_EQ(at.limit, FillLimit::none);
    EXPECT_EQ(at.mbrExcedido, r.mbrExcedido);
    EXPECT_EQ(afterAdding(c, s, plusTenths(r.maxComp, 1)).limit, r.limit);
    EXPECT_NE(afterAdding(c, s, plusTenths(r.maxComp, 2)).limit, FillLimit::none);
}

struct Load {
    double H, comp;
    int fLaps = 0, tLaps = 0;
};

TEST(SectionFit, ReportsTheLongestLengthOnEveryKind)
{
    struct Case {
        const char* name;
        int kind;
        std::vector<Load> load;
        double H;
        int fLaps, tLaps;
        bool cheia;
        double mbr;
        double fSegVol;
        double reduction;  // hub or core increase, outer and flange reductions
    };
    const Case cases[] = {
        {"empty reel", kReel, {}, 100, 0, 0, false, 0, 1.0, 0},
        {"loaded reel, lost laps, safety", kReel, {{100, 38, 1, 2}}, 100, 2, 1, true, 900, 1.1, 0},
        {"reel with reductions, fractional diameter", kReel, {{80, 20}}, 150.5, 0, 0, false, 0, 1.0, 40},
        {"thick section after thin ones on a reel", kReel, {{30, 60}}, 250, 1, 0, false, 0, 1.0, 0},
        {"empty basket", kBasket, {}, 100, 0, 0, false, 0, 1.0, 0},
        // Coiled inwards from the wall, the bend tightens with the length.
        {"loaded basket, lost laps, bend", kBasket, {{200, 100, 2, 0}}, 120, 1, 2, true, 2600, 1.2, 100},
        {"empty carousel", kCarousel, {}, 100, 0, 0, false, 2100, 1.0, 0},
        {"mixed carousel", kCarousel, {{80, 300}, {120, 150, 0, 3}}, 250, 0, 1, false, 0, 1.05, 60},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CalcLoad l;
        auto c = make(k.kind);
        c->fSegVol = k.fSegVol;
        c->diamIntRed = k.reduction;
        c->diamExtRed = k.reduction;
        if (auto* reel = dynamic_cast<Carretel*>(c.get())) {
            reel->leftRed = k.reduction;
            reel->rightRed = k.reduction / 2;
        }
        for (const Load& s : k.load)
            CalcLoad::add(*c, l.structure("L" + std::to_string(s.H), s.H), s.comp, s.fLaps, s.tLaps);

        const FitSection s{.est = l.structure("P", k.H, k.mbr), .cheia = k.cheia, .fLaps = k.fLaps, .tLaps = k.tLaps};
        const FitResult r = longestFit(*c, s);
        expectExact(*c, s, r);

        // A length checked on its own is judged as adding it shows.
        SectionFit fit(*c);
        for (int more : {0, 1}) {
            const FitCheck shown = afterAdding(*c, s, plusTenths(r.maxComp, more));
            const FitCheck checked = fit.check(s, plusTenths(r.maxComp, more));
            EXPECT_EQ(checked.limit, shown.limit);
            EXPECT_EQ(checked.mbrExcedido, shown.mbrExcedido);
        }
    }
}

TEST(SectionFit, HandWorkedReel)
{
    // Ten turns of 100 per layer; turn j of layer n winds trunc(2 pi (500 + 100 n)).
    // The first turn of layer ten takes the winding to the flange rim (height
    // 100 %) while nine layers fill 89.5 %: the room is nine layers of turns.
    long long mm = 0;
    for (int n = 1; n <= 9; ++n)
        mm += 10 * static_cast<long long>(2 * std::numbers::pi * (500 + 100 * n));
    ASSERT_EQ(mm, 565440);

    CalcLoad l;
    auto c = make(kReel);
    c->cap = 50000;
    Estrutura* light = l.structure("P100", 100);  // 10 kg/m empty
    FitResult r = longestFit(*c, {.est = light});
    EXPECT_EQ(r.maxComp, 565.4);
    EXPECT_EQ(r.limit, FillLimit::height);
    EXPECT_FALSE(r.mbrExcedido);

    // The bend test of a reel looks at where the section starts: on the hub.
    Estrutura* stiff = l.structure("S100", 100, 551);
    EXPECT_TRUE(longestFit(*c, {.est = stiff}).mbrExcedido);
}

TEST(SectionFit, WeightBindsBeforeVolumeAndTheReverse)
{
    CalcLoad l;
    auto c = make(kReel);
    c->cap = 50000;
    // Five positions of 199.5 a layer; the first turn of layer six is over both
    // volume (103.5 %) and height: the volume bar comes first on the page.
    Estrutura* light = l.structure("P", 199.5);
    FitResult r = longestFit(*c, {.est = light});
    EXPECT_EQ(r.maxComp, 172.5);
    EXPECT_EQ(r.limit, FillLimit::volume);

    // Heavier than the capacity allows for that: 400 kg/m reach 50 t at 125 m,
    // which the bar shows red.
    Estrutura* heavy = l.structure("H", 199.5);
    heavy->pVazia = 400;
    heavy->pCheia = 600;
    r = longestFit(*c, {.est = heavy});
    EXPECT_EQ(r.maxComp, 124.9);
    EXPECT_EQ(r.limit, FillLimit::weight);
    // Full it weighs more; accessories and the weight safety factor count as well.
    EXPECT_EQ(longestFit(*c, {.est = heavy, .cheia = true}).maxComp, 83.3);
    EXPECT_EQ(longestFit(*c, {.est = heavy, .pAc = 10000}).maxComp, 99.9);
    c->fSegPeso = 1.25;
    EXPECT_EQ(longestFit(*c, {.est = heavy}).maxComp, 99.9);
}

TEST(SectionFit, FullContainerTakesNothing)
{
    for (int kind : {kReel, kBasket, kCarousel}) {
        SCOPED_TRACE(kind);
        CalcLoad l;
        auto c = make(kind);
        const FitSection s{.est = l.structure("P", 250)};
        const FitResult room = longestFit(*c, s);
        ASSERT_GT(room.maxComp, 0);
        // Filled one tenth beyond the room: that bar is red before anything is added.
        CalcLoad::add(*c, const_cast<Estrutura*>(s.est), plusTenths(room.maxComp, 1));
        const FitResult full = longestFit(*c, s);
        EXPECT_EQ(full.maxComp, 0);
        EXPECT_EQ(full.limit, room.limit);
        EXPECT_EQ(full.limit, figuresOf(*c).firstLimit());
    }

    // Over its weight capacity, a container takes nothing even of a weightless pipe.
    CalcLoad l;
    auto c = make(kBasket);
    c->cap = 100;
    CalcLoad::add(*c, l.structure("P", 100), 20);  // 200 kg
    Estrutura* weightless = l.structure("W", 50);
    weightless->pVazia = 0;
    const FitResult r = longestFit(*c, {.est = weightless});
    EXPECT_EQ(r.maxComp, 0);
    EXPECT_EQ(r.limit, FillLimit::weight);
}

TEST(SectionFit, StructureTooThickForOneTurn)
{
    struct Case {
        int kind;
        double H;  // deeper than the reel's flanges, higher than the coiled containers
    };
    for (const Case& k : {Case{kReel, 1020}, Case{kBasket, 1600}, Case{kCarousel, 1600}}) {
        SCOPED_TRACE(k.kind);
        CalcLoad l;
        auto c = make(k.kind);
        const FitResult r = longestFit(*c, {.est = l.structure("XL", k.H)});
        EXPECT_EQ(r.maxComp, 0);
        EXPECT_EQ(r.limit, FillLimit::height);
    }
}

TEST(SectionFit, EditedSectionIsNotCountedTwice)
{
    for (int kind : {kReel, kBasket, kCarousel}) {
        SCOPED_TRACE(kind);
        CalcLoad l;
        Estrutura* p = l.structure("P", 120);
        Estrutura* q = l.structure("Q", 90);
        auto both = make(kind);
        Tramo* first = CalcLoad::add(*both, p, 200, 1, 0);
        Tramo* second = CalcLoad::add(*both, q, 150, 0, 2);
        auto onlyFirst = make(kind);
        CalcLoad::add(*onlyFirst, p, 200, 1, 0);
        auto onlySecond = make(kind);
        CalcLoad::add(*onlySecond, q, 150, 0, 2);

        const FitSection s{.est = q, .tLaps = 2};
        const FitResult withBoth = longestFit(*both, s);
        const FitResult withoutSecond = SectionFit(*both, second).longest(s);
        const FitResult withoutFirst = SectionFit(*both, first).longest(s);
        EXPECT_EQ(withoutSecond.maxComp, longestFit(*onlyFirst, s).maxComp);
        EXPECT_EQ(withoutFirst.maxComp, longestFit(*onlySecond, s).maxComp);
        // Taken out, the edited section's own length is room again.
        EXPECT_GT(withoutSecond.maxComp, withBoth.maxComp + 100);
        EXPECT_EQ(both->numTramos(), 2);
    }
}

TEST(SectionFit, LeavesTheContainerAsItWas)
{
    for (int kind : {kReel, kBasket, kCarousel}) {
        SCOPED_TRACE(kind);
        CalcLoad l;
        auto c = make(kind);
        Tramo* bent = CalcLoad::add(*c, l.structure("B", 150, 5000), 80, 1, 1);
        CalcLoad::add(*c, l.structure("S", 100), 120);
        const double pctVol = figuresOf(*c).pctVol, volume = figuresOf(*c).volume, altura = figuresOf(*c).height, peso = figuresOf(*c).weight;
        ASSERT_TRUE(bentIn(*c, bent));

        SectionFit fit(*c, bent);
        fit.longest({.est = l.structure("P", 200, 0)});
        fit.check({.est = l.structure("Q", 300, 0)}, 50);
        longestFit(*c, {.est = l.structure("R", 60, 0), .fLaps = 3});

        EXPECT_EQ(figuresOf(*c).pctVol, pctVol);
        EXPECT_EQ(figuresOf(*c).volume, volume);
        EXPECT_EQ(figuresOf(*c).height, altura);
        EXPECT_EQ(figuresOf(*c).weight, peso);
        EXPECT_EQ(c->numTramos(), 2);
        EXPECT_EQ(c->tramoAt(0), bent);
        EXPECT_TRUE(bentIn(*c, bent));
        EXPECT_EQ(bent->comp, 80);
    }
}

// The filled area counts the positions of the current layer at the last
// section's diameter: a thick section after thin turns overshoots the volume
// until its layer closes. Lengths from 3.8 to 11.3 m show a red volume, 11.4 m
// shows none; the room is 3.7 m, not a length beyond a red one.
TEST(SectionFit, VolumeThatFallsAgainDoesNotHideARedLength)
{
    CalcLoad l;
    Carretel c;
    c.diamExt = 1800;
    c.diamInt = 640;
    c.largura = 800;
    c.diamIntRed = 95;
    c.fSegVol = 1.12;
    c.cap = 1e6;
    CalcLoad::add(c, l.structure("thin", 19), 17.1, 0, 1);
    const FitSection s{.est = l.structure("thick", 185)};

    const FitResult r = longestFit(c, s);
    EXPECT_EQ(r.maxComp, 3.7);
    EXPECT_EQ(r.limit, FillLimit::volume);

    SectionFit fit(c);
    for (int k = 1; k <= 120; ++k) {
        SCOPED_TRACE(k);
        const bool red = k >= 38 && k <= 113;
        EXPECT_EQ(fit.check(s, k / 10.0).limit, red ? FillLimit::volume : FillLimit::none);
    }
}

// Against a scan of every tenth, on the container's own calculation, over small
// random containers: mixed diameters, fractions of a millimetre, lost laps,
// reductions and safety factors. The answer is the last length before the
// first red one.
TEST(SectionFit, AgreesWithAScanOfEveryLength)
{
    std::mt19937 rng(20240611);
    auto real = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto whole = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    int compared = 0;
    for (int n = 0; n < 45; ++n) {
        SCOPED_TRACE(n);
        CalcLoad l;
        const int kind = whole(0, 2);
        auto c = make(kind);
        c->diamInt = real(500, 2000);
        c->diamExt = c->diamInt + real(500, 2500);
        c->largura = real(500, 1500);
        c->diamIntRed = whole(0, 1) ? real(0, 100) : 0;
        c->diamExtRed = whole(0, 1) ? real(0, 100) : 0;
        c->fSegVol = whole(0, 1) ? 1.0 : real(1, 1.3);
        c->fSegPeso = whole(0, 1) ? 1.0 : real(1, 1.3);
        c->cap = real(2000, 40000);
        if (auto* reel = dynamic_cast<Carretel*>(c.get()))
            reel->leftRed = whole(0, 1) ? real(0, 100) : 0;
        std::vector<Estrutura*> structures;
        for (int i = 0; i < 3; ++i) {
            Estrutura* e = l.structure("S" + std::to_string(i), whole(0, 1) ? whole(10, 300) : real(10, 300),
                                       real(0, 1500));
            e->pVazia = real(1, 30);
            structures.push_back(e);
        }
        for (int i = whole(0, 3); i > 0; --i)
            CalcLoad::add(*c, structures[static_cast<size_t>(whole(0, 2))], real(0, 50), whole(0, 3) == 0 ? 2 : 0,
                          whole(0, 3) == 0 ? 1 : 0);
        const FitSection s{.est = structures[static_cast<size_t>(whole(0, 2))],
                           .cheia = whole(0, 1) == 1,
                           .fLaps = whole(0, 1) ? whole(0, 3) : 0,
                           .tLaps = whole(0, 1) ? whole(0, 3) : 0};
        const FitResult r = longestFit(*c, s);

        FillLimit expected = figuresOf(*c).firstLimit();
        int firstRed = expected == FillLimit::none ? 0 : 1;
        if (firstRed == 0) {
            for (int k = 1; k <= 20000 && firstRed == 0; ++k) {
                const FillLimit shown = afterAdding(*c, s, k / 10.0).limit;
                if (shown != FillLimit::none) {
                    firstRed = k;
                    expected = shown;
                }
            }
        }
        if (firstRed == 0)
            continue;  // room beyond 2 km: too long to scan here
        ++compared;
        EXPECT_EQ(r.maxComp, (firstRed - 1) / 10.0);
        EXPECT_EQ(r.limit, expected);
        EXPECT_EQ(r.mbrExcedido, afterAdding(*c, s, r.maxComp).mbrExcedido);
    }
    EXPECT_GT(compared, 30);
}

// On the demo shipment, every structure of the demo database on every container:
// the answer adds with no bar red, a tenth more turns the named bar red.
TEST(SectionFit, DemoShipmentAnswersHold)
{
    BDEstruturas db;
    XmlDocument dbDoc;
    dbDoc.fileName = std::string(SPOOLMAR_EXAMPLES) + "/structures.xml";
    ASSERT_TRUE(loadDatabase(db, dbDoc, dbDoc.fileName));
    Carregamento shipment;
    XmlDocument doc;
    doc.fileName = std::string(SPOOLMAR_EXAMPLES) + "/demo-shipment.vdf";
    ASSERT_TRUE(readShipment(shipment, doc));
    int withRoom = 0;
    for (const auto& c : shipment.navio.containers) {
        SectionFit fit(*c);
        for (int i = 0; i < db.numEstruturas(); ++i) {
            for (bool cheia : {false, true}) {
                SCOPED_TRACE(c->nome + " " + db.estruturaAt(i)->cod + (cheia ? " full" : " empty"));
                const FitSection s{.est = db.estruturaAt(i), .cheia = cheia};
                const FitResult r = fit.longest(s);
                ASSERT_NE(r.limit, FillLimit::none);
                if (r.maxComp > 0) {
                    ++withRoom;
                    const FitCheck at = afterAdding(*c, s, r.maxComp);
                    EXPECT_EQ(at.limit, FillLimit::none);
                    EXPECT_EQ(at.mbrExcedido, r.mbrExcedido);
                }
                EXPECT_EQ(afterAdding(*c, s, plusTenths(r.maxComp, 1)).limit, r.limit);
            }
        }
    }
    EXPECT_GT(withRoom, 100);
}

TEST(SectionFit, AbsurdInputsGiveAnAnswer)
{
    struct Case {
        const char* name;
        std::function<void(Container&, Estrutura&)> setup;
        std::optional<double> maxComp;
        std::optional<FillLimit> limit;
    };
    const Case cases[] = {
        // Safety 2 leaves no depth: the first turn is over the height limit.
        {"volume safety 2", [](Container& c, Estrutura&) { c.fSegVol = 2; }, 0, FillLimit::height},
        // Beyond 2 the volume and height shares are negative, and no capacity is
        // given: nothing ever turns red.
        {"no limit at all", [](Container& c, Estrutura&) { c.fSegVol = 2.5; c.cap = 0; }, kFitLengthLimit,
         FillLimit::none},
        {"pipe of no diameter and no weight", [](Container&, Estrutura& e) { e.diamExt = 0; e.pVazia = 0; },
         kFitLengthLimit, FillLimit::none},
        // A pipe without diameter fills nothing: only its weight counts
        // (300 kg on board, 10 kg/m, 10 t capacity).
        {"pipe of NaN diameter", [](Container&, Estrutura& e) { e.diamExt = kNaN; }, 969.9, FillLimit::weight},
        {"NaN weight", [](Container&, Estrutura& e) { e.pVazia = kNaN; }, {}, {}},
        {"negative weight", [](Container&, Estrutura& e) { e.pVazia = -10; }, {}, {}},
        {"zero dimensions", [](Container& c, Estrutura&) { c.diamExt = c.diamInt = c.largura = 0; }, {},
         FillLimit::weight},
        {"NaN dimensions", [](Container& c, Estrutura&) { c.diamExt = kNaN; c.largura = kNaN; }, {},
         FillLimit::weight},
        {"negative width", [](Container& c, Estrutura&) { c.largura = -1000; }, {}, {}},
        {"NaN capacity and safety",
         [](Container& c, Estrutura&) { c.cap = kNaN; c.fSegPeso = kNaN; c.fSegVol = kNaN; }, {}, {}},
    };
    for (int kind : {kReel, kBasket, kCarousel}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + " on kind " + std::to_string(kind));
            CalcLoad l;
            auto c = make(kind);
            c->cap = 10000;
            Estrutura* e = l.structure("P", 100);
            CalcLoad::add(*c, l.structure("Q", 100), 30);
            k.setup(*c, *e);
            const FitResult r = longestFit(*c, {.est = e, .fLaps = 1});
            EXPECT_GE(r.maxComp, 0);
            EXPECT_LE(r.maxComp, kFitLengthLimit);
            if (k.maxComp) {
                EXPECT_EQ(r.maxComp, *k.maxComp);
            }
            if (k.limit) {
                EXPECT_EQ(r.limit, *k.limit);
            }
        }
    }

    // Lost laps beyond what the calculation places, and no structure at all.
    CalcLoad l;
    auto c = make(kReel);
    const FitResult laps = longestFit(*c, {.est = l.structure("P", 100), .fLaps = 2'000'000});
    EXPECT_EQ(laps.maxComp, 0);
    EXPECT_NE(laps.limit, FillLimit::none);
    const FitResult none = longestFit(*c, {});
    EXPECT_EQ(none.maxComp, 0);
    EXPECT_EQ(none.limit, FillLimit::none);
}

} // namespace
