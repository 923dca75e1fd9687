// Refresh of the shipment window's views: one container page (calculation and
// drawing of a 50-section reel on its 1500 x 1000 image, with its section views)
// against the bare calculation and the calculation with drawing alone, and the
// refresh and opening of a whole 40-container shipment window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include "core/calc/ShipmentFigures.h"
#include "core/calc/FillCalculation.h"
#include "core/containers/Carretel.h"
#include "shipment_editor/shipment/ShipmentWindowOpening.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"
#include "shipment_editor/views/ContainerDrawing.h"
#include "shipment_editor/views/ContainerTab.h"
#include "support/QtBenchMain.h"
#include "tests/gui/helpers/ShipmentFixture.h"

namespace {

// The fixture shipment with `sections` sections of 120 m on its reel.
std::unique_ptr<Carregamento> reelShipment(int sections)
{
    auto s = ShipmentFixture::shipment();
    const Estrutura fl = ShipmentFixture::structure("4in-FL", 180, 1500, 60, 40);
    // The count passed is reduced by two before the loop, so reelShipment(50) adds 48 sections to
    // container 0; i % 4 and i % 2 cycle the two middle arguments, and the names run from "100"
    // upwards.
    for (int i = 0; i < sections - 2; ++i)
        ShipmentFixture::addSection(*s, 0, fl, 120, i % 4, i % 2, std::to_string(100 + i));
    return s;
}

// A shipment of 40 containers (reels, baskets and carousels in turn) with 10 sections each.
QString writeLargeShipment(const QString& path)
{
    Navio ship;
    ship.nome = "Large";
    ship.comp = 150;
    ship.largura = 30;
    auto type = std::make_shared<CarretelTipo>();
    type->nome = "Reel 9.0m";
    type->diamExt = 9000;
    type->diamInt = 4000;
    type->largura = 4200;
    type->cap = 300000;
    ship.addCarretelTipo(type);
    // i % 3 picks the kind in turn: of the 40, indices 0, 3, … 39 give 14 reels with the 9.0 m
    // type, and the other two kinds get 13 each.
    for (int i = 0; i < 40; ++i) {
        const std::string name = "K" + std::to_string(i);
        std::shared_ptr<Container> c;
        if (i % 3 == 0) {
            auto r = ShipmentFixture::reel(name);
            r->perm.push_back(type);
            r->setCarretelTipo(type);
            c = r;
        } else if (i % 3 == 1) {
            c = ShipmentFixture::basket(name);
        } else {
            c = ShipmentFixture::carousel(name);
        }
        // Two rows of 20 on the ship view: i = 25 lands at vx 200, vy 420.
        c->vx = 40 * (i % 20);
        c->vy = 20 + 400 * (i / 20);
        ship.addContainer(c);
    }
    Carregamento s(ship);
    s.nome = "Large";
    const Estrutura fl = ShipmentFixture::structure("6in-FL", 250, 1800, 120, 80);
    // 40 × 10 sections of 300 m, 120 km in all; names repeat "0" to "9" in every container.
    for (int i = 0; i < 40; ++i)
        for (int k = 0; k < 10; ++k)
            ShipmentFixture::addSection(s, i, fl, 300, k % 4, 0, std::to_string(k));
    ShipmentFixture::save(s, path);
    return path;
}

void BM_ReelCalculationOnly(benchmark::State& state)
{
    auto s = reelShipment(50);
    Container* reel = s->navio.containerAt(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(spoolmar::containerFigures(*reel).pctVol);
    }
}
BENCHMARK(BM_ReelCalculationOnly);

void BM_ReelCalculationAndDrawing(benchmark::State& state)
{
    auto s = reelShipment(50);
    Container* reel = s->navio.containerAt(0);
    // The image is allocated once and filled white on each pass, so every drawing starts on a
    // blank image and allocation stays out of the timing.
    QImage img(1500, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        img.fill(Qt::white);
        // Inputs are taken from the reel and the fill calculated anew on every pass, so their
        // extraction is timed along with the drawing.
        const spoolmar::FillResult fill =
            spoolmar::calculateFill(spoolmar::inputsOf(*reel), spoolmar::sectionInputsOf(*reel));
        drawContainer(*reel, fill, img, 0, 0, 1000, 1500);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_ReelCalculationAndDrawing);

void BM_ReelPageRefresh(benchmark::State& state)
{
    auto s = reelShipment(50);
    Container* reel = s->navio.containerAt(0);
    // The page paints a result computed as the document computes it on each change.
    auto figures = std::make_shared<spoolmar::ContainerFigures>();
    ContainerTab tab(
        0, reel,
        [reel, figures]() -> const spoolmar::ContainerFigures& {
            spoolmar::containerFigures(*reel, spoolmar::FillDetail::placements, *figures);
            return *figures;
        },
        nullptr, nullptr);
    tab.show();
    // A drawing panel of 1500 x 1000 pixels, as on a large screen.
    tab.resize(1500 + 532, 1000 + 57);
    for (const auto& t : reel->tramos())
        tab.addTramo(t.get(), false);
    // Pending events are handled before the loop, so the first layout and paint are not counted in
    // the timed refreshes.
    QApplication::processEvents();
    for (auto _ : state) {
        tab.atualiza();
        benchmark::DoNotOptimize(figures->pctVol);
    }
}
BENCHMARK(BM_ReelPageRefresh);

void BM_WindowRefresh40Containers(benchmark::State& state)
{
    // The temporary directory and the file written into it are removed when the function returns,
    // on the skip path too.
    QTemporaryDir dir;
    const QString path = writeLargeShipment(dir.filePath("large.vdf"));
    const OpenedShipmentWindow opened = openShipmentWindow(path);
    if (!opened.window) {
        // Returning before the loop keeps a failed open from running any timed iteration.
        state.SkipWithError(opened.read.detail.c_str());
        return;
    }
    TfrmCarregamento& w = *opened.window;
    w.resize(1400, 900);
    w.show();
    QApplication::processEvents();
    // The window is opened and shown once; only the refresh is timed.
    for (auto _ : state)
        w.refresh();
}
BENCHMARK(BM_WindowRefresh40Containers)->Unit(benchmark::kMillisecond);

void BM_WindowOpen40Containers(benchmark::State& state)
{
    QTemporaryDir dir;
    // The file is written once, outside the loop, so each iteration times only reading it and
    // building the window.
    const QString path = writeLargeShipment(dir.filePath("large.vdf"));
    for (auto _ : state) {
        const OpenedShipmentWindow opened = openShipmentWindow(path);
        if (!opened.window) {
            state.SkipWithError(opened.read.detail.c_str());
            return;
        }
        benchmark::DoNotOptimize(opened.window->numContainerViews());
    }
}
BENCHMARK(BM_WindowOpen40Containers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return spoolmar::bench::runWithQt<QApplication>(argc, argv);
}
