/*
 * Tests Carregamento built on a two-container Navio, which it copies unless the ship is moved in.
 * addTramo refuses invalid sections and repoints the structure, well and type of valid ones at the
 * shipment's own tables. moveTramo reorders sections within or across containers, and removeTramo
 * takes them out. Each test builds a fresh Fixture, adds sections through it, and checks order
 * with Fixture::order and weights with figuresOf and spoolmar::shipmentFigures. Every weight
 * follows from comp times the structure's pVazia plus pAc, with shipment totals scaled by the
 * container's fSegPeso.
 */
#include <gtest/gtest.h>

#include "CalcFixture.h"

#include <cstring>
#include <functional>
#include <map>

#include "SampleData.h"

using namespace sample;

namespace {

// A shipment over two baskets.
struct Fixture {
    // Source ship with containers B0 and B1; the shipment copies it, so changes made through s
    // leave this one untouched.
    Navio ship;
    std::unique_ptr<Carregamento> s;
    // Structure shared by sections added through add; with its last argument 80 as pVazia, a
    // section of comp 10 weighs 800, the unit every weight check in Moves builds on.
    Estrutura flow = structure("FL-6", 250, 152.4, 1800, 120, 80);

    // Containers must be in ship before the Carregamento is built, since it takes its own copy of
    // ship at construction.
    Fixture()
    {
        for (const char* n : {"B0", "B1"}) {
            auto c = std::make_shared<Cesta>();
            c->nome = n;
            ship.addContainer(c);
        }
        s = std::make_unique<Carregamento>(ship);
    }
    // Adds a section of length comp to container cont with well 0 and type 0, and returns
    // addTramo's result, which is nullptr when the section is refused.
    Tramo* add(int cont, const std::string& num, double comp = 10)
    {
        return s->addTramo(section(*s, flow, cont, comp, 0, 0, num));
    }
    // Concatenates the num of each section in container cont in stored order, e.g. "BAC" after A
    // is moved before C in "ABC".
    std::string order(int cont) const
    {
        std::string out;
        for (const auto& t : s->navio.containerAt(cont)->tramos())
            out += t->num;
        return out;
    }
};

} // namespace

TEST(ShipmentModel, NewShipment)
{
    Fixture f;
    const Carregamento& s = *f.s;
    EXPECT_EQ(s.nome, "");
    // The shipment's ship is a copy of its own.
    EXPECT_NE(s.navio.containerAt(1), f.ship.containerAt(1));
    EXPECT_EQ(s.navio.containerAt(1)->nome, "B1");
    // A new shipment fills pocos and tipos with ten entries whose id equals their index, while a
    // default Poco or TramoTipo has id -1.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(s.pocos[static_cast<size_t>(i)].id, i);
        EXPECT_EQ(s.tipos[static_cast<size_t>(i)].id, i);
    }
    EXPECT_EQ(spoolmar::shipmentFigures(s).weight, 0);
    EXPECT_EQ(spoolmar::shipmentFigures(s).volume, 0);
    EXPECT_EQ(spoolmar::shipmentFigures(s).meanPctVol, 0);
    EXPECT_EQ(spoolmar::shipmentFigures(Carregamento(Navio())).meanPctVol, 0);  // no containers: no division by zero
    EXPECT_EQ(Poco().id, -1);
    EXPECT_EQ(TramoTipo().id, -1);
}

TEST(ShipmentModel, StructuresAreHeldOncePerCodeAndFollowTheLatestData)
{
    Fixture f;
    Tramo* a = f.add(0, "A", 100);
    // Same data under a code that differs only in case, with new weights: the shipment keeps one
    // stored structure for both sections and takes the latest data, so a, added first, now sees
    // pVazia 50.
    Estrutura newer = f.flow;
    newer.cod = "fl-6";
    newer.pCheia = 150;
    newer.pVazia = 50;
    Tramo* b = f.s->addTramo(section(*f.s, newer, 1, 100, 0, 0, "B"));
    ASSERT_EQ(f.s->estruturas.numEstruturas(), 1);
    EXPECT_EQ(a->est, b->est);
    EXPECT_EQ(a->est, f.s->estruturas.estruturaAt(0));
    EXPECT_NE(a->est, &f.flow);
    EXPECT_EQ(a->est->pVazia, 50);
    // Weight = comp x empty weight + accessories, before the safety factor.
    a->pAc = 200;
    // With a->comp 100 and the updated pVazia 50: 100 x 50 + 200 = 5200.
    EXPECT_EQ(figuresOf(*f.s->navio.containerAt(0)).weight, 5200);
}

TEST(ShipmentModel, SectionsAreRepointedToTheShipmentsOwnTables)
{
    Fixture f;
    Poco foreignWell;
    foreignWell.id = 3;
    TramoTipo foreignType;
    foreignType.id = 7;
    auto t = section(*f.s, f.flow, 1, 10, 0, 0, "X");
    t->poco = &foreignWell;
    t->tipo = &foreignType;
    // The pointers to outside objects are replaced by &pocos[3] and &tipos[7], matched by id, so
    // the section only refers to tables the shipment holds.
    Tramo* taken = f.s->addTramo(std::move(t));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->poco, &f.s->pocos[3]);
    EXPECT_EQ(taken->tipo, &f.s->tipos[7]);
    EXPECT_EQ(f.s->navio.containerAt(1)->numTramos(), 1);
}

TEST(ShipmentModel, InvalidSectionsAreRefused)
{
    Fixture f;
    Poco badWell;
    // Id 10 is one past the ten-entry table, so there is no entry to repoint it at.
    badWell.id = 10;
    const struct {
        const char* what;
        std::function<void(Tramo&)> spoil;
    } cases[] = {
        {"container past the end", [](Tramo& t) { t.cont = 2; }},
        {"negative container", [](Tramo& t) { t.cont = -1; }},
        {"no structure", [](Tramo& t) { t.est = nullptr; }},
        {"no well", [](Tramo& t) { t.poco = nullptr; }},
        {"well outside the table", [&](Tramo& t) { t.poco = &badWell; }},
        {"no type", [](Tramo& t) { t.tipo = nullptr; }},
    };
    // Each case spoils one field of an otherwise valid section, and addTramo must return nullptr
    // for it.
    for (const auto& c : cases) {
        auto t = section(*f.s, f.flow, 0, 10, 0, 0, "X");
        c.spoil(*t);
        EXPECT_EQ(f.s->addTramo(std::move(t)), nullptr) << c.what;
    }
    EXPECT_EQ(f.s->navio.containerAt(0)->numTramos(), 0);
    // Refused sections leave no trace: no section in the container and no structure registered.
    EXPECT_EQ(f.s->estruturas.numEstruturas(), 0);
}

TEST(ShipmentModel, Moves)
{
    // Each row puts start0 and start1 in containers 0 and 1, moves the section named moved into
    // container target at position b, and gives the expected orders. b counts positions as the
    // container stands before the move. Negative values count from the end, -1 appending and -2
    // inserting before the last, and out-of-range values clamp to the front or the end, e.g. -3 on
    // "XY" inserts before X.
    const struct {
        const char* start0;  // sections of container 0, then 1
        const char* start1;
        char moved;
        int target, b;
        const char* end0;
        const char* end1;
    } cases[] = {
        {"ABC", "", 'A', 0, 2, "BAC", ""},   // before the former third
        {"ABC", "", 'A', 0, 1, "ABC", ""},   // before its own successor: no change
        {"ABC", "", 'C', 0, 0, "CAB", ""},
        {"ABC", "", 'A', 0, -1, "BCA", ""},  // -1 appends
        {"ABC", "", 'A', 0, 3, "BCA", ""},
        {"ABC", "", 'B', 0, -2, "ABC", ""},  // before C counted from the end
        {"A", "", 'A', 1, 0, "", "A"},
        {"AB", "XY", 'B', 1, 1, "A", "XBY"},
        {"AB", "XY", 'A', 1, -1, "B", "XYA"},
        {"AB", "XY", 'A', 1, -3, "B", "AXY"},
        {"AB", "XY", 'A', 1, 99, "B", "XYA"},  // past the end: appended
        {"AB", "XY", 'A', 1, -99, "B", "AXY"},
    };
    // A fresh Fixture per row keeps the cases independent; byName maps each letter to the section
    // created for it.
    for (const auto& c : cases) {
        Fixture f;
        std::map<char, Tramo*> byName;
        for (const char* p = c.start0; *p; ++p)
            byName[*p] = f.add(0, std::string(1, *p));
        for (const char* p = c.start1; *p; ++p)
            byName[*p] = f.add(1, std::string(1, *p));
        Tramo* t = byName[c.moved];
        f.s->moveTramo(t, c.target, c.b);
        const std::string trace = std::string(c.start0) + "|" + c.start1 + " " + c.moved + " -> "
                                  + std::to_string(c.target) + "@" + std::to_string(c.b);
        EXPECT_EQ(f.order(0), c.end0) << trace;
        EXPECT_EQ(f.order(1), c.end1) << trace;
        EXPECT_EQ(t->cont, c.target) << trace;
        // Every section has comp 10 and pVazia 80, so each container weighs 800 per letter left in
        // it, which shows the figures follow the move.
        EXPECT_EQ(figuresOf(*f.s->navio.containerAt(0)).weight, 800.0 * std::strlen(c.end0)) << trace;
        EXPECT_EQ(figuresOf(*f.s->navio.containerAt(1)).weight, 800.0 * std::strlen(c.end1)) << trace;
    }
}

TEST(ShipmentModel, RemoveAndTotals)
{
    Fixture f;
    // A factor of 1.5 on container 1 turns B's 10 x 80 = 800 into 1200, while A in container 0
    // stays at 800.
    f.s->navio.containerAt(1)->fSegPeso = 1.5;
    Tramo* a = f.add(0, "A", 10);
    f.add(1, "B", 10);
    EXPECT_EQ(spoolmar::shipmentFigures(*f.s).weight, 800 + 1200);
    f.s->removeTramo(a);
    EXPECT_EQ(f.s->navio.containerAt(0)->numTramos(), 0);
    // Only B's 1200 remains; removing a section does not drop the structure it used.
    EXPECT_EQ(spoolmar::shipmentFigures(*f.s).weight, 1200);
    EXPECT_EQ(f.s->estruturas.numEstruturas(), 1);  // the structure stays

    // The totals add the containers' figures up; the total weight also their own weight.
    f.s->navio.containerAt(0)->pCont = 5000;
    f.s->navio.containerAt(1)->pCont = 300;
    // C has comp 30, so 30 x 80 = 2400 goes to container 0. Weight is 1200 + 2400 = 3600, and
    // grossWeight adds pCont 5000 + 300 for 8900.
    f.add(0, "C", 30);
    const spoolmar::ShipmentFigures all = spoolmar::shipmentFigures(*f.s);
    EXPECT_EQ(all.weight, 1200 + 2400);
    EXPECT_EQ(all.grossWeight, 1200 + 2400 + 5300);
    EXPECT_DOUBLE_EQ(all.volume, all.of(0).volume + all.of(1).volume);
    EXPECT_DOUBLE_EQ(all.meanPctVol, (all.of(0).pctVol + all.of(1).pctVol) / 2);
}

TEST(ShipmentModel, RemoveFindsASectionWithAStaleContainerIndex)
{
    Fixture f;
    Tramo* a = f.add(1, "A");
    // The section sits in container 1 but claims container 0; removeTramo must still find it where
    // it actually is and remove it.
    a->cont = 0;
    f.s->removeTramo(a);
    EXPECT_EQ(f.s->navio.containerAt(1)->numTramos(), 0);
}

TEST(ShipmentModel, SectionsDoNotOutliveTheirShipment)
{
    Fixture f;
    f.add(0, "A");
    // Destroying the shipment frees its tables, so the source ship's container must hold no
    // sections that could point into them.
    f.s.reset();
    // The ship still holds the container; its section would point into freed tables.
    EXPECT_EQ(f.ship.containerAt(0)->numTramos(), 0);
    EXPECT_EQ(figuresOf(*f.ship.containerAt(0)).weight, 0);
}

TEST(ShipmentModel, AShipmentHoldsItsOwnShip)
{
    Fixture f;
    f.add(0, "A");
    // Sections added to the shipment land in its copy and never in f.ship, and renaming f.ship's
    // container leaves the copy's B0.
    EXPECT_EQ(f.ship.containerAt(0)->numTramos(), 0);
    f.ship.containerAt(0)->nome = "Renamed";
    EXPECT_EQ(f.s->navio.containerAt(0)->nome, "B0");

    // A second shipment of the same ship comes and goes: the first keeps its sections.
    auto other = std::make_unique<Carregamento>(f.ship);
    // other builds its own tables from the same ship; destroying it must not touch f.s's sections
    // or their structure pointer.
    ASSERT_NE(other->addTramo(section(*other, f.flow, 0, 5, 0, 0, "B")), nullptr);
    other.reset();
    EXPECT_EQ(f.order(0), "A");
    EXPECT_EQ(f.s->navio.containerAt(0)->tramoAt(0)->est, f.s->estruturas.estruturaAt(0));

    // A section taken off (as an undo step holds it) outlives the shipment whole.
    Tramo* a = f.s->navio.containerAt(0)->tramoAt(0);
    // The container's removeTramo hands over ownership through a unique_ptr, so the section and
    // its plain fields survive f.s.reset(); comp 10 is add's default.
    std::unique_ptr<Tramo> held = f.s->navio.containerAt(0)->removeTramo(a);
    f.s.reset();
    ASSERT_EQ(held.get(), a);
    EXPECT_EQ(held->num, "A");
    EXPECT_EQ(held->comp, 10);
}

TEST(ShipmentModel, ANewShipmentPointsTheShipsSectionsAtItsOwnTables)
{
    Fixture f;
    auto t = section(*f.s, f.flow, 1, 40, 2, 3, "A");
    t->pAc = 7;
    ASSERT_NE(f.s->addTramo(std::move(t)), nullptr);
    // next is built from the first shipment's ship, sections included, and must point each of them
    // at its own estruturas, pocos and tipos before the first shipment's tables are freed.
    Carregamento next(f.s->navio);
    f.s.reset();  // the first shipment's tables are gone

    ASSERT_EQ(next.navio.containerAt(1)->numTramos(), 1);
    const Tramo& moved = *next.navio.containerAt(1)->tramoAt(0);
    ASSERT_EQ(next.estruturas.numEstruturas(), 1);
    EXPECT_EQ(moved.est, next.estruturas.estruturaAt(0));
    EXPECT_EQ(moved.est->cod, "FL-6");
    EXPECT_EQ(moved.poco, &next.pocos[2]);
    EXPECT_EQ(moved.tipo, &next.tipos[3]);
    // The weight is 40 x 80 + 7 = 3207, read through the repointed structure.
    EXPECT_EQ(moved.peso(), 40 * f.flow.pVazia + 7);
}

TEST(ShipmentModel, AShipHandedOverIsNotCopied)
{
    Navio ship;
    ship.addContainer(std::make_shared<Cesta>());
    const Container* basket = ship.containerAt(0);
    // Moving the Navio in hands over its containers, so the same container object is reached
    // through s.
    const Carregamento s(std::move(ship));
    EXPECT_EQ(s.navio.containerAt(0), basket);
}

// Taking back appended structures keeps the others where they are, so that the
// sections pointing at them stay valid.
TEST(ShipmentModel, DroppingAppendedStructuresKeepsTheOthers)
{
    Fixture f;
    Tramo* a = f.add(0, "A");
    const Estrutura* kept = a->est;
    Estrutura other = f.flow;
    other.cod = "RS-8";
    f.s->addEstrutura(other);
    ASSERT_EQ(f.s->estruturas.numEstruturas(), 2);
    // Drops the structures from index 1 on, leaving index 0 in place so that a's pointer stays
    // valid.
    f.s->dropEstruturasFrom(1);
    EXPECT_EQ(f.s->estruturas.numEstruturas(), 1);
    EXPECT_EQ(f.s->estruturas.estruturaAt(0), kept);
    EXPECT_EQ(a->est, kept);
    // Nothing to drop: nothing changes.
    f.s->dropEstruturasFrom(1);
    // A start at or past the count, here 1 and 5 with one structure, removes nothing.
    f.s->dropEstruturasFrom(5);
    EXPECT_EQ(f.s->estruturas.numEstruturas(), 1);
}
