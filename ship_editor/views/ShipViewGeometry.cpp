/*
 * Converts between ship metres and view pixels, places container markers and their labels, and
 * paints markers and the background through a Canvas. ViewFrame puts the origin at the centre of
 * the view with y upward. markerRect, drawMarker and placeLabel all work in that frame, with
 * container diameters and widths in millimetres. keepOnShip holds a point inside the outline's
 * bounding box.
 */
#include "ship_editor/views/ShipViewGeometry.h"

#include <algorithm>
#include <cmath>

#include "core/calc/ShipOutline.h"
#include "core/containers/Container.h"
#include "core/draw/PixelClamp.h"
#include "core/ship/Navio.h"

namespace spoolmar::hullform {

namespace {
// Positions and sizes from impossible values (1e300 m) stay far off the view
// instead of overflowing the arithmetic that places markers and labels.
int floorInt(double v) { return clampPixel(std::floor(v)); }
int floorExtent(double v) { return clampExtent(v); }
}  // namespace

// With w 400, scale 4 and x 10, this gives 200 + 40 = 240. With h 300 and y 10, py gives 150 − 40
// = 110.
int ViewFrame::px(double x) const { return w / 2 + floorInt(scale * x); }
int ViewFrame::py(double y) const { return h / 2 - floorInt(scale * y); }
// The inverse of px and py, apart from the pixel flooring.
double ViewFrame::metresX(int p) const { return static_cast<double>(p - w / 2) / scale; }
double ViewFrame::metresY(int p) const { return static_cast<double>(h / 2 - p) / scale; }

double outlineScale(const Navio& ship, int viewHeight, double previous)
{
    // A ship without a positive length keeps the previous scale and so never divides by zero.
    if (ship.comp <= 0)
        return previous;
    // The ship's length fills 90% of the height: a height of 500 and a length of 100 give 4.5
    // pixels per metre.
    return viewHeight * 0.9 / ship.comp;
}

bool keepOnShip(const Navio& ship, double& x, double& y)
{
    if (ship.shape.empty())
        return false;
    // The bounding box of the points, not the polygon itself, so a point inside the box but beyond
    // a curved outline is kept as it is.
    double left = ship.shape.front().x, right = left;
    double aft = ship.shape.front().y, fore = aft;
    for (const Coord& p : ship.shape) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        aft = std::min(aft, p.y);
        fore = std::max(fore, p.y);
    }
    const double keptX = std::clamp(x, left, right);
    const double keptY = std::clamp(y, aft, fore);
    // True only when either coordinate had to be clamped.
    const bool moved = keptX != x || keptY != y;
    x = keptX;
    y = keptY;
    return moved;
}

MarkerRect markerRect(const Container& c, const ViewFrame& f)
{
    MarkerRect r;
    // Millimetres to metres to pixels: a diamExt of 2000 at scale 4 gives 8 px. A reel is as wide
    // as largura, and any other type is a circle.
    r.height = floorExtent(c.diamExt / 1000.0 * f.scale);
    r.width = c.tipo == kReel ? floorExtent(f.scale * c.largura / 1000.0) : r.height;
    // Centred on the container's place.
    r.left = f.px(c.x) - r.width / 2;
    r.top = f.py(c.y) - r.height / 2;
    return r;
}

Color markerColor(const Container& c)
{
    switch (c.tipo) {
    case kBasket: return 0xFF0000;
    case kCarousel: return 0x008000;
    default: return 0x000080;
    }
}

void drawMarker(Canvas& canvas, const Container& c, const MarkerRect& r, double scale)
{
    canvas.pen = Pen{markerColor(c), 2, PenStyle::psSolid};
    canvas.brush.style = BrushStyle::bsClear;
    if (c.tipo != kReel) {
        canvas.Ellipse(0, 0, r.width, r.height);
        return;
    }
    // A reel is its two flanges, one pixel inside each side, and a core band; f is half the inner
    // diameter in pixels, centred vertically.
    canvas.MoveTo(1, 0);
    canvas.LineTo(1, r.height);
    canvas.MoveTo(r.width - 1, 0);
    canvas.LineTo(r.width - 1, r.height);
    const int f = floorInt(c.diamInt / 1000.0 * 0.5 * scale);
    canvas.Rectangle(0, r.height / 2 - f, r.width, r.height / 2 + f);
}

void drawBackground(Canvas& canvas, const Navio& ship, const ViewFrame& f, bool withOutline)
{
    canvas.brush = Brush{0xFFFFFF, BrushStyle::bsSolid};
    canvas.FillRect(0, 0, f.w, f.h);
    canvas.pen = Pen{0x808080, 1, PenStyle::psDash};
    canvas.brush.style = BrushStyle::bsClear;
    // Dashed axes through the centre mark the origin.
    canvas.MoveTo(0, f.h / 2);
    canvas.LineTo(f.w, f.h / 2);
    canvas.MoveTo(f.w / 2, 0);
    canvas.LineTo(f.w / 2, f.h);
    if (!withOutline)
        return;
    canvas.pen = Pen{0x808080, 2, PenStyle::psSolid};
    spoolmar::drawShipOutline(ship, canvas, f.w / 2, f.h / 2, f.scale, false);
}

LabelPlace placeLabel(const Container& c, const MarkerRect& m, const ViewFrame& f, int labelWidth, int labelHeight)
{
    LabelPlace p;
    // Never shorter than the label: a label longer than its line would reach
    // back over the marker (a long name beside a carousel in a narrow view).
    p.line.width = std::max(static_cast<int>((c.tipo == kReel ? 0.4 : 0.2) * f.w), labelWidth);
    p.line.height = 1;
    p.line.top = m.top + m.height / 2;
    if (m.left + m.width / 2 > f.w / 2) {
        p.line.left = m.left + m.width + 5;
        p.labelLeft = p.line.left + p.line.width - labelWidth;
    } else {
        p.line.left = m.left - 5 - p.line.width;
        p.labelLeft = p.line.left;
    }
    // The label sits right on top of its line.
    p.labelTop = p.line.top - labelHeight;
    return p;
}

}  // namespace spoolmar::hullform
