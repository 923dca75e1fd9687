// One value holds every figure of a shipment; each reader (the texts of the
// pages, cards and report, the drawing's clearance, the report's totals) shows
// what that value says, and the second bend test looks at each turn's centreline.
#include <gtest/gtest.h>

#include "CalcFixture.h"

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/calc/ShipmentFigures.h"
#include "core/draw/MeasuringCanvas.h"
#include "core/draw/RecordingCanvas.h"
#include "core/formats/ShipmentFile.h"
#include "core/formats/XmlDocument.h"
#include "core/report/FigureText.h"
#include "core/report/ReportGeometry.h"
#include "core/report/ShipmentReport.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Translation.h"
#include "core/validity/Validity.h"

using namespace spoolmar;
using Op = RecordingCanvas::Op;

namespace {

// A hub of 5 m: a 300 mm pipe's axis lies at 2650 mm in the first layer,
// 2950 mm in the second, whatever was wound before it in its layer.
TEST(BendAtTheCentreline, LooksAtEachTurnsOwnAxis)
{
    struct Case {
        const char* name;
        int kind;
        std::vector<double> before;  // lengths of a 300 mm pipe of no MBR wound first
        double mbr;
        bool flag, centreline;
    };
    const Case cases[] = {
        // The stored test sees the layer's top once another section lies in it.
        {"alone on the hub", kReel, {}, 2900, true, true},
        {"after another in the first layer", kReel, {20}, 2900, false, true},
        {"its axis above the MBR", kReel, {}, 2600, false, false},
        {"in the second layer", kReel, {170}, 2900, false, false},
        {"second layer, MBR above its axis", kReel, {170}, 3000, true, true},
        // A coil is tested at its smallest radius by both.
        {"carousel from the core", kCarousel, {}, 2700, true, true},
        {"carousel, axis above the MBR", kCarousel, {}, 2600, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CalcLoad load;
        auto c = newContainer(k.kind);
        c->diamInt = 5000;
        c->diamExt = 12000;
        c->largura = 3000;  // ten turns of 300 to a reel's layer
        for (double comp : k.before)
            CalcLoad::add(*c, load.structure("LEAD", 300, 0), comp);
        const Tramo* asked = CalcLoad::add(*c, load.structure("P", 300, k.mbr), 10);
        const ContainerFigures f = containerFigures(*c);
        const int i = c->indexOf(asked);
        EXPECT_EQ(f.isBent(i), k.flag);
        EXPECT_EQ(f.isBentAtCentreline(i), k.centreline);
        EXPECT_EQ(f.fill.sections[static_cast<size_t>(i)].bentAtCentreline, k.centreline);
        // The leading pipe has no MBR: never bent.
        for (int j = 0; j < i; ++j)
            EXPECT_EQ(f.bendOf(j), SectionBend{});
    }
}

std::string example(const std::string& name) { return std::string(SPOOLMAR_EXAMPLES) + "/" + name; }

std::unique_ptr<Carregamento> demo()
{
    auto s = std::make_unique<Carregamento>();
    XmlDocument doc;
    doc.fileName = example("demo-shipment.vdf");
    EXPECT_TRUE(readShipment(*s, doc));
    return s;
}

TEST(ShipmentFigures, TotalsAreTheContainersFiguresAddedUp)
{
    auto s = demo();
    const ShipmentFigures f = shipmentFigures(*s);
    ASSERT_EQ(f.containers.size(), s->navio.containers.size());
    double weight = 0, gross = 0, volume = 0;
    for (size_t i = 0; i < f.containers.size(); ++i) {
        const ContainerFigures& c = f.containers[i];
        const Container& model = *s->navio.containers[i];
        EXPECT_TRUE(c.trusted) << model.nome;
        EXPECT_DOUBLE_EQ(c.weight, c.sectionsWeight * model.fSegPeso) << model.nome;
        EXPECT_EQ(c.emptyWeight, model.pCont);
        weight += c.weight;
        gross += c.weight + model.pCont;
        volume += c.volume;
    }
    EXPECT_DOUBLE_EQ(f.weight, weight);
    // The shipment's total weight holds the containers' own weight.
    EXPECT_DOUBLE_EQ(f.grossWeight, gross);
    EXPECT_GT(f.grossWeight, f.weight);
    EXPECT_DOUBLE_EQ(f.volume, volume);

    ASSERT_EQ(f.groups.size(), s->navio.grupos.size());
    for (const GroupFigures& g : f.groups) {
        double members = 0;
        for (int m : g.members)
            members += f.of(m).grossWeight();
        EXPECT_FALSE(g.members.empty()) << g.name;
        EXPECT_DOUBLE_EQ(g.grossWeight, members) << g.name;
    }

    // The demo's first reel stands 2135 mm clear of the deck: one value, one text.
    EXPECT_EQ(f.of(0).clearance, 2135);
    EXPECT_TRUE(f.of(0).clearanceValid);
    EXPECT_EQ(figures::clearance(f.of(0)), "2.14m");
}

// The load's balance: masses as weighed (sections and the container's own
// weight, no safety factor) at each container's position; a container on the
// centre line counts half to each side; a refigured container moves it.
TEST(ShipmentFigures, TheLoadsBalanceFromPositionsAndMasses)
{
    auto s = demo();
    auto& list = s->navio.containers;
    ASSERT_GE(list.size(), 3u);
    const double xs[] = {-6, 4, 0};
    for (size_t i = 0; i < list.size(); ++i) {
        list[i]->x = i < 3 ? xs[i] : 0;
        list[i]->y = 10.0 * static_cast<double>(i);
    }
    ShipmentFigures f = shipmentFigures(*s);
    double mass = 0, across = 0, along = 0, port = 0, starboard = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const double m = f.of(static_cast<int>(i)).sectionsWeight + list[i]->pCont;
        mass += m;
        across += m * list[i]->x;
        along += m * list[i]->y;
        if (list[i]->x < 0)
            port += m;
        else if (list[i]->x > 0)
            starboard += m;
        else {
            port += m / 2;
            starboard += m / 2;
        }
    }
    ASSERT_GT(f.of(0).sectionsWeight, 0);
    EXPECT_NEAR(f.balance.mass, mass, 1e-6);
    EXPECT_NEAR(f.balance.listMoment, across, 1e-6);
    EXPECT_NEAR(f.balance.centreAcross(), across / mass, 1e-9);
    EXPECT_NEAR(f.balance.centreAlong(), along / mass, 1e-9);
    EXPECT_NEAR(f.balance.port, port, 1e-6);
    EXPECT_NEAR(f.balance.starboard, starboard, 1e-6);
    EXPECT_NEAR(f.balance.port + f.balance.starboard, mass, 1e-6);

    // Emptying the port container moves the centre to starboard.
    const double before = f.balance.centreAcross();
    const double taken = f.of(0).sectionsWeight;
    list[0]->clearTramos();
    refigureContainer(f, *s, 0);
    EXPECT_GT(f.balance.centreAcross(), before);
    EXPECT_NEAR(f.balance.mass, mass - taken, 1e-6);

    // No mass, no centre; a position that is not a number adds nothing.
    LoadBalance empty;
    EXPECT_EQ(empty.centreAcross(), 0);
    empty.add(std::nan(""), 1, 100);
    EXPECT_EQ(empty.mass, 0);
}

TEST(ShipmentFigures, OneContainerRefiguredAsTheWholeWould)
{
    auto s = demo();
    ShipmentFigures f = shipmentFigures(*s);
    Container& reel = *s->navio.containerAt(0);
    reel.removeTramo(reel.tramoAt(0));  // handed back and freed here
    refigureContainer(f, *s, 0);
    const ShipmentFigures whole = shipmentFigures(*s);
    EXPECT_EQ(f.of(0).weight, whole.of(0).weight);
    EXPECT_EQ(f.of(0).pctVol, whole.of(0).pctVol);
    EXPECT_EQ(f.of(0).bent, whole.of(0).bent);
    EXPECT_EQ(f.grossWeight, whole.grossWeight);
    EXPECT_EQ(f.groups[0].grossWeight, whole.groups[0].grossWeight);
}

// A rule broken anywhere in a container leaves all of its figures, its group's
// and the shipment's totals untrusted; a section not yet stowed is checked too.
TEST(ShipmentFigures, ABrokenRuleLeavesNoFigureToShow)
{
    struct Case {
        const char* name;
        std::function<void(Carregamento&)> spoil;
        bool containerOk;
        std::vector<int> invalidUnstowed;
    };
    const Case cases[] = {
        {"section of negative length", [](Carregamento& s) { s.navio.containerAt(0)->tramoAt(0)->comp = -1450; },
         false, {}},
        {"pipe wider than the reel's layer",
         [](Carregamento& s) { dynamic_cast<Carretel&>(*s.navio.containerAt(0)).leftRed = 4700; }, false, {}},
        {"reel outer reduction of 1e308", [](Carregamento& s) { s.navio.containerAt(0)->diamExtRed = 1e308; },
         false, {}},
        {"section not yet stowed of -5 m",
         [](Carregamento& s) {
             auto t = std::make_unique<Tramo>(*s.navio.containerAt(1)->tramoAt(0));
             t->comp = -5;
             s.addNaoEstivado(std::move(t));
         },
         true, {0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto s = demo();
        k.spoil(*s);
        const ShipmentFigures f = shipmentFigures(*s);
        EXPECT_EQ(f.of(0).trusted, k.containerOk);
        EXPECT_EQ(f.trusted, k.containerOk);
        EXPECT_EQ(f.invalidUnstowed, k.invalidUnstowed);
        if (!k.containerOk) {
            EXPECT_EQ(figures::shortWeight(f.of(0)), figures::invalidText());
            EXPECT_EQ(figures::clearance(f.of(0)), figures::invalidText());
            EXPECT_FALSE(f.groups[0].trusted);
        }
        EXPECT_FALSE(validate(*s).empty());
    }
}

// What the report prints: a page per container on recording canvases.
struct Pages : report::ReportSurface {
    Canvas& newPage() override
    {
        pages.push_back(std::make_unique<RecordingCanvas>());
        return *pages.back();
    }
    Canvas& measuringCanvas() override { return measuring; }
    bool has(const std::string& text) const
    {
        for (const auto& p : pages)
            if (p->findText(text))
                return true;
        return false;
    }
    std::vector<std::unique_ptr<RecordingCanvas>> pages;
    MeasuringCanvas measuring;
};

report::PrinterCaps a4()
{
    report::PrinterCaps p;
    p.ppi = 600;
    p.physicalWidth = p.printableWidth = 4961;
    p.physicalHeight = p.printableHeight = 7016;
    return p;
}

// The demo and loads made from it by changing every section's length: each
// figure of each container reads the same on every reader that shows it.
TEST(ShipmentFigures, EveryReaderShowsTheSameFigure)
{
    setLanguage("en");
    std::mt19937 random(35);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        auto s = demo();
        if (round > 0)
            for (const auto& c : s->navio.containers)
                for (const auto& t : c->tramos())
                    t->comp = std::uniform_real_distribution<double>(1, 4000)(random);
        const ShipmentFigures f = shipmentFigures(*s);

        report::ReportJob job;
        job.shipment = s.get();
        job.figures = &f;
        for (const auto& c : s->navio.containers)
            job.sideViewList.push_back(c.get());
        Pages pages;
        report::ShipmentReport(job, {}).layout(pages, report::ReportGeometry::forPreview(a4(), 96), 0);

        for (size_t i = 0; i < s->navio.containers.size(); ++i) {
            const Container& c = *s->navio.containers[i];
            const ContainerFigures& cf = f.of(static_cast<int>(i));
            SCOPED_TRACE(c.nome);
            // The report's page of the container says what the page and card say.
            EXPECT_TRUE(pages.has(tr("Weight: ") + figures::weightWithSafety(cf)));
            EXPECT_TRUE(pages.has(tr("Volume: ") + figures::volumeWithSafety(cf)));
            EXPECT_TRUE(pages.has(tr("Height: ") + figures::height(cf)));
            if (c.tipo != kReel)
                continue;
            EXPECT_TRUE(pages.has(tr("Clearance: ") + figures::clearance(cf)));
            // And the drawing's dimension line the same clearance.
            RecordingCanvas drawing;
            drawFill(c, cf.fill, drawing, {0, 0, kDefaultDrawHeight, kDefaultDrawWidth});
            const auto texts = drawing.of(Op::Text);
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.back().text, figures::clearance(cf));
        }
        // The shipment's total weight in the report's header band.
        EXPECT_TRUE(pages.has(tr("Gross Weight (with safety factors): ") + figures::tonnes(f.grossWeight) +
                              std::string(6, ' ') + tr("Total Volume: ") + figures::fixedText(f.volume, 2) + "m\u00b3" + " (" +
                              figures::fixedText(f.meanPctVol, 2) + "%)"));
    }
}

} // namespace
