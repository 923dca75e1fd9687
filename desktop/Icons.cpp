#include "desktop/Icons.h"

#include <array>
#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace Icons {
namespace {

// Colours of the accessory families, so a planner tells endings, fittings and
// stiffeners apart at a glance even at 11 pixels.
const QColor kEndingColor(0xD3, 0x6B, 0x00);
const QColor kFittingColor(0x2E, 0x5E, 0x9E);
const QColor kStiffenerColor(0x2E, 0x8B, 0x45);
const QColor kPipe(Qt::black);
const QColor kOutline(0x20, 0x20, 0x20);

QPixmap blank(QSize size, QColor fill = Qt::transparent)
{
    QPixmap p(size);
    p.fill(fill);
    return p;
}

// ---- card buttons -------------------------------------------------------

QPixmap drawCardIcon(int index)
{
    QPixmap p = blank(QSize(15, 15));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // A light rounded face so the buttons read as buttons on the dark title bar.
    g.setPen(QPen(QColor(0x40, 0x30, 0x20), 1));
    g.setBrush(QColor(0xEE, 0xEE, 0xE8));
    g.drawRoundedRect(QRectF(0.5, 0.5, 14, 14), 3, 3);
    QPen ink(QColor(0x2C, 0x48, 0x6B), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    g.setPen(ink);
    g.setBrush(Qt::NoBrush);
    if (index == CardExpand) {
        g.drawPolyline(QPolygonF({QPointF(4, 6), QPointF(7.5, 9.5), QPointF(11, 6)}));
    } else if (index == CardCollapse) {
        g.drawPolyline(QPolygonF({QPointF(4, 9), QPointF(7.5, 5.5), QPointF(11, 9)}));
    } else {
        // Gear: eight teeth round a ring.
        g.setPen(Qt::NoPen);
        g.setBrush(ink.color());
        const QPointF c(7.5, 7.5);
        QPainterPath gear;
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            QPainterPath tooth;
            tooth.addRect(QRectF(-1.1, -5.6, 2.2, 3));
            QTransform t;
            t.translate(c.x(), c.y());
            t.rotateRadians(a);
            gear.addPath(t.map(tooth));
        }
        gear.addEllipse(c, 3.9, 3.9);
        g.drawPath(gear.simplified());
        g.setBrush(QColor(0xEE, 0xEE, 0xE8));
        g.drawEllipse(c, 1.6, 1.6);
    }
    return p;
}

// ---- container kinds ----------------------------------------------------

void drawReel(QPainter& g, double s)
{
    // A drum seen along its axis: flange rim, wound pipe, hub with spokes.
    const QPointF c(s / 2, s / 2);
    g.setPen(QPen(kOutline, s / 25));
    g.setBrush(QColor(0x9A, 0xA4, 0xAE));
    g.drawEllipse(c, s * 0.46, s * 0.46);
    g.setBrush(QColor(0xD3, 0x6B, 0x00));
    g.drawEllipse(c, s * 0.34, s * 0.34);
    g.setPen(QPen(QColor(0x80, 0x40, 0x00), s / 40));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(c, s * 0.27, s * 0.27);
    g.setPen(QPen(kOutline, s / 25));
    g.setBrush(QColor(0xE8, 0xE8, 0xE8));
    g.drawEllipse(c, s * 0.17, s * 0.17);
    for (int i = 0; i < 3; ++i) {
        const double a = i * 2 * M_PI / 3 + M_PI / 2;
        g.drawLine(c, c + QPointF(std::cos(a), -std::sin(a)) * s * 0.17);
    }
    g.setBrush(kOutline);
    g.drawEllipse(c, s * 0.04, s * 0.04);
}

void drawBasket(QPainter& g, double s)
{
    // A round bin seen from the side: open top rim, straight wall, pipe coiled inside.
    g.setPen(QPen(kOutline, s / 25));
    const QRectF body(s * 0.08, s * 0.30, s * 0.84, s * 0.56);
    g.setBrush(QColor(0x9A, 0xA4, 0xAE));
    g.drawRect(body);
    g.setBrush(QColor(0xD3, 0x6B, 0x00));
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 4; ++i)
            g.drawEllipse(QRectF(s * (0.16 + i * 0.18), s * (0.64 - row * 0.14), s * 0.14, s * 0.14));
    g.setBrush(QColor(0x6E, 0x78, 0x82));
    g.drawEllipse(QRectF(s * 0.08, s * 0.20, s * 0.84, s * 0.2));
    g.setBrush(QColor(0x30, 0x30, 0x30));
    g.drawEllipse(QRectF(s * 0.40, s * 0.25, s * 0.2, s * 0.09));
    g.setBrush(kOutline);
    g.drawRect(QRectF(s * 0.04, s * 0.86, s * 0.92, s * 0.06));
}

void drawCarousel(QPainter& g, double s)
{
    // A turntable seen from above: concentric coils about a core, tangent lead-in.
    const QPointF c(s / 2, s / 2);
    g.setPen(QPen(kOutline, s / 25));
    g.setBrush(QColor(0x9A, 0xA4, 0xAE));
    g.drawEllipse(c, s * 0.46, s * 0.46);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(QColor(0xD3, 0x6B, 0x00), s / 14));
    for (double r : {0.38, 0.30, 0.22})
        g.drawEllipse(c, s * r, s * r);
    g.setPen(QPen(kOutline, s / 25));
    g.setBrush(QColor(0xE8, 0xE8, 0xE8));
    g.drawEllipse(c, s * 0.12, s * 0.12);
    g.setPen(QPen(QColor(0xD3, 0x6B, 0x00), s / 14, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(s * 0.5 + s * 0.38, s * 0.5), QPointF(s * 0.98, s * 0.08));
}

QPixmap drawKind(int tipo, int size, QColor background)
{
    QPixmap p = blank(QSize(size, size), background);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (tipo == 0)
        drawReel(g, size);
    else if (tipo == 1)
        drawBasket(g, size);
    else
        drawCarousel(g, size);
    return p;
}

QPixmap drawShip(int size)
{
    QPixmap p = blank(QSize(size, size));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QPolygonF hull({QPointF(s * 0.05, s * 0.55), QPointF(s * 0.95, s * 0.55), QPointF(s * 0.8, s * 0.85),
                    QPointF(s * 0.15, s * 0.85)});
    g.setPen(QPen(kOutline, 1));
    g.setBrush(QColor(0x2C, 0x48, 0x6B));
    g.drawPolygon(hull);
    g.setBrush(QColor(0xE8, 0xE8, 0xE8));
    g.drawRect(QRectF(s * 0.55, s * 0.3, s * 0.25, s * 0.25));
    g.setBrush(QColor(0xD3, 0x6B, 0x00));
    g.drawEllipse(QRectF(s * 0.15, s * 0.3, s * 0.25, s * 0.25));
    return p;
}

QPixmap drawSection(int size)
{
    QPixmap p = blank(QSize(size, size));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(kOutline, 1));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(1.5, size * 0.25, size - 3, size * 0.5));
    g.setBrush(kPipe);
    g.drawRect(QRectF(3, size * 0.47, size - 6, size * 0.08));
    return p;
}

QPixmap drawWell(int size)
{
    QPixmap p = blank(QSize(size, size));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    g.setPen(QPen(kOutline, 1));
    g.setBrush(QColor(0x2E, 0x8B, 0x45));
    g.drawPolygon(QPolygonF({QPointF(s * 0.5, s * 0.1), QPointF(s * 0.8, s * 0.9), QPointF(s * 0.2, s * 0.9)}));
    g.drawLine(QPointF(s * 0.5, s * 0.1), QPointF(s * 0.5, s * 0.9));
    return p;
}

// ---- accessories --------------------------------------------------------
//
// Every accessory is drawn with the pipe coming in from the left and the
// section's end to the right; icons of the bottom end (slots 0 to 2) are
// mirrored so that their outer side faces the bottom end of the pipe bar. The
// icons stand on the pipe bar and hide it, so each draws its own piece of pipe.

struct Box {
    double w, h, cy, pipe;  // size, centre line and pipe thickness
    double X(double f) const { return w * f; }
    double Y(double f) const { return cy + h * f; }  // f in -0.5 .. 0.5
};

void pipe(QPainter& g, const Box& b, double from, double to)
{
    g.fillRect(QRectF(b.X(from), b.cy - b.pipe / 2, b.X(to) - b.X(from), b.pipe), kPipe);
}

void eye(QPainter& g, const Box& b, double cx, double r, const QColor& c, bool large)
{
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(c.darker(130), large ? 2.5 : 1.2));
    g.drawEllipse(QPointF(b.X(cx), b.cy), r, r);
}

void handlingHead(QPainter& g, const Box& b, bool large)
{
    pipe(g, b, 0, 0.3);
    g.setPen(QPen(kOutline, large ? 1.2 : 0.6));
    g.setBrush(kEndingColor);
    g.drawRoundedRect(QRectF(b.X(0.22), b.Y(-0.33), b.X(0.38), b.h * 0.66), b.w * 0.08, b.w * 0.08);
    eye(g, b, 0.8, large ? 4.5 : 1.6, kEndingColor, large);
}

void pullInHead(QPainter& g, const Box& b, bool large)
{
    pipe(g, b, 0, 0.25);
    g.setPen(QPen(kOutline, large ? 1.2 : 0.6));
    g.setBrush(kEndingColor);
    g.drawPolygon(QPolygonF({QPointF(b.X(0.2), b.Y(-0.36)), QPointF(b.X(0.7), b.Y(-0.08)),
                             QPointF(b.X(0.7), b.Y(0.08)), QPointF(b.X(0.2), b.Y(0.36))}));
    eye(g, b, 0.84, large ? 3.8 : 1.3, kEndingColor, large);
}

void umbilicalHandling(QPainter& g, const Box& b, bool large)
{
    // A woven grip sleeve over the end with a hook.
    pipe(g, b, 0, 0.2);
    g.setPen(QPen(kOutline, large ? 1.2 : 0.6));
    g.setBrush(kEndingColor.lighter(130));
    const QRectF sock(b.X(0.15), b.Y(-0.24), b.X(0.5), b.h * 0.48);
    g.drawRect(sock);
    g.setPen(QPen(kEndingColor.darker(160), large ? 1.2 : 0.8));
    const int n = large ? 4 : 2;
    for (int i = 0; i < n; ++i) {
        const double x0 = sock.left() + sock.width() * i / n;
        const double x1 = sock.left() + sock.width() * (i + 1) / n;
        g.drawLine(QPointF(x0, sock.top()), QPointF(x1, sock.bottom()));
        g.drawLine(QPointF(x0, sock.bottom()), QPointF(x1, sock.top()));
    }
    QPainterPath hook;
    hook.moveTo(b.X(0.65), b.cy);
    hook.lineTo(b.X(0.82), b.cy);
    hook.arcTo(QRectF(b.X(0.70), b.cy, b.X(0.26), b.h * 0.3), 90, -240);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(kOutline, large ? 2.2 : 1.0));
    g.drawPath(hook);
}

void endFitting(QPainter& g, const Box& b, bool large)
{
    pipe(g, b, 0, 0.2);
    pipe(g, b, 0.85, 1.0);
    g.setPen(QPen(kOutline, large ? 1.2 : 0.6));
    g.setBrush(kFittingColor);
    g.drawPolygon(QPolygonF({QPointF(b.X(0.18), b.Y(-0.16)), QPointF(b.X(0.3), b.Y(-0.26)),
                             QPointF(b.X(0.74), b.Y(-0.26)), QPointF(b.X(0.74), b.Y(0.26)),
                             QPointF(b.X(0.3), b.Y(0.26)), QPointF(b.X(0.18), b.Y(0.16))}));
    g.setBrush(kFittingColor.lighter(140));
    g.drawRect(QRectF(b.X(0.74), b.Y(-0.48), b.X(0.16), b.h * 0.96));
    if (large) {
        g.setBrush(Qt::white);
        for (double f : {-0.34, 0.34})
            g.drawEllipse(QPointF(b.X(0.82), b.Y(f)), 1.6, 1.6);
    }
}

void gLock(QPainter& g, const Box& b, bool large)
{
    // Two hubs held by a clamp ring: the clamp is the taller tapered band.
    pipe(g, b, 0, 0.12);
    pipe(g, b, 0.88, 1.0);
    g.setPen(QPen(kOutline, large ? 1.2 : 0.6));
    g.setBrush(kFittingColor);
    g.drawRect(QRectF(b.X(0.1), b.Y(-0.2), b.X(0.3), b.h * 0.4));
    g.drawRect(QRectF(b.X(0.6), b.Y(-0.2), b.X(0.3), b.h * 0.4));
    g.setBrush(QColor(0xB0, 0x30, 0x30));
    g.drawPolygon(QPolygonF({QPointF(b.X(0.34), b.Y(-0.48)), QPointF(b.X(0.66), b.Y(-0.48)),
                             QPointF(b.X(0.72), b.Y(-0.2)), QPointF(b.X(0.72), b.Y(0.2)),
                             QPointF(b.X(0.66), b.Y(0.48)), QPointF(b.X(0.34), b.Y(0.48)),
                             QPointF(b.X(0.28), b.Y(0.2)), QPointF(b.X(0.28), b.Y(-0.2))}));
    if (large) {
        g.setPen(QPen(Qt::white, 1.5));
        g.drawLine(QPointF(b.X(0.5), b.Y(-0.44)), QPointF(b.X(0.5), b.Y(0.44)));
    }
}

void armourPot(QPainter& g, const Box& b, bool large)
{
    // The bulging can in which the armour wires are anchored.
    pipe(g, b, 0, 0.15);
    pipe(g, b, 0.85, 1.0);
    g.setPen(QPen(kOutline, large ? 1.2 : 0.6));
    g.setBrush(kFittingColor.darker(120));
    QPainterPath pot;
    pot.moveTo(b.X(0.12), b.Y(-0.14));
    pot.cubicTo(b.X(0.3), b.Y(-0.5), b.X(0.7), b.Y(-0.5), b.X(0.88), b.Y(-0.22));
    pot.lineTo(b.X(0.88), b.Y(0.22));
    pot.cubicTo(b.X(0.7), b.Y(0.5), b.X(0.3), b.Y(0.5), b.X(0.12), b.Y(0.14));
    pot.closeSubpath();
    g.drawPath(pot);
    if (large) {
        g.setPen(QPen(Qt::white, 1.2));
        g.drawLine(QPointF(b.X(0.3), b.Y(-0.25)), QPointF(b.X(0.7), b.Y(-0.25)));
    }
}

void bendRestrictor(QPainter& g, const Box& b, bool large)
{
    // Interlocking vertebrae along the pipe.
    pipe(g, b, 0, 1);
    g.setPen(QPen(kOutline, large ? 1.2 : 0.5));
    g.setBrush(kStiffenerColor);
    const int n = large ? 5 : 3;
    const double seg = 0.9 / n;
    for (int i = 0; i < n; ++i) {
        const double x = 0.05 + i * seg;
        g.drawRoundedRect(QRectF(b.X(x), b.Y(-0.34), b.X(seg * 0.78), b.h * 0.68), large ? 2 : 0.5,
                          large ? 2 : 0.5);
    }
}

void bendStiffener(QPainter& g, const Box& b, bool large)
{
    // A cone thick at the fitting (outer side), tapering along the pipe.
    pipe(g, b, 0, 1);
    g.setPen(QPen(kOutline, large ? 1.2 : 0.6));
    g.setBrush(kStiffenerColor.lighter(120));
    g.drawPolygon(QPolygonF({QPointF(b.X(0.02), b.Y(-0.12)), QPointF(b.X(0.86), b.Y(-0.42)),
                             QPointF(b.X(0.98), b.Y(-0.42)), QPointF(b.X(0.98), b.Y(0.42)),
                             QPointF(b.X(0.86), b.Y(0.42)), QPointF(b.X(0.02), b.Y(0.12))}));
}

void iTube(QPainter& g, const Box& b, bool large)
{
    // The pipe inside a steel tube that flares into a bell mouth on the inner side.
    pipe(g, b, 0, 1);
    const double wall = large ? 4 : 1.5;
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x60, 0x68, 0x70));
    for (int side : {-1, 1}) {
        QPolygonF p({QPointF(b.X(0.02), b.cy + side * b.h * 0.46),
                     QPointF(b.X(0.25), b.cy + side * b.h * 0.3),
                     QPointF(b.X(1.0), b.cy + side * b.h * 0.3),
                     QPointF(b.X(1.0), b.cy + side * (b.h * 0.3 - wall)),
                     QPointF(b.X(0.25), b.cy + side * (b.h * 0.3 - wall)),
                     QPointF(b.X(0.02), b.cy + side * (b.h * 0.46 - wall))});
        g.drawPolygon(p);
    }
}

using Painter = void (*)(QPainter&, const Box&, bool);
const std::array<Painter, 3> kEndings = {handlingHead, pullInHead, umbilicalHandling};
const std::array<Painter, 3> kFittings = {endFitting, gLock, armourPot};
const std::array<Painter, 3> kStiffeners = {bendRestrictor, bendStiffener, iTube};

QPixmap drawAccessory(int index, bool large)
{
    const int slot = index / 3;
    const int v = index % 3;
    const QSize size = accessorySlotSize(slot, large);
    QPixmap p = blank(size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (slot < 3) {
        // Bottom end: mirror so the outer side faces left.
        g.translate(size.width(), 0);
        g.scale(-1, 1);
    }
    const Box b{double(size.width()), double(size.height()), size.height() / 2.0, large ? 5.0 : 3.0};
    const std::array<Painter, 3>& family =
        (slot == 0 || slot == 5) ? kEndings : (slot == 1 || slot == 4) ? kFittings : kStiffeners;
    family[static_cast<size_t>(v)](g, b, large);
    return p;
}

}  // namespace

QPixmap cardIcon(int index)
{
    // Kept for the whole run: pixmaps must not outlive the application object's teardown.
    static auto* cache = new std::array<QPixmap, CardIconCount>;
    if (index < 0 || index >= CardIconCount)
        return {};
    QPixmap& p = (*cache)[static_cast<size_t>(index)];
    if (p.isNull())
        p = drawCardIcon(index);
    return p;
}

QPixmap kindIcon(int tipo, int size)
{
    if (tipo < 0 || tipo > 2 || size <= 0)
        return {};
    return drawKind(tipo, size, Qt::transparent);
}

QIcon tabIcon(int index)
{
    static auto* cache = new std::array<QIcon, TabIconCount>;
    if (index < 0 || index >= TabIconCount)
        return {};
    QIcon& icon = (*cache)[static_cast<size_t>(index)];
    if (icon.isNull()) {
        for (int size : {16, 32}) {
            QPixmap p;
            switch (index) {
            case TabShip: p = drawShip(size); break;
            case TabSection: p = drawSection(size); break;
            case TabWell: p = drawWell(size); break;
            default: p = drawKind(index - TabKindBase, size, Qt::transparent); break;
            }
            icon.addPixmap(p);
        }
    }
    return icon;
}

QSize accessorySlotSize(int slot, bool large)
{
    const bool ending = slot == 0 || slot == 5;
    if (large)
        return QSize(ending ? 27 : 57, 33);
    return QSize(ending ? 9 : 19, 11);
}

QPixmap accessoryIcon(int index, bool large)
{
    static auto* cache = new std::array<std::array<QPixmap, kAccessoryIcons>, 2>;
    if (index < 0 || index >= kAccessoryIcons)
        return {};
    QPixmap& p = (*cache)[large ? 1 : 0][static_cast<size_t>(index)];
    if (p.isNull())
        p = drawAccessory(index, large);
    return p;
}

}  // namespace Icons
