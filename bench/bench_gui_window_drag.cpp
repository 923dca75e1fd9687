// Dragging a section between two containers of 50 sections each in a shipment
// window, from the drop to the last repaint, side by side with one refresh of a
// container page. A move refreshes two pages, two cards and the header and
// nothing more, so it should cost a few page refreshes at most; the counter
// "per_page_refresh" gives the ratio measured in the same run.
#include <chrono>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>

#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/shipment/SectionEditing.h"
#include "shipment_editor/shipment/ShipmentWindowOpening.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"
#include "shipment_editor/views/ContainerPages.h"
#include "shipment_editor/views/ContainerTab.h"
#include "shipment_editor/views/ContainerView.h"
#include "shipment_editor/views/ViewParts.h"
#include "support/QtBenchMain.h"
#include "tests/gui/helpers/ShipmentFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// The fixture shipment with 50 sections of 60 m on its reel and 50 on its basket.
QString writeTwoFullContainers(const QString& path)
{
    auto s = ShipmentFixture::shipment();
    const Estrutura fl = ShipmentFixture::structure("4in-FL", 180, 1500, 60, 40);
    for (int c = 0; c < 2; ++c)
        for (int i = s->navio.containerAt(c)->numTramos(); i < 50; ++i)
            ShipmentFixture::addSection(*s, c, fl, 60, i % 4, i % 2, std::to_string(100 + i));
    ShipmentFixture::save(*s, path);
    return path;
}

void drop(TfrmCarregamento& w, int from, int to)
{
    const auto ids = w.document().sectionsOf(from);
    QMimeData* data = w.editing().dragData(ids.front());
    QWidget* area = w.containerView(to)->sectionList()->area();
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    QDropEvent e(QPointF(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &e);
    delete data;
}

// page: which page is in front; 0 is the ship view with the cards, where sections
// are dragged between containers.
void dragBetweenContainers(benchmark::State& state, int page)
{
    QTemporaryDir dir;
    const OpenedShipmentWindow opened = openShipmentWindow(writeTwoFullContainers(dir.filePath("two.vdf")));
    if (!opened.window) {
        state.SkipWithError(opened.read.detail.c_str());
        return;
    }
    TfrmCarregamento& w = *opened.window;
    w.resize(1400, 900);
    w.show();
    w.pages()->setCurrentIndex(page);
    QApplication::processEvents();

    // One page refresh of the reel's page, in front, drawn and painted.
    w.pages()->setCurrentIndex(1);
    QApplication::processEvents();
    const int refreshes = 20;
    const auto r0 = Clock::now();
    for (int i = 0; i < refreshes; ++i) {
        w.containerTab(0)->atualiza();
        QApplication::processEvents();
    }
    const double refresh = std::chrono::duration<double>(Clock::now() - r0).count() / refreshes;
    w.pages()->setCurrentIndex(page);
    QApplication::processEvents();

    int direction = 0;
    double moves = 0;
    const auto m0 = Clock::now();
    for (auto _ : state) {
        drop(w, direction, 1 - direction);
        QApplication::processEvents();
        direction = 1 - direction;
        ++moves;
    }
    const double move = std::chrono::duration<double>(Clock::now() - m0).count() / std::max(moves, 1.0);
    state.counters["page_refresh_ms"] = refresh * 1000;
    state.counters["move_ms"] = move * 1000;
    state.counters["per_page_refresh"] = move / refresh;
}

void BM_DragOnShipView(benchmark::State& state) { dragBetweenContainers(state, 0); }
BENCHMARK(BM_DragOnShipView)->Unit(benchmark::kMillisecond);

// The reel's own page in front: the move draws it again.
void BM_DragWithReelPageInFront(benchmark::State& state) { dragBetweenContainers(state, 1); }
BENCHMARK(BM_DragWithReelPageInFront)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return spoolmar::bench::runWithQt<QApplication>(argc, argv);
}
