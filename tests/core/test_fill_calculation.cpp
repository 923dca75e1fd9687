/*
 * Checks the winding calculation against hand-counted placements on a small reel. It also compares
 * the figures-only mode, a reused result object and a container's own figures over the demo
 * shipment. Finally, it places one more turn or lost lap after a container's sections, draws it
 * alone, and confirms that this leaves the container's figures as they were.
 */
#include <gtest/gtest.h>

#include "CalcFixture.h"
#include "core/draw/MeasuringCanvas.h"
#include "core/calc/Winding.h"
#include "CaptureReporter.h"
#include "core/draw/RecordingCanvas.h"
#include "core/formats/ShipmentFile.h"
#include "core/shipment/Carregamento.h"

using namespace spoolmar;

namespace {

// The depth between the diameters is (3000 − 1000) / 2 = 1000, and the width of 1050 holds ten
// turns of a 100 pipe.
ContainerInputs reelInputs()
{
    ContainerInputs in;
    in.tipo = 0;
    in.diamExt = 3000;
    in.diamInt = 1000;
    in.largura = 1050;
    return in;
}

// Weight is 10 per unit of length, so pipe(100, 38) weighs 380.
SectionInput pipe(double diam, double comp, int fLaps = 0, int tLaps = 0)
{
    SectionInput s;
    s.hasStructure = true;
    s.diamExt = diam;
    s.comp = comp;
    s.fLaps = fLaps;
    s.tLaps = tLaps;
    s.peso = comp * 10;
    return s;
}

// One more turn (or lost lap) of the last section's pipe after the container's
// sections, drawn alone on a page's picture; the pixel column where it ends.
int placeOneMore(const Container& c, bool turn, Canvas* canvas)
{
    FillResult r;
    // The placements detail makes the winding record each placement. Replaying every section first
    // means that placeNext winds from where the container's own winding ends.
    Winding w(inputsOf(c), FillDetail::placements, r);
    for (const SectionInput& s : sectionInputsOf(c))
        w.add(s);
    w.placeNext(turn);
    MeasuringCanvas measuring;
    // When no canvas is given, a measuring canvas is used, so the column can be computed without
    // drawing.
    const FillLayout layout =
        layoutFill(c, canvas ? *canvas : measuring, {0, 0, kDefaultDrawHeight, kDefaultDrawWidth});
    return drawPlacement(c, r, layout, r.placements.back(), canvas);
}

} // namespace

TEST(FillCalculation, ListsEveryPlacementWithItsLayer)
{
    // Ten turns of 100 fill the first layer of 1050; the eleventh opens layer
    // two at the right flange, running back; then a section without a structure
    // and one of lost laps only.
    const SectionInput sections[] = {pipe(100, 38), SectionInput{}, pipe(100, 0, 1, 1)};
    const FillResult r = calculateFill(reelInputs(), sections);

    // The first section makes 11 placements (10 in layer 0 and 1 in layer 1), the second makes
    // none, and the third makes two lost laps: 13 in all.
    ASSERT_EQ(r.placements.size(), 13u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(r.placements[i].layer, 0);
        EXPECT_EQ(r.placements[i].pos, 100 * (i + 1));
        EXPECT_EQ(r.placements[i].dir, 1);
        EXPECT_TRUE(r.placements[i].turn);
    }
    EXPECT_EQ(r.placements[10].layer, 1);
    EXPECT_EQ(r.placements[10].pos, 100);
    EXPECT_EQ(r.placements[10].dir, -1);
    EXPECT_FALSE(r.placements[11].turn);
    EXPECT_EQ(r.placements[12].section, 2);
    // Layer 0 starts at 500, half the inner diameter 1000, and layer 1 one pipe diameter further
    // out.
    EXPECT_EQ(r.layerStarts, (std::vector<double>{500, 600}));

    ASSERT_EQ(r.sections.size(), 3u);
    EXPECT_EQ(r.sections[0].first, 0);
    EXPECT_EQ(r.sections[0].end, 11);
    EXPECT_EQ(r.sections[0].anchor, 0);
    EXPECT_EQ(r.sections[1].first, r.sections[1].end);  // nothing wound
    EXPECT_EQ(r.sections[1].anchor, -1);
    EXPECT_EQ(r.sections[2].anchor, 11);  // no turn: its first lost lap

    EXPECT_EQ(r.end.count, 3);
    // Two layers of 100 give a height of 200. Only the 38-long pipe has weight: 38 × 10 = 380.
    EXPECT_DOUBLE_EQ(r.figures.altura, 200);
    EXPECT_DOUBLE_EQ(r.figures.peso, 380);
}

// Figures only, a reused result and the container's own calcula agree on every
// container of the example shipment.
TEST(FillCalculation, FiguresAloneAndReusedResultsAgree)
{
    CaptureReporter quiet;
    Carregamento s;
    XmlDocument doc;
    doc.fileName = std::string(SPOOLMAR_EXAMPLES) + "/demo-shipment.vdf";
    ASSERT_TRUE(readShipment(s, doc));
    // The same object is used for every container, so each call must replace the previous
    // placements and sections rather than add to them. The empty placements and matching section
    // count check this.
    FillResult reused;
    for (const auto& c : s.navio.containers) {
        SCOPED_TRACE(c->nome);
        const ContainerInputs in = inputsOf(*c);
        const std::vector<SectionInput> sections = sectionInputsOf(*c);
        const FillResult full = calculateFill(in, sections);
        calculateFill(in, sections, FillDetail::figures, reused);
        EXPECT_TRUE(reused.placements.empty());
        EXPECT_EQ(reused.figures.pctVol, full.figures.pctVol);
        EXPECT_EQ(reused.figures.volume, full.figures.volume);
        EXPECT_EQ(reused.figures.altura, full.figures.altura);
        EXPECT_EQ(reused.figures.peso, full.figures.peso);
        EXPECT_EQ(full.figures.peso, figuresOf(*c).weight);
        ASSERT_EQ(reused.sections.size(), sections.size());
        EXPECT_EQ(figuresOf(*c).pctVol, full.figures.pctVol);
        for (size_t i = 0; i < sections.size(); ++i)
            EXPECT_EQ(figuresOf(*c).isBent(static_cast<int>(i)), reused.sections[i].mbrExcedido);
    }
}

TEST(FillCalculation, PlacingOneMoreTurnDrawsItAloneAndChangesNothing)
{
    CalcLoad load;
    for (int kind : {kReel, kBasket, kCarousel}) {
        SCOPED_TRACE(kind);
        auto c = newContainer(kind);
        c->diamExt = 8000;
        c->diamInt = 3000;
        c->largura = 2000;
        CalcLoad::add(*c, load.structure("P", 200), 40);
        const double before = figuresOf(*c).pctVol;

        RecordingCanvas canvas;
        const int x = placeOneMore(*c, true, &canvas);
        EXPECT_EQ(canvas.of(RecordingCanvas::Op::Ellipse).size(), kind == kReel ? 2u : 1u);
        EXPECT_EQ(canvas.calls.size(), kind == kReel ? 2u : 1u);
        // Without a canvas, the column is the same, so drawing does not affect where the placement
        // ends.
        EXPECT_EQ(placeOneMore(*c, true, nullptr), x);
        RecordingCanvas laps;
        placeOneMore(*c, false, &laps);
        // A lost lap is drawn as rectangles: two on a reel, one on other kinds, matching the
        // ellipse counts for a turn.
        EXPECT_EQ(laps.of(RecordingCanvas::Op::Rectangle).size(), kind == kReel ? 2u : 1u);
        // placeOneMore works on its own FillResult, so the container's figures stay the same.
        EXPECT_EQ(figuresOf(*c).pctVol, before);
    }
}
