/*
 * Implements the library's Canvas on a QPainter. Each drawing call turns the current pen, brush
 * and font fields into Qt objects at the moment it draws, and rectangles pass through a helper
 * that excludes their right and bottom edges. Text size comes from the font's points and the
 * canvas dpi, and only QtBitmaps are drawn.
 */
#include "qtadapter/QtCanvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QLineF>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdlib>

// Red sits in the low byte: 0x0000FF is red and 0xFF0000 is blue.
QColor toQColor(Color c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

namespace {

// The box of two corners, normalised, right and bottom edges excluded; empty
// when the corners coincide in x or y.
QRect box(int x1, int y1, int x2, int y2)
{
    const int l = std::min(x1, x2), r = std::max(x1, x2);
    const int t = std::min(y1, y2), b = std::max(y1, y2);
    // Worked example: corners (10,5) and (2,20) give left 2, top 5 and bottom-right (9,19), an 8
    // by 15 box.
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

} // namespace

QtCanvas::QtCanvas(QPainter& painter, int dpi) : p_(painter), dpi_(dpi)
{
    if (dpi_ <= 0) {
        QPaintDevice* dev = painter.device();
        // Only printers supply their own resolution; screens and images use 96, whatever their
        // device reports.
        dpi_ = (dev && dev->devType() == QInternal::Printer) ? dev->logicalDpiY() : 96;
        if (dpi_ <= 0)
            dpi_ = 96;
    }
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
}

QFont QtCanvas::qfont() const { return qfontFor(font, dpi_); }

QFont QtCanvas::qfontFor(const Font& font, int dpi)
{
    QFont f(qs(font.name));
    const int size = font.size > 0 ? font.size : 1;
    // Points to pixels: 10 points at 96 dpi give lround(13.33) = 13 pixels. A size of zero or less
    // counts as 1 point, and the result is never below one pixel.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(size * dpi / 72.0))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

void QtCanvas::applyPen()
{
    if (pen.style == PenStyle::psClear) {
        p_.setPen(Qt::NoPen);
        return;
    }
    QPen qp(toQColor(pen.color));
    qp.setWidth(std::max(1, pen.width));
    // When cosmetic_ is set, the width counts in device pixels regardless of the painter's
    // transform.
    qp.setCosmetic(cosmetic_);
    qp.setCapStyle(Qt::FlatCap);
    qp.setJoinStyle(Qt::MiterJoin);
    switch (pen.style) {
    case PenStyle::psDash: qp.setStyle(Qt::DashLine); break;
    case PenStyle::psDashDot: qp.setStyle(Qt::DashDotLine); break;
    default: qp.setStyle(Qt::SolidLine); break;
    }
    p_.setPen(qp);
}

void QtCanvas::applyBrush()
{
    if (brush.style == BrushStyle::bsClear)
        p_.setBrush(Qt::NoBrush);
    else
        p_.setBrush(toQColor(brush.color));
}

void QtCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    const QRect r = box(x1, y1, x2, y2);
    if (r.isEmpty())
        return;
    // The whole box is filled with fillRect; the outline is then drawn with no brush so it does
    // not fill a second time.
    if (brush.style != BrushStyle::bsClear)
        p_.fillRect(r, toQColor(brush.color));
    if (pen.style != PenStyle::psClear) {
        applyPen();
        p_.setBrush(Qt::NoBrush);
        // A one-pixel outline along the box's own edge pixels.
        p_.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void QtCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    const QRect r = box(x1, y1, x2, y2);
    if (r.isEmpty())
        return;
    applyPen();
    applyBrush();
    p_.drawEllipse(r.adjusted(0, 0, -1, -1));
}

void QtCanvas::Polygon(const std::vector<CanvasPoint>& points)
{
    if (points.size() < 2)
        return;
    QPolygon poly;
    for (const CanvasPoint& pt : points)
        poly << QPoint(pt.x, pt.y);
    applyPen();
    applyBrush();
    // Odd-even fill leaves the areas that a self-crossing outline encloses twice unfilled.
    p_.drawPolygon(poly, Qt::OddEvenFill);
}

void QtCanvas::MoveTo(int x, int y) { current_ = QPoint(x, y); }

void QtCanvas::LineTo(int x, int y)
{
    const QPoint from = current_;
    // The current point moves even when nothing is drawn, so a clear pen or a zero-length line
    // still advances the path.
    current_ = QPoint(x, y);
    if (from == current_ || pen.style == PenStyle::psClear)
        return;
    applyPen();
    // The end point itself is not drawn: stop one pixel short along the major axis.
    const double dx = double(x) - from.x(), dy = double(y) - from.y();
    const double major = std::max(std::abs(dx), std::abs(dy));
    // Worked example: from (0,0) to (10,4), major is 10 and the end is (9, 3.6), one pixel short
    // along x.
    const QPointF end(x - dx / major, y - dy / major);
    p_.drawLine(QLineF(QPointF(from), end));
}

void QtCanvas::FillRect(int x1, int y1, int x2, int y2)
{
    const QRect r = box(x1, y1, x2, y2);
    if (!r.isEmpty() && brush.style != BrushStyle::bsClear)
        p_.fillRect(r, toQColor(brush.color));
}

void QtCanvas::TextOut(int x, int y, const std::string& text)
{
    if (text.empty())
        return;
    const QFont f = qfont();
    const QFontMetrics fm(f);
    const QString s = qs(text);
    // The rectangle starts at the translated origin, so the brush background covers exactly the
    // text's advance and line height, turned along with the text.
    const QRect r(0, 0, fm.horizontalAdvance(s), fm.height());
    p_.save();
    p_.translate(x, y);
    if (font.turned)
        p_.rotate(-90);  // written from bottom to top, top-left at (x, y)
    if (brush.style != BrushStyle::bsClear)
        p_.fillRect(r, toQColor(brush.color));
    p_.setFont(f);
    p_.setPen(toQColor(font.color));
    p_.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, s);
    p_.restore();
}

double QtCanvas::penWidthPerUnit() const
{
    // Cosmetic pens are in device pixels: as many per unit as the painter's scale.
    if (!cosmetic_)
        return 1;
    // Worked example: a world transform scaling by 4 gives hypot(4, 0) = 4 device pixels per unit;
    // a zero scale gives 1.
    const QTransform t = p_.worldTransform();
    const double scale = std::hypot(t.m11(), t.m12());
    return scale > 0 ? scale : 1;
}

int QtCanvas::TextWidth(const std::string& text) { return QFontMetrics(qfont()).horizontalAdvance(qs(text)); }

int QtCanvas::TextHeight(const std::string&) { return QFontMetrics(qfont()).height(); }

void QtCanvas::Draw(int x, int y, const Bitmap& bitmap)
{
    // Bitmaps of any other kind are skipped without a word.
    if (const auto* b = dynamic_cast<const QtBitmap*>(&bitmap))
        p_.drawImage(QPoint(x, y), b->image);
}

void QtCanvas::StretchDraw(int x1, int y1, int x2, int y2, const Bitmap& bitmap)
{
    const auto* b = dynamic_cast<const QtBitmap*>(&bitmap);
    const QRect r = box(x1, y1, x2, y2);
    if (b && !r.isEmpty())
        p_.drawImage(r, b->image);
}
