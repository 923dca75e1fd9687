/*
 * Wraps a canvas so that every drawing call is scaled and shifted before it reaches that canvas.
 * The wrapper keeps its own pen, brush and font. sync copies them to the output before each call,
 * scaling the pen width and font size. Text measures are divided back by the factor, so callers
 * lay out in their own units.
 */
#include "core/report/ScaledCanvas.h"

#include <algorithm>
#include <cmath>

namespace spoolmar::report {

// A factor that is zero, negative, NaN or infinite falls back to 1, so the divisions in the text
// measures never divide by zero.
ScaledCanvas::ScaledCanvas(Canvas& out, double factor, int fromX, int fromY, int toX, int toY)
    : out_(out), k_(factor > 0 && std::isfinite(factor) ? factor : 1.0), fromX_(fromX), fromY_(fromY), toX_(toX),
      toY_(toY)
{
    pen = out.pen;
    brush = out.brush;
    font = out.font;
}

// With factor 0.5, fromX 100 and toX 50, x 301 maps to 50 + lround(100.5) = 151.
int ScaledCanvas::x(int v) const { return toX_ + static_cast<int>(std::lround((v - fromX_) * k_)); }

int ScaledCanvas::y(int v) const { return toY_ + static_cast<int>(std::lround((v - fromY_) * k_)); }

void ScaledCanvas::sync()
{
    out_.pen = pen;
    // Pen width and font size never fall below 1 after scaling.
    out_.pen.width = std::max(1, static_cast<int>(std::lround(pen.width * k_)));
    out_.brush = brush;
    out_.font = font;
    out_.font.size = std::max(1, static_cast<int>(std::lround(font.size * k_)));
}

void ScaledCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    sync();
    out_.Rectangle(x(x1), y(y1), x(x2), y(y2));
}

void ScaledCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    sync();
    out_.Ellipse(x(x1), y(y1), x(x2), y(y2));
}

void ScaledCanvas::Polygon(const std::vector<CanvasPoint>& points)
{
    sync();
    std::vector<CanvasPoint> mapped;
    mapped.reserve(points.size());
    for (const CanvasPoint& p : points)
        mapped.push_back({x(p.x), y(p.y)});
    out_.Polygon(mapped);
}

void ScaledCanvas::MoveTo(int px, int py)
{
    sync();
    out_.MoveTo(x(px), y(py));
}

void ScaledCanvas::LineTo(int px, int py)
{
    sync();
    out_.LineTo(x(px), y(py));
}

void ScaledCanvas::FillRect(int x1, int y1, int x2, int y2)
{
    sync();
    out_.FillRect(x(x1), y(y1), x(x2), y(y2));
}

void ScaledCanvas::TextOut(int px, int py, const std::string& text)
{
    sync();
    out_.TextOut(x(px), y(py), text);
}

int ScaledCanvas::TextWidth(const std::string& text)
{
    sync();
    // Rounded up, so a width in caller units is never less than the width drawn.
    return static_cast<int>(std::ceil(out_.TextWidth(text) / k_));
}

int ScaledCanvas::TextHeight(const std::string& text)
{
    sync();
    return static_cast<int>(std::ceil(out_.TextHeight(text) / k_));
}

void ScaledCanvas::Draw(int px, int py, const Bitmap& bitmap)
{
    sync();
    // The bitmap is stretched to its scaled rectangle, so it shrinks with the figure.
    out_.StretchDraw(x(px), y(py), x(px + bitmap.width()), y(py + bitmap.height()), bitmap);
}

void ScaledCanvas::StretchDraw(int x1, int y1, int x2, int y2, const Bitmap& bitmap)
{
    sync();
    out_.StretchDraw(x(x1), y(y1), x(x2), y(y2), bitmap);
}

}  // namespace spoolmar::report
