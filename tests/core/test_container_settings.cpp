// A container's settings as one value: taken from a container and applied to
// another, every field arrives; a field that either side forgets, or that this
// table does not list, fails here.
#include <gtest/gtest.h>

#include "CalcFixture.h"

#include <functional>
#include <memory>
#include <string>

#include "SampleData.h"
#include "core/containers/ContainerSettings.h"

using spoolmar::ContainerInputs;
using spoolmar::ContainerSettings;

namespace {

// How many initialisers the aggregate takes: its fields, and one for a base.
struct AnyValue {
    // Converts to any type, so it can stand in for the initialiser of any field; it needs no body
    // because it is only used inside a requires-expression, which is never evaluated.
    template <class T>
    operator T() const;
};

// Adds one AnyValue at a time while T can still be brace-initialised with that many, then returns
// how many were accepted. For an aggregate of two fields, T{a} and T{a, a} compile but T{a, a, a}
// does not, so the result is 2.
template <class T, class... Taken>
constexpr int fieldCount()
{
    if constexpr (requires { T{Taken{}..., AnyValue{}}; })
        return fieldCount<T, Taken..., AnyValue>();
    else
        return sizeof...(Taken);
}

// Any kind other than kReel or kBasket, including an unknown value, gives a carousel.
std::shared_ptr<Container> make(int kind)
{
    if (kind == kReel)
        return std::make_shared<Carretel>();
    if (kind == kBasket)
        return std::make_shared<Cesta>();
    return std::make_shared<Carrossel>();
}

// Only the name and outer diameter vary between calls. Mounting the result sets the reel's diamExt
// to diamExt and its descr to name, as MountingOnTheValueIsMountingOnTheReel checks.
std::shared_ptr<CarretelTipo> drum(const std::string& name, double diamExt)
{
    return sample::reelType(1, name, diamExt, 3100, 4300, 61000, 410000);
}

// One row of the settings table. reelOnly marks a field that only a reel keeps, so the round trip
// does not try it on other kinds. change sets the field to a value that no new container has.
struct Field {
    const char* name;
    bool reelOnly;
    std::function<void(ContainerSettings&)> change;
};

// Every field but the kind, which is the object's class; each set to a value no
// new container has.
const Field kFields[] = {
    {"nome", false, [](ContainerSettings& s) { s.nome = "Reel 7 aft"; }},
    {"descr", false, [](ContainerSettings& s) { s.descr = "Heavy drum"; }},
    {"diamExt", false, [](ContainerSettings& s) { s.diamExt = 11500; }},
    {"diamInt", false, [](ContainerSettings& s) { s.diamInt = 4200; }},
    {"diamExtRed", false, [](ContainerSettings& s) { s.diamExtRed = 150; }},
    {"diamIntRed", false, [](ContainerSettings& s) { s.diamIntRed = 250; }},
    {"largura", false, [](ContainerSettings& s) { s.largura = 3900; }},
    {"fSegVol", false, [](ContainerSettings& s) { s.fSegVol = 1.25; }},
    {"fSegPeso", false, [](ContainerSettings& s) { s.fSegPeso = 1.5; }},
    {"cap", false, [](ContainerSettings& s) { s.cap = 350000; }},
    {"pCont", false, [](ContainerSettings& s) { s.pCont = 48000; }},
    {"x", false, [](ContainerSettings& s) { s.x = -12.5; }},
    {"y", false, [](ContainerSettings& s) { s.y = 31.25; }},
    {"altSup", true, [](ContainerSettings& s) { s.altSup = 800; }},
    {"leftRed", true, [](ContainerSettings& s) { s.leftRed = 120; }},
    {"rightRed", true, [](ContainerSettings& s) { s.rightRed = 90; }},
    {"carr", true, [](ContainerSettings& s) { s.carr = drum("RT-11", 11000); }},
};

}  // namespace

// The table has 17 rows, and the kind is the one field it leaves out, so there are 18 fields in
// all. ContainerSettings counts its base as a single initialiser, so that slot is dropped and
// ContainerInputs' own fields are counted instead.
TEST(ContainerSettings, TheTableListsEveryField)
{
    // The base takes one initialiser in the derived count; the kind is not in the table.
    const int fields = fieldCount<ContainerInputs>() + fieldCount<ContainerSettings>() - 1;
    EXPECT_EQ(static_cast<int>(std::size(kFields)) + 1, fields)
        << "a field of ContainerSettings is missing from kFields (and perhaps from settingsOf or applySettings)";
}

// Each row is tried on each kind it applies to, starting from a fresh source and target, so the
// only value that differs from a new container's is the row's own field.
TEST(ContainerSettings, RoundTripKeepsEveryField)
{
    for (const Field& f : kFields)
        for (int kind : {kReel, kBasket, kCarousel}) {
            // Baskets and carousels drop these fields, as KindAndReelFieldsStayWithTheObject
            // shows, so a round trip for them would fail for that reason alone.
            if (f.reelOnly && kind != kReel)
                continue;
            SCOPED_TRACE(std::string(f.name) + " on kind " + std::to_string(kind));
            const auto from = make(kind);
            ContainerSettings s = spoolmar::settingsOf(*from);
            const ContainerSettings untouched = s;
            f.change(s);
            // Stops a row whose value matches the default from passing without testing anything.
            ASSERT_NE(s, untouched);  // the row changes its field
            // The target is a second new container, so a field that applySettings skips keeps its
            // default and the comparison below fails.
            const auto to = make(kind);
            spoolmar::applySettings(*to, s);
            EXPECT_EQ(spoolmar::settingsOf(*to), s);
        }
}

// The value asks for a different kind and carries reel-only fields, but the object keeps its own
// kind. Only a reel takes the reel fields; other kinds read back 0 and a null reel type.
TEST(ContainerSettings, KindAndReelFieldsStayWithTheObject)
{
    for (int kind : {kReel, kBasket, kCarousel}) {
        SCOPED_TRACE(kind);
        ContainerSettings s = spoolmar::settingsOf(*make(kind));
        EXPECT_EQ(s.tipo, kind);
        // Basket for a reel, reel for a basket or a carousel, so tipo always differs from the
        // object's kind.
        s.tipo = kind == kReel ? kBasket : kReel;
        for (const Field& f : kFields)
            if (f.reelOnly)
                f.change(s);
        const auto c = make(kind);
        spoolmar::applySettings(*c, s);
        const ContainerSettings back = spoolmar::settingsOf(*c);
        EXPECT_EQ(back.tipo, kind);
        // A basket or carousel has no supports, flange reductions or reel type.
        const bool reel = kind == kReel;
        EXPECT_EQ(back.altSup, reel ? 800 : 0);
        EXPECT_EQ(back.leftRed, reel ? 120 : 0);
        EXPECT_EQ(back.rightRed, reel ? 90 : 0);
        EXPECT_EQ(back.carr != nullptr, reel);
    }
}

TEST(ContainerSettings, MountingOnTheValueIsMountingOnTheReel)
{
    Estrutura e = sample::structure("E", 200, 100, 1000, 120, 50);
    // The second pass mounts a null type.
    for (const auto& type : {drum("RT-9", 9000), std::shared_ptr<CarretelTipo>()}) {
        SCOPED_TRACE(type ? type->nome : "none");
        Carretel onReel, onValue;
        // Both reels start the same: same type, same weight factor and one 100-long section on e.
        // e is declared outside the loop, so it outlives the sections that point to it.
        for (Carretel* r : {&onReel, &onValue}) {
            r->setCarretelTipo(drum("RT-7", 7000));
            r->fSegPeso = 1.2;
            auto t = std::make_unique<Tramo>();
            t->est = &e;
            t->comp = 100;
            r->addTramo(std::move(t));
        }
        onReel.setCarretelTipo(type);
        ContainerSettings s = spoolmar::settingsOf(onValue);
        s.setCarretelTipo(type);
        spoolmar::applySettings(onValue, s);
        // The value's settings and the figures must match those of the reel where the type was
        // mounted directly.
        EXPECT_EQ(spoolmar::settingsOf(onValue), spoolmar::settingsOf(onReel));
        EXPECT_EQ(figuresOf(onValue).weight, figuresOf(onReel).weight);
        // No type: the drum stays the one the last type brought.
        EXPECT_EQ(onValue.diamExt, type ? 9000 : 7000);
        EXPECT_EQ(onValue.descr, type ? "RT-9" : "RT-7");
    }
}

// fSegPeso starts at 1.0 on a new container, so the first weight is that of the sections alone.
// After applying 1.5, figuresOf must show 1.5 times that weight.
TEST(ContainerSettings, ApplyingRecomputesTheWeight)
{
    Estrutura e = sample::structure("E", 200, 100, 1000, 120, 50);
    Cesta c;
    auto t = std::make_unique<Tramo>();
    t->est = &e;
    t->comp = 100;
    c.addTramo(std::move(t));
    const double sections = figuresOf(c).weight;
    ContainerSettings s = spoolmar::settingsOf(c);
    s.fSegPeso = 1.5;
    spoolmar::applySettings(c, s);
    EXPECT_DOUBLE_EQ(figuresOf(c).weight, 1.5 * sections);
}
