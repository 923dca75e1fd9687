// The ship editor's View page while a marker is dragged on a 40-container ship: each
// step moves the marker (with its line and label), sets the container's position and
// repaints the page, against painting the same outline and markers straight onto an
// image through the canvas.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "core/formats/ShapeFile.h"
#include "core/ship/Navio.h"
#include "qtadapter/QtCanvas.h"
#include "ship_editor/document/ShipDocument.h"
#include "ship_editor/views/ShipView.h"
#include "support/LargeShipment.h"
#include "support/QtBenchMain.h"

using namespace spoolmar::hullform;

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 700;

// The benchmarks' 40 containers (two reels, a carousel and a basket in turn) over the
// demo outline.
void largeShip(Navio& ship)
{
    spoolmar::loadShape(ship, SPOOLMAR_EXAMPLES "/demo-vessel.shape");
    spoolmar::bench::addLargeShipContainers(ship);
}

void send(QWidget* w, QEvent::Type type, QPoint pos)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void BM_ViewPageDuringDrag(benchmark::State& state)
{
    ShipDocument doc;
    doc.newShip("Large");
    doc.change("fill", [](Navio& s) { largeShip(s); });
    ShipView view(doc);
    view.resize(kWidth, kHeight);
    view.RedrawView();
    view.PlaceMarkers();
    view.show();
    ShipMarker* m = view.marker(20);
    send(m, QEvent::MouseButtonPress, QPoint(2, 2));
    int step = 0;
    for (auto _ : state) {
        const int dx = (step++ % 2 == 0) ? 1 : -1;
        send(m, QEvent::MouseMove, QPoint(2 + dx, 2));
        // The whole page rendered: background, and every marker, label and line widget.
        QPixmap page = view.grab();
        benchmark::DoNotOptimize(page.cacheKey());
    }
    send(m, QEvent::MouseButtonRelease, QPoint(2, 2));
}
BENCHMARK(BM_ViewPageDuringDrag)->Unit(benchmark::kMicrosecond);

void BM_OutlineAndMarkersOnImage(benchmark::State& state)
{
    Navio ship;
    ship.nome = "Large";
    largeShip(ship);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    ViewFrame f{kWidth, kHeight, outlineScale(ship, kHeight, 1.0)};
    for (auto _ : state) {
        QPainter p(&image);
        QtCanvas canvas(p);
        drawBackground(canvas, ship, f, true);
        for (const auto& c : ship.containers) {
            const MarkerRect r = markerRect(*c, f);
            p.save();
            p.translate(r.left, r.top);
            drawMarker(canvas, *c, r, f.scale);
            p.restore();
            canvas.font.color = markerColor(*c);
            canvas.brush = Brush{0xFFFFFF, BrushStyle::bsSolid};
            const LabelPlace lp = placeLabel(*c, r, f, canvas.TextWidth(c->nome), canvas.TextHeight(c->nome));
            canvas.TextOut(lp.labelLeft, lp.labelTop, c->nome);
            canvas.brush.color = markerColor(*c);
            canvas.FillRect(lp.line.left, lp.line.top, lp.line.left + lp.line.width, lp.line.top + 1);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_OutlineAndMarkersOnImage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return spoolmar::bench::runWithQt<QApplication>(argc, argv);
}
