/*
 * Draws the toolbar icons with QPainter on a 32-unit grid and renders each one at six pixel sizes
 * into a single QIcon. Small helpers draw the shared parts: a sheet with a folded corner, a table
 * row, a plus or minus badge and a curved arrow, all with a common pen and palette. Icons for
 * standard actions come first from the desktop icon theme, with the drawing as fallback. The
 * domain icons (wells, vessels, structures, program, duplicate and edit row) are always the
 * drawing. Each public function builds a new icon on every call.
 */
#include "desktop/ToolbarIcons.h"

#include <functional>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The palette shared by all the icons; changing a colour here recolours every icon that uses it.
const QColor kInk(0x2b, 0x3a, 0x4a);
const QColor kPaper(0xfb, 0xfc, 0xfd);
const QColor kBlue(0x2f, 0x7d, 0xc9);
const QColor kAmber(0xe8, 0xa3, 0x2e);
const QColor kGreen(0x3a, 0xa0, 0x5a);
const QColor kSea(0x5f, 0xa8, 0xd3);
const QColor kGrey(0xb8, 0xc2, 0xcc);

using Painter = std::function<void(QPainter&)>;

// Every picture is drawn on a 32 x 32 grid and rendered at the usual toolbar sizes.
QIcon render(const Painter& draw)
{
    QIcon icon;
    // QIcon chooses among these pixmaps by the size it is asked for, so each size gets its own
    // rendering rather than a scaled bitmap.
    for (int size : {16, 20, 24, 32, 48, 64}) {
        QPixmap pm(size, size);
        // A new QPixmap's contents are undefined, so it is cleared to transparent before drawing.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // The scale maps the 32-unit grid onto the pixmap. At 16 pixels the factor is 0.5, so a
        // default 1.8 ink pen becomes 0.9 pixels.
        p.scale(size / 32.0, size / 32.0);
        draw(p);
        // The painter is ended before the pixmap is added, so the drawing is complete when the
        // icon takes it.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// Standard actions wear the desktop's icon theme, as every other program on it does;
// our own drawing stands in where the desktop has no theme or the theme lacks the icon.
QIcon themed(const char* name, const QIcon& drawn) { return QIcon::fromTheme(QString::fromLatin1(name), drawn); }

// The width is in grid units. Round caps and joins keep thin strokes from looking ragged at small
// sizes.
QPen ink(double width = 1.8)
{
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Draws a page whose top-right corner is cut by fold along both edges, then covers the cut with a
// grey triangle. For the new-file sheet (6, 3, 18, 25) with fold 6, the cut runs from (18, 3) to
// (24, 9).
void sheet(QPainter& p, const QRectF& r, double fold)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(ink());
    p.setBrush(kPaper);
    p.drawPath(path);
    // The ear path is left open. Its fill closes it implicitly, while its stroke draws only the
    // two inner sides; the diagonal is already part of the page outline.
    QPainterPath ear;
    ear.moveTo(r.right() - fold, r.top());
    ear.lineTo(r.right() - fold, r.top() + fold);
    ear.lineTo(r.right(), r.top() + fold);
    p.setBrush(kGrey);
    p.drawPath(ear);
}

// A row of a table: a box with three cells.
void tableRow(QPainter& p, const QRectF& r, const QColor& fill)
{
    p.setPen(ink(1.5));
    p.setBrush(fill);
    p.drawRect(r);
    // The dividers at 38% and 70% of the width make three cells. For a row at x 2 with width 24,
    // they fall at x 11.12 and 18.8.
    for (double f : {0.38, 0.7})
        p.drawLine(QPointF(r.left() + r.width() * f, r.top()), QPointF(r.left() + r.width() * f, r.bottom()));
}

// A disc with a white sign: plus or minus.
void badge(QPainter& p, const QPointF& c, const QColor& colour, bool plus)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // A disc of radius 7 with a bar of ±4, so the sign keeps a 3-unit margin inside the disc.
    p.drawEllipse(c, 7, 7);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-4, 0), c + QPointF(4, 0));
    if (plus)
        p.drawLine(c + QPointF(0, -4), c + QPointF(0, 4));
}

// A curved arrow turning to the left; mirrored for redo.
void turnArrow(QPainter& p, bool mirrored)
{
    if (mirrored) {
        // The painter is already scaled to the grid, so this translation is in grid units.
        // Together the two calls map x to 32 − x and turn the left-turning arrow into a
        // right-turning one.
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    QPainterPath arc;
    // The arc starts at (9, 12), just behind the head's tip at (3, 12), loops to the right and
    // ends low at (15, 27).
    arc.moveTo(9, 12);
    arc.cubicTo(17, 5, 29, 9, 27, 19);
    arc.cubicTo(26, 24, 21, 27, 15, 27);
    p.setPen(QPen(kBlue.darker(110), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    QPainterPath head;
    head.moveTo(3, 12);
    head.lineTo(12, 5);
    head.lineTo(13, 17);
    head.closeSubpath();
    p.setPen(ink(1.2));
    p.setBrush(kBlue);
    p.drawPath(head);
}

} // namespace

namespace ToolbarIcons {

// The page spans x 6 to 24 and y 3 to 28. The green disc of radius 7 at (23, 23) overlaps its
// lower-right corner.
static QIcon novoDrawn()
{
    return render([](QPainter& p) {
        sheet(p, QRectF(6, 3, 18, 25), 6);
        // The plus sits on a green disc at the lower right.
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(23, 23), 7, 7);
        p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(23, 19), QPointF(23, 27));
        p.drawLine(QPointF(19, 23), QPointF(27, 23));
    });
}

static QIcon abrirDrawn()
{
    return render([](QPainter& p) {
        p.setPen(ink());
        // Back of the folder with its tab.
        QPainterPath back;
        back.moveTo(3, 8);
        back.lineTo(11, 8);
        back.lineTo(14, 11);
        back.lineTo(26, 11);
        back.lineTo(26, 26);
        back.lineTo(3, 26);
        back.closeSubpath();
        // The back is a darker shade of the front, and the front is drawn after it and overlaps
        // it, so the folder reads as open.
        p.setBrush(kAmber.darker(115));
        p.drawPath(back);
        // The open front leaning forward.
        QPainterPath front;
        front.moveTo(7, 15);
        front.lineTo(30, 15);
        front.lineTo(26, 26);
        front.lineTo(3, 26);
        front.closeSubpath();
        p.setBrush(kAmber);
        p.drawPath(front);
    });
}

// The body's top-right corner is cut by 4 units. The shutter, its slot and a lined label are drawn
// on top.
static QIcon salvarDrawn()
{
    return render([](QPainter& p) {
        p.setPen(ink());
        QPainterPath body;
        body.moveTo(4, 4);
        body.lineTo(24, 4);
        body.lineTo(28, 8);
        body.lineTo(28, 28);
        body.lineTo(4, 28);
        body.closeSubpath();
        p.setBrush(kBlue);
        p.drawPath(body);
        // Shutter and label.
        p.setBrush(kGrey);
        p.drawRect(QRectF(9, 4, 13, 8));
        p.setBrush(kInk);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(17, 5.5, 3, 5));
        p.setPen(ink(1.4));
        p.setBrush(kPaper);
        p.drawRect(QRectF(8, 16, 16, 12));
        p.drawLine(QPointF(11, 20), QPointF(21, 20));
        p.drawLine(QPointF(11, 24), QPointF(21, 24));
    });
}

static QIcon imprimirDrawn()
{
    return render([](QPainter& p) {
        p.setPen(ink());
        // Sheet feeding in at the top.
        p.setBrush(kPaper);
        // The printer body starts at y 12, covering the bottom of this sheet (which ends at 13),
        // so the sheet looks fed in. The output sheet is drawn last, over the body.
        p.drawRect(QRectF(9, 3, 14, 10));
        // Printer body.
        p.setBrush(kGrey);
        p.drawRoundedRect(QRectF(3, 12, 26, 11), 2.5, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(24.5, 16), 1.5, 1.5);
        // Printed sheet coming out.
        p.setPen(ink());
        p.setBrush(kPaper);
        p.drawRect(QRectF(8, 19, 16, 10));
        p.setPen(ink(1.3));
        p.drawLine(QPointF(11, 23), QPointF(21, 23));
        p.drawLine(QPointF(11, 26), QPointF(18, 26));
    });
}

QIcon editarPocos()
{
    return render([](QPainter& p) {
        // Sea and sea floor.
        p.setPen(Qt::NoPen);
        p.setBrush(kSea.lighter(125));
        p.drawRect(QRectF(2, 4, 28, 20));
        p.setBrush(QColor(0xc9, 0xa8, 0x6a));
        p.drawRect(QRectF(2, 24, 28, 6));
        p.setPen(QPen(kSea.darker(120), 1.4, Qt::SolidLine, Qt::RoundCap));
        // The sea spans y 4 to 24 and the floor y 24 to 30. The riser runs from the valve block up
        // to this surface line at y 4.
        p.drawLine(QPointF(2, 4), QPointF(30, 4));
        // Wellhead: a tree of valves with a riser going up.
        p.setPen(ink());
        p.setBrush(kAmber);
        p.drawRect(QRectF(12, 16, 8, 8));
        p.drawRect(QRectF(10, 13, 12, 3));
        p.drawLine(QPointF(16, 13), QPointF(16, 4));
        p.setBrush(Qt::red);
        p.drawEllipse(QPointF(16, 20), 2, 2);
    });
}

QIcon editorNavios()
{
    return render([](QPainter& p) {
        p.setPen(ink());
        // Reel on deck: two flanges and the drum.
        p.setBrush(kGrey);
        // The reel's flange reaches down to y 11 + 7.5 = 18.5, just above the hull's deck at y 19.
        p.drawEllipse(QPointF(16, 11), 7.5, 7.5);
        p.setBrush(kAmber);
        p.drawEllipse(QPointF(16, 11), 4, 4);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(16, 11), 1.2, 1.2);
        // Hull.
        QPainterPath hull;
        hull.moveTo(2, 19);
        hull.lineTo(30, 19);
        hull.lineTo(26, 27);
        hull.lineTo(6, 27);
        hull.closeSubpath();
        p.setBrush(kBlue);
        p.drawPath(hull);
        // Water line.
        p.setPen(QPen(kSea, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(1, 29.5), QPointF(31, 29.5));
    });
}

QIcon editorEstruturas()
{
    return render([](QPainter& p) {
        // Layers of a flexible pipe seen end-on: outer sheath, armour, carcass, bore.
        const QPointF c(16, 16);
        p.setPen(ink());
        // The discs go from the outside in (radii 13, 10, 8.2 dotted, 6.5, 4.5), so each fill
        // covers the middle of the one before it.
        p.setBrush(kInk.lighter(160));
        p.drawEllipse(c, 13, 13);
        p.setBrush(kAmber);
        p.drawEllipse(c, 10, 10);
        p.setPen(QPen(kInk, 1.1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 8.2, 8.2);
        p.setPen(ink(1.4));
        p.setBrush(kGrey);
        p.drawEllipse(c, 6.5, 6.5);
        p.setBrush(kPaper);
        p.drawEllipse(c, 4.5, 4.5);
    });
}

QIcon programa()
{
    return render([](QPainter& p) {
        const QPointF c(16, 16);
        p.setPen(ink(1.6));
        p.setBrush(kGrey);
        p.drawEllipse(c, 14, 14);
        // The rings have radius 6.5 + i·2.2 (13.1 down to 6.5), drawn from the outside in inside
        // the grey flange of radius 14. The outermost ring is the darkest (darker 130).
        for (int i = 3; i >= 0; --i) {
            p.setPen(QPen(kAmber.darker(100 + i * 10), 2.4));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, 6.5 + i * 2.2, 6.5 + i * 2.2);
        }
        p.setPen(ink(1.4));
        p.setBrush(kInk.lighter(140));
        p.drawEllipse(c, 4.5, 4.5);
        p.setBrush(kPaper);
        p.drawEllipse(c, 1.6, 1.6);
    });
}

static QIcon addRowDrawn()
{
    return render([](QPainter& p) {
        tableRow(p, QRectF(2, 6, 24, 9), kPaper);
        badge(p, QPointF(23, 22), kGreen, true);
    });
}

QIcon duplicateRow()
{
    return render([](QPainter& p) {
        tableRow(p, QRectF(2, 5, 24, 9), kPaper);
        // The second row is shifted 4 units right and 12 down and tinted, so both rows stay in
        // view.
        tableRow(p, QRectF(6, 17, 24, 9), kBlue.lighter(170));
    });
}

QIcon editRow()
{
    return render([](QPainter& p) {
        tableRow(p, QRectF(2, 5, 24, 9), kPaper);
        // A pencil lying across the lower right, point down to the left.
        p.translate(20, 20);
        // A rotation of −45 degrees turns the pencil counter-clockwise on screen. Its tip at (−11,
        // 0) lands at about (20 − 7.8, 20 + 7.8) = (12.2, 27.8), lower left of the pivot.
        p.rotate(-45);
        p.setPen(ink(1.3));
        p.setBrush(kAmber);
        p.drawRect(QRectF(-6, -2.6, 14, 5.2));
        p.setBrush(kGrey);
        p.drawRect(QRectF(8, -2.6, 3, 5.2));
        QPainterPath tip;
        tip.moveTo(-6, -2.6);
        tip.lineTo(-11, 0);
        tip.lineTo(-6, 2.6);
        tip.closeSubpath();
        p.setBrush(kPaper);
        p.drawPath(tip);
    });
}

static QIcon removeRowDrawn()
{
    return render([](QPainter& p) {
        tableRow(p, QRectF(2, 6, 24, 9), kPaper);
        // The same row as the add icon, with a red badge that has no vertical bar.
        badge(p, QPointF(23, 22), QColor(0xc8, 0x3c, 0x32), false);
    });
}

static QIcon undoDrawn()
{
    return render([](QPainter& p) { turnArrow(p, false); });
}

static QIcon redoDrawn()
{
    return render([](QPainter& p) { turnArrow(p, true); });
}

// Each drawn fallback is rendered even when the theme supplies the icon.
QIcon novo() { return themed("document-new", novoDrawn()); }
QIcon abrir() { return themed("document-open", abrirDrawn()); }
QIcon salvar() { return themed("document-save", salvarDrawn()); }
QIcon imprimir() { return themed("document-print", imprimirDrawn()); }
QIcon addRow() { return themed("list-add", addRowDrawn()); }
QIcon removeRow() { return themed("list-remove", removeRowDrawn()); }
QIcon undo() { return themed("edit-undo", undoDrawn()); }
QIcon redo() { return themed("edit-redo", redoDrawn()); }

} // namespace ToolbarIcons
