// The validity rules of structures, reel types, containers and sections: each rule
// breaks on the value that breaks it, names the element and the attribute, and a
// valid value right at a bound passes.
#include <gtest/gtest.h>

#include "CalcFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "SampleData.h"
#include "core/containers/Carretel.h"
#include "core/containers/Cesta.h"
#include "core/records/Tramo.h"
#include "core/validity/StructureChanges.h"
#include "core/report/FigureText.h"
#include "core/ship/Navio.h"
#include "core/shipment/BDEstruturas.h"
#include "core/validity/SafetyFactorRule.h"
#include "core/validity/Validity.h"

using spoolmar::BreachKind;
using spoolmar::ContainerSettings;
using spoolmar::RuleBreach;
using spoolmar::validate;

namespace {

// Used for the NotFinite cases, which expect NotFinite and not AboveMaximum, so finiteness is
// judged before the bounds.
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

// kind is compared only when field is set. With field nullptr the case expects no breach at all,
// and kind is ignored.
struct Expect {
    const char* field;  // nullptr: valid
    BreachKind kind = BreachKind::NotFinite;
};

// The breaches must be exactly the expected one, or none.
void expectOnly(const std::vector<RuleBreach>& got, const Expect& want, const std::string& what)
{
    if (!want.field) {
        EXPECT_TRUE(got.empty()) << what << ": " << (got.empty() ? "" : got.front().text());
        return;
    }
    // ASSERT_EQ here returns from this helper only, so the calling loop goes on to its next case
    // after a size failure.
    ASSERT_EQ(got.size(), 1u) << what;
    EXPECT_EQ(got[0].field, want.field) << what;
    EXPECT_EQ(got[0].kind, want.kind) << what << ": " << got[0].text();
}

}  // namespace

// The sample structure has outer 245, inner 152.4, mbr 1800, full weight 83.2 and empty weight 65.
// Each change breaks one rule, or sits exactly on a bound and passes.
TEST(ValidityRules, Structure)
{
    using K = BreachKind;
    struct Case {
        const char* what;
        std::function<void(Estrutura&)> change;
        Expect expect;
    };
    // Outer 0 also zeroes the inner diameter so that "inner below outer" does not break as well.
    // Outer 0.0001 shows that a positive value below 10 mm is BelowMinimum rather than
    // NotPositive.
    const Case cases[] = {
        {"sample", [](Estrutura&) {}, {nullptr}},
        {"blank code", [](Estrutura& e) { e.cod = "  "; }, {"cod", K::Blank}},
        {"outer 0", [](Estrutura& e) { e.diamExt = 0; e.diamInt = 0; }, {"diamExt", K::NotPositive}},
        {"outer 0.0001 mm", [](Estrutura& e) { e.diamExt = 0.0001; e.diamInt = 0; }, {"diamExt", K::BelowMinimum}},
        {"outer 10 mm, the least", [](Estrutura& e) { e.diamExt = 10; e.diamInt = 0; }, {nullptr}},
        {"outer 2 m, the most", [](Estrutura& e) { e.diamExt = 2000; }, {nullptr}},
        {"outer 1e300", [](Estrutura& e) { e.diamExt = 1e300; }, {"diamExt", K::AboveMaximum}},
        {"outer inf", [](Estrutura& e) { e.diamExt = kInf; }, {"diamExt", K::NotFinite}},
        {"inner above outer", [](Estrutura& e) { e.diamInt = 300; }, {"diamInt", K::NotBelow}},
        {"inner equal to outer", [](Estrutura& e) { e.diamInt = 245; }, {"diamInt", K::NotBelow}},
        {"inner negative", [](Estrutura& e) { e.diamInt = -1; }, {"diamInt", K::Negative}},
        {"mbr 1e300", [](Estrutura& e) { e.mbr = 1e300; }, {"mbr", K::AboveMaximum}},
        {"mbr NaN", [](Estrutura& e) { e.mbr = kNaN; }, {"mbr", K::NotFinite}},
        {"full 1e300", [](Estrutura& e) { e.pCheia = 1e300; }, {"pCheia", K::AboveMaximum}},
        {"empty heavier than full", [](Estrutura& e) { e.pVazia = 90; }, {"pVazia", K::AboveOther}},
        {"empty as heavy as full", [](Estrutura& e) { e.pVazia = e.pCheia; }, {nullptr}},
        {"wet empty heavier than wet full", [](Estrutura& e) { e.pVaziaAg = 50; }, {"pVaziaAg", K::AboveOther}},
        {"wet full negative", [](Estrutura& e) { e.pCheiaAg = -1; }, {"pCheiaAg", K::Negative}},
    };
    for (const Case& c : cases) {
        Estrutura e = sample::structure("FL-6", 245, 152.4, 1800, 83.2, 65);
        c.change(e);
        const auto got = validate(e);
        expectOnly(got, c.expect, c.what);
        // The breach names the structure by its code as it is after the change, which for "blank
        // code" is the two spaces.
        if (!got.empty()) {
            EXPECT_EQ(got[0].element, "structure");
            EXPECT_EQ(got[0].name, e.cod);
        }
    }
}

TEST(ValidityRules, ReelType)
{
    using K = BreachKind;
    struct Case {
        const char* what;
        std::function<void(CarretelTipo&)> change;
        Expect expect;
    };
    // In the sample the flange is 8500, the hub 3000 and the width 4200. A hub above the flange
    // breaks as NotBelow on diamInt, and 40000 mm is accepted as the largest flange.
    const Case cases[] = {
        {"sample", [](CarretelTipo&) {}, {nullptr}},
        {"blank name", [](CarretelTipo& t) { t.nome = " \t"; }, {"nome", K::Blank}},
        {"width 0", [](CarretelTipo& t) { t.largura = 0; }, {"largura", K::NotPositive}},
        {"width 1e9 mm", [](CarretelTipo& t) { t.largura = 1e9; }, {"largura", K::AboveMaximum}},
        {"outer 40 m, the most", [](CarretelTipo& t) { t.diamExt = 40000; }, {nullptr}},
        {"outer above 40 m", [](CarretelTipo& t) { t.diamExt = 40001; }, {"diamExt", K::AboveMaximum}},
        {"hub 0", [](CarretelTipo& t) { t.diamInt = 0; }, {"diamInt", K::NotPositive}},
        {"hub above flange", [](CarretelTipo& t) { t.diamInt = 9000; }, {"diamInt", K::NotBelow}},
        {"capacity 1e300", [](CarretelTipo& t) { t.cap = 1e300; }, {"cap", K::AboveMaximum}},
        {"capacity 0", [](CarretelTipo& t) { t.cap = 0; }, {"cap", K::NotPositive}},
        {"empty weight negative", [](CarretelTipo& t) { t.pCont = -5; }, {"pCont", K::Negative}},
    };
    for (const Case& c : cases) {
        CarretelTipo t{0, "RT-7", 8500, 3000, 4200, 45000, 250000};
        c.change(t);
        expectOnly(validate(t), c.expect, c.what);
    }
}

namespace {

// A basket 14 m across a 6 m core: 4000 mm of radial depth.
ContainerSettings basketSettings()
{
    ContainerSettings v;
    v.tipo = 1;
    v.nome = "B1";
    v.diamExt = 14000;
    v.diamInt = 6000;
    v.largura = 4000;
    v.cap = 900000;
    return v;
}

}  // namespace

TEST(ValidityRules, ContainerWithSettings)
{
    using K = BreachKind;
    // A basket 14 m across a 6 m core (4000 mm of radial depth), and a reel 4200 mm wide.
    const auto basket = basketSettings;
    auto reel = [] {
        ContainerSettings v;
        v.tipo = 0;
        v.nome = "R1";
        v.diamExt = 8500;
        v.diamInt = 3000;
        v.largura = 4200;
        v.cap = 250000;
        return v;
    };
    struct Case {
        const char* what;
        std::function<ContainerSettings()> make;
        std::function<void(ContainerSettings&)> change;
        Expect expect;
    };
    // The reductions are measured against the radial depth. For the reel that depth is (8500 -
    // 3000) / 2 = 2750, so an inner increase of 2750 fills it. For the basket, reductions of 2000
    // + 2000 fill its 4000 and the breach lands on diamExtRed, while 2000 + 1999 leave 1 mm and
    // pass. A carousel may have no core, but a reel must have a hub.
    const Case cases[] = {
        {"basket", basket, [](ContainerSettings&) {}, {nullptr}},
        {"reel", reel, [](ContainerSettings&) {}, {nullptr}},
        {"blank name", basket, [](ContainerSettings& v) { v.nome = ""; }, {"nome", K::Blank}},
        {"outer 0", basket, [](ContainerSettings& v) { v.diamExt = 0; }, {"diamExt", K::NotPositive}},
        {"core above outer", basket, [](ContainerSettings& v) { v.diamInt = 15000; }, {"diamInt", K::NotBelow}},
        {"carousel without a core", basket, [](ContainerSettings& v) { v.tipo = 2; v.diamInt = 0; }, {nullptr}},
        {"reel without a hub", reel, [](ContainerSettings& v) { v.diamInt = 0; }, {"diamInt", K::NotPositive}},
        {"inner increase -3000", reel, [](ContainerSettings& v) { v.diamIntRed = -3000; }, {"diamIntRed", K::Negative}},
        {"inner increase fills the flange", reel, [](ContainerSettings& v) { v.diamIntRed = 2750; },
         {"diamIntRed", K::NotBelow}},
        {"outer reduction larger than the depth", basket, [](ContainerSettings& v) { v.diamExtRed = 20000; },
         {"diamExtRed", K::NotBelow}},
        {"both reductions fill the depth", basket, [](ContainerSettings& v) { v.diamIntRed = 2000; v.diamExtRed = 2000; },
         {"diamExtRed", K::NotBelow}},
        {"both reductions leave a millimetre", basket,
         [](ContainerSettings& v) { v.diamIntRed = 2000; v.diamExtRed = 1999; }, {nullptr}},
        {"outer reduction ignored on a reel", reel, [](ContainerSettings& v) { v.diamExtRed = 20000; }, {nullptr}},
        {"left reduction the whole width", reel, [](ContainerSettings& v) { v.leftRed = 4200; }, {"leftRed", K::NotBelow}},
        {"left and right fill the width", reel, [](ContainerSettings& v) { v.leftRed = 2100; v.rightRed = 2100; },
         {"rightRed", K::NotBelow}},
        {"right reduction negative", reel, [](ContainerSettings& v) { v.rightRed = -1; }, {"rightRed", K::Negative}},
        {"supports 1e9", reel, [](ContainerSettings& v) { v.altSup = 1e9; }, {"altSup", K::AboveMaximum}},
        {"volume factor 1.9, the most", basket, [](ContainerSettings& v) { v.fSegVol = 1.9; }, {nullptr}},
        {"volume factor 2", basket, [](ContainerSettings& v) { v.fSegVol = 2; }, {"fSegVol", K::AboveMaximum}},
        {"volume factor 3", basket, [](ContainerSettings& v) { v.fSegVol = 3; }, {"fSegVol", K::AboveMaximum}},
        {"volume factor 0.5", basket, [](ContainerSettings& v) { v.fSegVol = 0.5; }, {"fSegVol", K::BelowMinimum}},
        {"weight factor 3, the most", basket, [](ContainerSettings& v) { v.fSegPeso = 3; }, {nullptr}},
        {"weight factor 0.9", basket, [](ContainerSettings& v) { v.fSegPeso = 0.9; }, {"fSegPeso", K::BelowMinimum}},
        {"x 1e300", basket, [](ContainerSettings& v) { v.x = 1e300; }, {"x", K::AboveMaximum}},
        {"y -1e300", basket, [](ContainerSettings& v) { v.y = -1e300; }, {"y", K::BelowMinimum}},
        {"capacity NaN", basket, [](ContainerSettings& v) { v.cap = kNaN; }, {"cap", K::NotFinite}},
    };
    for (const Case& c : cases) {
        ContainerSettings v = c.make();
        c.change(v);
        const auto got = validate(v);
        expectOnly(got, c.expect, c.what);
        // Container breaches carry the container's name as it is after the change, empty in the
        // blank-name case.
        if (!got.empty()) {
            EXPECT_EQ(got[0].name, v.nome);
        }
    }
}

// The container forms ask the safety factors by the files' own bounds: a form never
// takes a factor that a reader would refuse, nor refuses one a reader takes.
TEST(ValidityRules, FormsAndFilesAgreeOnSafetyFactors)
{
    // The values sit on both sides of each bound: 0.99 and 1, 1.9 and 1.91, 3 and 3.01. They also
    // include a huge value, a negative one and NaN.
    const double values[] = {0.5, 0.99, 1, 1.5, 1.9, 1.91, 2, 3, 3.01, 1e308, -1, kNaN};
    // Only one factor is changed at a time. The other keeps the basket's default, which passes, so
    // any breach comes from the changed factor.
    for (const bool volume : {true, false})
        for (const double value : values) {
            ContainerSettings v = basketSettings();
            (volume ? v.fSegVol : v.fSegPeso) = value;
            const bool fileTakes = validate(v).empty();
            const char* formFault = spoolmar::safetyFactorFault(v.fSegVol, v.fSegPeso);
            EXPECT_EQ(formFault == nullptr, fileTakes) << (volume ? "volume " : "weight ") << value;
        }
}

// Each section is validated with a context string. The breach text must contain it, so a message
// says where the section is.
TEST(ValidityRules, Section)
{
    using K = BreachKind;
    Estrutura est = sample::structure("FL-6", 245, 152.4, 1800, 83.2, 65);
    struct Case {
        const char* what;
        std::function<void(Tramo&)> change;
        Expect expect;
    };
    // Length must be above 0 and at most 100000, and a negative length breaks as NotPositive
    // rather than Negative. Laps must be at most 1000, and a section without a structure breaks as
    // Blank on "est".
    const Case cases[] = {
        {"sample", [](Tramo&) {}, {nullptr}},
        {"length 1e308", [](Tramo& t) { t.comp = 1e308; }, {"comp", K::AboveMaximum}},
        {"length 100 km, the most", [](Tramo& t) { t.comp = 100000; }, {nullptr}},
        {"length -1450", [](Tramo& t) { t.comp = -1450; }, {"comp", K::NotPositive}},
        {"length 0", [](Tramo& t) { t.comp = 0; }, {"comp", K::NotPositive}},
        {"length inf", [](Tramo& t) { t.comp = kInf; }, {"comp", K::NotFinite}},
        {"bottom laps 1000, the most", [](Tramo& t) { t.fLaps = 1000; }, {nullptr}},
        {"bottom laps 100000", [](Tramo& t) { t.fLaps = 100000; }, {"fLaps", K::AboveMaximum}},
        {"top laps 1000000000", [](Tramo& t) { t.tLaps = 1000000000; }, {"tLaps", K::AboveMaximum}},
        {"top laps negative", [](Tramo& t) { t.tLaps = -1; }, {"tLaps", K::Negative}},
        {"accessories negative", [](Tramo& t) { t.pAc = -1; }, {"pAc", K::Negative}},
        {"accessories 1e300", [](Tramo& t) { t.pAc = 1e300; }, {"pAc", K::AboveMaximum}},
        {"no structure", [](Tramo& t) { t.est = nullptr; }, {"est", K::Blank}},
    };
    for (const Case& c : cases) {
        Tramo t;
        t.est = &est;
        t.num = "S-12";
        t.comp = 1450;
        c.change(t);
        const auto got = validate(t, "on reel \"R1\"");
        expectOnly(got, c.expect, c.what);
        if (!got.empty()) {
            EXPECT_EQ(got[0].element, "section");
            EXPECT_EQ(got[0].name, "S-12");
            EXPECT_NE(got[0].text().find("on reel \"R1\""), std::string::npos) << got[0].text();
        }
    }
}

TEST(ValidityRules, NamesDifferingByCaseOrBlanksAreOneName)
{
    // Case and blanks at either end, tabs included, do not count, but an extra character does.
    EXPECT_TRUE(spoolmar::sameName("RT-7 250t", "rt-7 250T "));
    EXPECT_TRUE(spoolmar::sameName(" Reel 1", "REEL 1\t"));
    EXPECT_FALSE(spoolmar::sameName("Reel 1", "Reel 11"));

    Navio n;
    n.carretelTipos.push_back(std::make_shared<CarretelTipo>(CarretelTipo{0, "RT-7", 8500, 3000, 4200, 45000, 250000}));
    n.carretelTipos.push_back(std::make_shared<CarretelTipo>(CarretelTipo{1, "rt-7 ", 8500, 3000, 4200, 45000, 250000}));
    // Only the second of the two types that clash is reported, by its own spelling and as
    // Duplicate. The first is not reported.
    const auto got = validate(n);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].element, "reel type");
    EXPECT_EQ(got[0].name, "rt-7 ");
    EXPECT_EQ(got[0].kind, BreachKind::Duplicate);

    BDEstruturas db;
    db.append(sample::structure("FL-6", 245, 152.4, 1800, 83.2, 65));
    db.append(sample::structure("fl-6", 245, 152.4, 1800, 83.2, 65));
    // Structure codes in the database are checked the same way, and the one breach is on "cod".
    const auto codes = validate(db);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].field, "cod");
}

// A reel type's breach is reported once for the ship, not again for each reel that mounts it,
// and still marks each of those reels invalid.
TEST(ValidityRules, ReelTypeBreachOnceAndMarksItsReels)
{
    Navio n;
    // The fifth value is largura, and 0 breaks it as NotPositive, as the message below shows.
    auto type = std::make_shared<CarretelTipo>(CarretelTipo{0, "RT-0", 8500, 3000, 0, 45000, 250000});
    n.carretelTipos.push_back(type);
    for (const char* name : {"R1", "R2"}) {
        auto r = std::make_shared<Carretel>();
        r->nome = name;
        // The type is both allowed on each reel (perm) and mounted on it, so both reels depend on
        // the broken type.
        r->perm.push_back(type);
        r->setCarretelTipo(type);
        n.containers.push_back(r);
    }
    const auto got = validate(n);
    ASSERT_EQ(got.size(), 1u);
    // Breach text reads: element, quoted name, field, rule, then the value it has.
    EXPECT_EQ(got[0].text(), "reel type \"RT-0\": largura: must be greater than 0, is 0");
    for (const auto& c : n.containers) {
        EXPECT_TRUE(spoolmar::figuresInvalid(*c));
        EXPECT_EQ(spoolmar::figures::shortVolume(figuresOf(*c)), "invalid");
    }
}

// No figure text carries inf or NaN: a container or section that breaks a rule, or a
// result that is not finite, reads "invalid".
TEST(ValidityRules, FigureTextsOfImpossibleValues)
{
    Estrutura est = sample::structure("FL-6", 245, 152.4, 1800, 83.2, 65);
    // The basket holds a single section. Its length alone is then changed to make the section
    // invalid, and then to test a figure that comes out infinite.
    Cesta basket;
    basket.nome = "B1";
    basket.diamExt = 14000;
    basket.diamInt = 6000;
    basket.largura = 4000;
    basket.cap = 900000;
    auto t = std::make_unique<Tramo>();
    t->est = &est;
    t->num = "S1";
    t->comp = 1450;
    Tramo* section = t.get();
    basket.addTramo(std::move(t));
    spoolmar::ContainerFigures shown = figuresOf(basket);
    // pctVol is set by hand to check the format, a percentage with two decimals. Section length
    // shows one decimal, in metres.
    shown.pctVol = 12.5;
    EXPECT_EQ(spoolmar::figures::shortVolume(shown), "12.50%");
    EXPECT_EQ(spoolmar::figures::sectionLength(*section), "1450.0m");

    // A section length above the maximum turns every figure that depends on it into "invalid",
    // including the container's weight and height.
    section->comp = 1e308;
    EXPECT_EQ(spoolmar::figures::sectionLength(*section), "invalid");
    EXPECT_EQ(spoolmar::figures::sectionWeight(*section), "invalid");
    EXPECT_EQ(spoolmar::figures::weightWithSafety(figuresOf(basket)), "invalid");
    EXPECT_EQ(spoolmar::figures::height(figuresOf(basket)), "invalid");

    // A figure that came out inf reads "invalid" although every value obeys the rules:
    // the whole container's figures are then untrusted.
    section->comp = 1450;
    // fLaps 0 with a valid length keeps the figures trusted. The infinite weight factor that
    // follows makes them untrusted.
    section->fLaps = 0;
    EXPECT_TRUE(figuresOf(basket).trusted);
    basket.fSegPeso = kInf;
    EXPECT_FALSE(figuresOf(basket).trusted);
    EXPECT_EQ(spoolmar::figures::shortVolume(figuresOf(basket)), "invalid");
    EXPECT_EQ(spoolmar::figures::tonnes(kNaN), "invalid");
}

// What a shipment's copies of its structures would take from the database: only the
// structures that differ, matched by code without regard to case or blanks, with each change.
TEST(StructureChanges, ListsWhatDiffers)
{
    // mine holds the shipment's copies, and db the database. ONLY-HERE has no match in db and RS-8
    // is identical, so neither is listed.
    BDEstruturas mine, db;
    mine.append(sample::structure("FL-6", 245, 152.4, 1800, 83.2, 65));
    mine.append(sample::structure("RS-8", 370, 203.2, 2900, 182.4, 150));
    mine.append(sample::structure("ONLY-HERE", 100, 50, 900, 20, 10));
    // The database spelling "fl-6 " still matches "FL-6". Its description also differs, yet the
    // change text lists only the numeric fields.
    Estrutura newer = sample::structure("fl-6 ", 245, 152.4, 1900, 83.2, 70);
    newer.descr = "FL-6 flowline";
    db.append(newer);
    db.append(sample::structure("RS-8", 370, 203.2, 2900, 182.4, 150));
    const auto changes = spoolmar::structureChanges(mine, db);
    ASSERT_EQ(changes.size(), 1u);
    // pVaziaAg is not set directly here. It follows pVazia, at half its value in these samples (65
    // to 32.5, 70 to 35), and is listed as a change of its own.
    EXPECT_EQ(changes[0].text(), "FL-6: mbr 1800 -> 1900, pVazia 65 -> 70, pVaziaAg 32.5 -> 35");
    EXPECT_EQ(changes[0].theirs.cod, "FL-6");  // the shipment's spelling of the code stays
    EXPECT_EQ(changes[0].theirs.mbr, 1900);
}
