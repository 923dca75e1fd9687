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

#include "core/containers/Carretel.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "qtadapter/QtCanvas.h"
#include "ship_editor/document/ShipDocument.h"
#include "ship_editor/views/ShipView.h"

using namespace spoolmar::hullform;

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 700;

// 40 containers (reels, baskets and carousels in turn) over the demo outline.
void largeShip(Navio& ship)
{
    ship.loadShape(SPOOLMAR_EXAMPLES "/demo-vessel.shape");
    auto type = std::make_shared<CarretelTipo>();
    type->nome = "Reel 9.0m";
    type->diamExt = 9000;
    type->diamInt = 4000;
    type->largura = 4200;
    ship.addCarretelTipo(type);
    for (int i = 0; i < 40; ++i) {
        std::shared_ptr<Container> c;
        if (i % 3 == 0) {
            auto r = std::make_shared<Carretel>();
            r->perm.push_back(type);
            r->setCarretelTipo(type);
            c = r;
        } else if (i % 3 == 1) {
            c = std::make_shared<Cesta>();
            c->diamExt = 7000;
        } else {
            c = std::make_shared<Carrossel>();
            c->diamExt = 10000;
        }
        c->nome = "K" + std::to_string(i);
        c->x = (i % 2 == 0 ? -6.0 : 6.0);
        c->y = -60.0 + 3.0 * i;
        ship.addContainer(c);
    }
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
    doc.change(QStringLiteral("fill"), [](Navio& s) { largeShip(s); });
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
