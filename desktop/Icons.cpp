/*
 * Draws the program's pictures with QPainter into pixmaps filled transparent, with sizes scaled
 * from the requested side s. Card, tab and accessory pictures are drawn on first request into heap
 * arrays that are never freed. Kind icons are drawn again on every call. Accessory pictures are
 * handed to AccessoryPictogram through a QtCanvas on a grid 16 times finer than the pixels.
 */
#include "desktop/Icons.h"

#include <array>
#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "core/draw/AccessoryPictogram.h"
#include "qtadapter/QtCanvas.h"

namespace spoolmar::icons {
namespace {

const QColor kPipe(Qt::black);
const QColor kOutline(0x20, 0x20, 0x20);

// A new QPixmap's contents are undefined, so it is filled before anything is drawn on it.
QPixmap blank(QSize size, QColor fill = Qt::transparent)
{
    QPixmap p(size);
    p.fill(fill);
    return p;
}

// ---- card buttons -------------------------------------------------------

QPixmap drawCardIcon(int index)
{
    // The face rectangle starts at 0.5, so its 1-pixel pen falls on pixel centres and stays sharp
    // inside the 15 x 15 pixmap.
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
    // CardExpand is a chevron pointing down and CardCollapse one pointing up; any other index,
    // which cardIcon limits to CardSettings, draws the gear.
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
            // Eight teeth 45 degrees apart. Each tooth reaches from 2.6 to 5.6 from the centre, so
            // it overlaps the ring of radius 3.9 and joins it when the path is simplified.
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
        // The hole is painted in the face colour rather than cut out of the path.
        g.drawEllipse(c, 1.6, 1.6);
    }
    return p;
}

// ---- container kinds ----------------------------------------------------

void drawReel(QPainter& g, double s)
{
    // A drum seen along its axis: flange rim, wound pipe, hub with spokes.
    const QPointF c(s / 2, s / 2);
    // The pen width scales with the size: at the default 25 pixels, s / 25 is one pixel.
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
    // Spokes at 90, 210 and 330 degrees; sin is negated because y grows downward, so the first
    // spoke points straight up.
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
    // Three rows of four coils, each 0.14 s across. Columns start at 0.16, 0.34, 0.52 and 0.70 of
    // s, so the last one ends at 0.84, inside the wall that runs to 0.92. Rows are drawn from the
    // bottom, at 0.64, 0.50 and 0.36.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 4; ++i)
            g.drawEllipse(QRectF(s * (0.16 + i * 0.18), s * (0.64 - row * 0.14), s * 0.14, s * 0.14));
    g.setBrush(QColor(0x6E, 0x78, 0x82));
    // Drawn after the coils, so the rim ellipse covers the coil tops; the dark ellipse is the
    // opening and the bar is the base.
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
    // The lead-in starts at the outer coil's right-hand point (0.88 s, 0.5 s) and runs to near the
    // top-right corner.
    g.drawLine(QPointF(s * 0.5 + s * 0.38, s * 0.5), QPointF(s * 0.98, s * 0.08));
}

// 0 draws a reel, 1 a basket, and any other value a carousel; kindIcon and tabIcon check the range
// before calling.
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

QPixmap drawAccessory(int index, bool large)
{
    // One drawing for the window and the printed report: the pictogram's shapes,
    // laid out on a grid finer than the pixels and smoothed.
    constexpr int kFine = 16;
    // For example, index 7 is slot 7 / 3 = 2 (bottom stiffener) with value 7 % 3 + 1 = 2, matching
    // v + 3k - 1 = 2 + 6 - 1.
    const int slot = index / 3;
    const QSize size = accessorySlotSize(slot, large);
    QPixmap p = blank(size);
    QPainter g(&p);
    QtCanvas canvas(g);
    g.setRenderHint(QPainter::Antialiasing);
    // Scaling by 1/16 lets the pictogram lay out at 16 times the pixel size; for example, the
    // large 57 x 33 slot is drawn as 912 x 528.
    g.scale(1.0 / kFine, 1.0 / kFine);
    spoolmar::AccessoryPictogram::draw(canvas, spoolmar::AccessoryPictogram::forPosition(slot, index % 3 + 1), 0, 0,
                                       size.width() * kFine, size.height() * kFine,
                                       spoolmar::AccessoryPictogram::mirroredAt(slot), large);
    return p;
}

}  // namespace

QPixmap cardIcon(int index)
{
    // Kept for the whole run: pixmaps must not outlive the application object's teardown.
    static auto* cache = new std::array<QPixmap, CardIconCount>;
    if (index < 0 || index >= CardIconCount)
        return {};
    // A null pixmap marks an entry not yet drawn; an out-of-range index returns an empty pixmap
    // before the cache is touched.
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
        // Two sizes are added so QIcon can pick the nearer one for where the icon is shown.
        for (int size : {16, 32}) {
            QPixmap p;
            switch (index) {
            case TabShip: p = drawShip(size); break;
            case TabSection: p = drawSection(size); break;
            case TabWell: p = drawWell(size); break;
            // Tab indices 3 to 5 become container kinds 0 to 2.
            default: p = drawKind(index - TabKindBase, size, Qt::transparent); break;
            }
            icon.addPixmap(p);
        }
    }
    return icon;
}

QSize accessorySlotSize(int slot, bool large)
{
    // Slots 0 and 5, the endings, are narrower than the other four: 9 or 27 pixels wide instead of
    // 19 or 57.
    const bool ending = slot == 0 || slot == 5;
    if (large)
        return QSize(ending ? 27 : 57, 33);
    return QSize(ending ? 9 : 19, 11);
}

QPixmap accessoryIcon(int index, bool large)
{
    // Index 0 holds the small set and index 1 the large set, so both sizes of one accessory can be
    // cached at the same time.
    static auto* cache = new std::array<std::array<QPixmap, kAccessoryIcons>, 2>;
    if (index < 0 || index >= kAccessoryIcons)
        return {};
    QPixmap& p = (*cache)[large ? 1 : 0][static_cast<size_t>(index)];
    if (p.isNull())
        p = drawAccessory(index, large);
    return p;
}

}  // namespace spoolmar::icons
