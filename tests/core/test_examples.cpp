#include <gtest/gtest.h>

#include "CalcFixture.h"

#include <fstream>
#include <sstream>

#include "CaptureReporter.h"
#include "SampleData.h"
#include "core/draw/MeasuringCanvas.h"
#include "core/formats/ShapeFile.h"
#include "core/formats/ShipFile.h"
#include "core/formats/ShipmentFile.h"
#include "core/formats/StructuresFile.h"
#include "core/plan/PackingList.h"
#include "core/shipment/BDEstruturas.h"

using namespace sample;

namespace {

std::string example(const std::string& name) { return std::string(SPOOLMAR_EXAMPLES) + "/" + name; }

} // namespace

// The demonstration files must open, agree with each other and show a plan that
// is realistic: every container within its weight and volume, and exactly the two
// sections meant to be wound too tight flagged as such.
TEST(Examples, DemoFilesAreConsistent)
{
    CaptureReporter rep;
    BDEstruturas db;
    XmlDocument dbDoc;
    ASSERT_TRUE(loadDatabase(db, dbDoc, example("structures.xml")));
    EXPECT_GE(db.numEstruturas(), 12);

    Navio ship;
    XmlDocument shipDoc;
    shipDoc.fileName = example("demo-vessel.vdn");
    ASSERT_TRUE(loadShip(ship, shipDoc));
    EXPECT_EQ(ship.numCarretelTipos(), 3);
    EXPECT_EQ(ship.numGrupos(), 2);
    Navio shaped;
    ASSERT_TRUE(spoolmar::loadShape(shaped, example("demo-vessel.shape")));
    EXPECT_EQ(shaped.shape, ship.shape);
    EXPECT_EQ(ship.comp, 150);
    EXPECT_EQ(ship.largura, 30);

    Carregamento s;
    XmlDocument doc;
    doc.fileName = example("demo-shipment.vdf");
    ASSERT_TRUE(readShipment(s, doc));
    expectSameShip(ship, s.navio, true, false);
    for (int i = 0; i < s.estruturas.numEstruturas(); ++i) {
        const Estrutura* e = s.estruturas.estruturaAt(i);
        ASSERT_TRUE(db.findEstrutura(e->cod)) << e->cod;
        EXPECT_EQ(*db.findEstrutura(e->cod), *e);
    }

    MeasuringCanvas canvas;
    std::vector<std::string> tooTight;
    int sections = 0;
    for (const auto& c : s.navio.containers) {
        drawn(*c, canvas, {0, 0, 600, 800});
        EXPECT_LT(figuresOf(*c).pctVol, 100) << c->nome;
        EXPECT_GT(figuresOf(*c).pctVol, 20) << c->nome;
        EXPECT_LT(figuresOf(*c).weight, c->cap) << c->nome;
        for (const auto& t : c->tramos()) {
            ++sections;
            if (bentIn(*c, t.get()))
                tooTight.push_back(t->num);
        }
    }
    EXPECT_GE(sections, 15);
    EXPECT_EQ(tooTight, (std::vector<std::string>{"BUZ41-RS-01", "MRL57-RS-01"}));

    // The demo packing list names only wells, types and structures the demo
    // shipment and database have: imported into the shipment, it makes nothing up.
    std::ifstream in(example("demo-packing-list.csv"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const spoolmar::plan::PackingList list = spoolmar::plan::readPackingList(text.str(), {&s, &db});
    for (const auto& e : list.errors)
        ADD_FAILURE() << spoolmar::plan::describe(e);
    EXPECT_EQ(list.rows.size(), 60u);
    EXPECT_TRUE(rep.messages.empty());
}
