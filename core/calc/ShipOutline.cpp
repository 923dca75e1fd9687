/*
 * Draws the ship's outline as a run of canvas moves and lines, then, when asked, each container at
 * its ship position. Ship coordinates in metres become pixels about (cx, cy), with y flipped
 * because it grows upward on the ship and downward on the canvas. Container sizes are in
 * millimetres, so they are scaled by 0.001 before the same px/m scale is applied.
 */
#include "core/calc/ShipOutline.h"

#include <cmath>

#include "core/draw/Canvas.h"
#include "core/draw/PixelClamp.h"
#include "core/ship/Navio.h"

namespace spoolmar {

void drawShipOutline(const Navio& ship, Canvas& canvas, int cx, int cy, double scale, bool withContainers)
{
    // Points far off the canvas are held to a range in which the sums below stay
    // inside an int; nothing out there is visible anyway.
    auto px = [&](double x) { return clampPixel(cx + std::floor(scale * x)); };
    auto py = [&](double y) { return clampPixel(cy - std::floor(scale * y)); };

    for (const auto& p : ship.shape) {
        // A point with cmd 0 starts a new stroke and any other value continues from the previous
        // point, so the shape can hold several separate polylines.
        if (p.cmd != 0)
            canvas.LineTo(px(p.x), py(p.y));
        else
            canvas.MoveTo(px(p.x), py(p.y));
    }
    if (!withContainers)
        return;

    canvas.brush.style = BrushStyle::bsClear;
    canvas.pen.style = PenStyle::psSolid;
    canvas.pen.width = 2;
    for (const auto& c : ship.containers) {
        if (!c)
            continue;
        // Used when the container has no group, or when its group name matches no group of the
        // ship.
        Color color = 0x8CB4D2;
        if (!c->group.empty())
            if (const ContainerGroup* g = ship.findGroup(c->group))
                color = g->cor;
        canvas.pen.color = color;
        const int x = px(c->x);
        const int y = py(c->y);
        // Reel: two flange lines at ±w about the centre, each spanning ±h, plus a drum rectangle
        // of the hub radius r. For example, largura 2000 mm at 10 px/m gives w = 0.001·2000·0.5·10
        // = 10 px.
        if (c->tipo == kReel) {
            const int w = clampExtent(0.001 * c->largura * 0.5 * scale);
            const int h = clampExtent(0.001 * c->diamExt * 0.5 * scale);
            const int r = clampExtent(0.001 * c->diamInt * 0.5 * scale);
            canvas.MoveTo(x - w, y + h);
            canvas.LineTo(x - w, y - h);
            // The right flange is drawn one pixel in from x + w.
            canvas.MoveTo(x + w - 1, y + h);
            canvas.LineTo(x + w - 1, y - h);
            canvas.Rectangle(x - w, y - r, x + w, y + r);
        } else {
            // Baskets and carousels are drawn as a circle of the outer diameter.
            const int R = clampExtent(0.001 * c->diamExt * 0.5 * scale);
            canvas.Ellipse(x - R, y - R, x + R, y + R);
        }
    }
}

}  // namespace spoolmar
