#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CalcFixture.h"
#include "core/plan/PlanLoadPreparation.h"
#include "core/plan/ScratchEvaluator.h"
#include "core/records/Tramo.h"
#include "core/shipment/BDEstruturas.h"
#include "core/shipment/Carregamento.h"

using namespace spoolmar;
using namespace spoolmar::plan;

namespace {

// A vessel of one reel holding section S0, one well and one type; a database
// with the list's structure.
struct Fixture {
    Carregamento shipment;
    BDEstruturas db;
    Fixture()
    {
        auto reel = std::make_shared<Carretel>();
        reel->nome = "R1";
        reel->diamExt = 5000;
        reel->diamInt = 2000;
        reel->largura = 3000;
        reel->cap = 1e6;
        shipment.navio.addContainer(reel);
        shipment.pocos[0].nome = "W1";
        shipment.tipos[0].nome = "Riser";
        Estrutura e;
        e.cod = "F6";
        e.diamExt = 200;
        e.diamInt = 120;
        e.pVazia = 50;
        e.pCheia = 80;
        db.addEstrutura(e);
        auto t = std::make_unique<Tramo>();
        t->est = &e;
        t->comp = 10;
        t->num = "S0";
        t->poco = &shipment.pocos[0];
        t->tipo = &shipment.tipos[0];
        t->cont = 0;
        shipment.addTramo(std::move(t));
    }
};

const std::string kHeader = "section,structure,length_m,well,filled,type,container,prefer\n";

} // namespace

// The list made ready without touching the shipment: new names in the
// preparation's tables, the stowed row counted, the new row a section with its
// pin, preference and well as the planner sees them.
TEST(PlanLoadPreparation, PreparesApartFromTheShipment)
{
    Fixture f;
    const std::string text = kHeader + "s0,F6,10,W1,no,,,\nS1,F6,20,Atlantis,yes,Jumper,r1,R1\n";
    PlanLoadPreparation prepared(f.shipment, {text, &f.db, 0});
    ASSERT_TRUE(prepared.ok()) << describe(prepared.errors().front());
    EXPECT_EQ(prepared.alreadyStowed(), 1);
    EXPECT_TRUE(prepared.anyNew());
    EXPECT_TRUE(prepared.lists("S0"));
    EXPECT_FALSE(prepared.lists("S2"));
    EXPECT_TRUE(prepared.newNames());
    EXPECT_EQ(prepared.wells()[1].nome, "Atlantis");
    EXPECT_EQ(prepared.types()[1].nome, "Jumper");
    EXPECT_EQ(f.shipment.pocos[1].nome, "");
    EXPECT_EQ(f.shipment.tipos[1].nome, "");
    const int structures = f.shipment.estruturas.numEstruturas();

    ShipmentPlanning planning = prepared.planning(f.shipment, false);
    ASSERT_EQ(planning.sections().size(), 1u);
    const PlanSection& s = planning.sections()[0];
    EXPECT_EQ(s.tramo->num, "S1");
    EXPECT_EQ(s.pinned, 0);
    EXPECT_EQ(s.preferred, std::vector<int>{0});
    EXPECT_EQ(s.well, 1);  // the new well's, named in the preparation's table
    EXPECT_EQ(s.tramo->askedContainer, "r1");
    EXPECT_EQ(f.shipment.estruturas.numEstruturas(), structures);

    // Applied, the section points into the shipment's own tables.
    ScratchEvaluator evaluator;
    const Plan plan = planning.run(evaluator, loadPlanOptions(1, 30, std::nullopt));
    ASSERT_TRUE(plan.unstowed.empty());
    f.shipment.pocos = prepared.wells();
    f.shipment.tipos = prepared.types();
    EXPECT_TRUE(planning.apply(plan).empty());
    const Tramo* put = f.shipment.navio.containerAt(0)->tramoAt(1);
    ASSERT_TRUE(put);
    EXPECT_EQ(put->poco, &f.shipment.pocos[1]);
    EXPECT_EQ(put->est, f.shipment.estruturas.findEstrutura("F6"));
}

TEST(PlanLoadPreparation, OptionsInTonneMetres)
{
    EXPECT_DOUBLE_EQ(loadPlanOptions(3, 5, 2.5).maxListMoment, 2500);
    EXPECT_TRUE(std::isinf(loadPlanOptions(3, 5, std::nullopt).maxListMoment));
    EXPECT_EQ(loadPlanOptions(3, 5, std::nullopt).seed, 3u);
}

// A row without a structure, blank or found nowhere, refuses the list with its
// line: no section of it is planned, none dropped unsaid.
TEST(PlanLoadPreparation, RowWithoutAStructureRefusesTheList)
{
    struct Case {
        const char* row;
        PackingErrorKind kind;
    };
    const std::vector<Case> cases{{"S2,,10,W1,no,,,", PackingErrorKind::missingValue},
                                  {"S2,NOPE,10,W1,no,,,", PackingErrorKind::unknownStructure}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Fixture f;
        PlanLoadPreparation prepared(f.shipment, {kHeader + "S1,F6,10,W1,no,,,\n" + c.row + "\n", &f.db, 0});
        ASSERT_EQ(prepared.errors().size(), 1u);
        EXPECT_EQ(prepared.errors()[0].kind, c.kind);
        EXPECT_EQ(prepared.errors()[0].line, 3);
        EXPECT_FALSE(prepared.anyNew());
    }
}
