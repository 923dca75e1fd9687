/*
 * Draws the nine accessory pictograms through a Frame that maps design pixels onto the target box.
 * draw picks the design size from the pictogram and the detail flag, builds a Frame over the box
 * and calls the matching function in kDrawings. That function sets pen and brush through the Frame
 * and emits shapes in design coordinates. The Frame rounds each point to device pixels, mirrors x
 * when asked and scales pen widths with the box, so one drawing serves both small and large icons.
 * draw saves the canvas's pen and brush before the drawing and puts them back after it, because
 * the drawing functions change both freely.
 */
#include "core/draw/AccessoryPictogram.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace spoolmar {
namespace {

// Packs the channels in the canvas's 0xBBGGRR layout, red in the low byte: rgb(1, 2, 3) gives
// 0x030201.
constexpr Color rgb(unsigned r, unsigned g, unsigned b) { return Color(r | (g << 8) | (b << 16)); }

// Colours of the accessory families, so a planner tells endings, fittings and
// stiffeners apart at a glance even at 11 pixels; with their lighter and darker shades.
constexpr Color kEnding = rgb(0xD3, 0x6B, 0x00);
constexpr Color kEndingDark = rgb(0xA2, 0x52, 0x00);
constexpr Color kEndingDarker = rgb(0x84, 0x43, 0x00);
constexpr Color kEndingLight = rgb(0xFF, 0x8B, 0x13);
constexpr Color kFitting = rgb(0x2E, 0x5E, 0x9E);
constexpr Color kFittingLight = rgb(0x40, 0x84, 0xDD);
constexpr Color kFittingDark = rgb(0x26, 0x4E, 0x84);
constexpr Color kStiffener = rgb(0x2E, 0x8B, 0x45);
constexpr Color kStiffenerLight = rgb(0x37, 0xA7, 0x53);
constexpr Color kClamp = rgb(0xB0, 0x30, 0x30);
constexpr Color kTube = rgb(0x60, 0x68, 0x70);
constexpr Color kPipe = rgb(0, 0, 0);
constexpr Color kOutline = rgb(0x20, 0x20, 0x20);
constexpr Color kWhite = rgb(0xFF, 0xFF, 0xFF);

struct P {
    double x, y;
};

// The drawing in design pixels (w x h, y down, the pipe along the middle) mapped onto
// the box it is drawn in.
class Frame {
public:
    // Each axis has its own scale (box size over design size), so a pictogram stretches to any
    // box, and taking the smaller corner makes the box's corner order irrelevant. Example: a plain
    // ending (9 x 11 design) drawn over an 18 x 22 box gets sx_ = sy_ = 2. The pipe bar is 5
    // design pixels thick when detailed and 3 otherwise.
    Frame(Canvas& cv, int x1, int y1, int x2, int y2, double w, double h, bool mirrored, bool detailed)
        : w(w), h(h), cy(h / 2), pipe(detailed ? 5 : 3), detailed(detailed), cv_(cv), x0_(std::min(x1, x2)),
          y0_(std::min(y1, y2)), sx_(std::abs(x2 - x1) / w), sy_(std::abs(y2 - y1) / h), mirrored_(mirrored)
    {
    }

    // cy is the centre line the pipe runs along; pipe is the bar's thickness in design pixels.
    const double w, h, cy, pipe;
    const bool detailed;

    // Fractions of the width and of the height about the centre line (-0.5 .. 0.5).
    double X(double f) const { return w * f; }
    // X has no offset, so it also serves as a length (a width fraction). Y(-0.5) is the top edge;
    // with h = 11, Y(-0.33) = 5.5 - 3.63 = 1.87.
    double Y(double f) const { return cy + h * f; }

    void pen(Color c, double width)
    {
        // The pen width follows only the vertical scale and the canvas's pen unit, and is rounded
        // up to at least 1 pixel so that thin lines never vanish. Example: width 0.6 at sy_ = 2
        // gives 1.2, drawn 1 pixel wide.
        const double penWidth = width * sy_ * cv_.penWidthPerUnit();
        cv_.pen = Pen{c, std::max(1, int(std::lround(penWidth))), PenStyle::psSolid};
    }
    // A clear pen draws shapes without an outline.
    void noPen() { cv_.pen = Pen{0, 1, PenStyle::psClear}; }
    void brush(Color c) { cv_.brush = Brush{c, BrushStyle::bsSolid}; }
    void noBrush() { cv_.brush = Brush{0, BrushStyle::bsClear}; }

    // A piece of the pipe bar from fraction `from` to `to` of the width.
    void pipeBar(double from, double to)
    {
        // FillRect fills without an outline, so whatever pen is current does not show on the bar.
        brush(kPipe);
        fill(X(from), cy - pipe / 2, X(to), cy + pipe / 2);
    }
    void fill(double l, double t, double r, double b)
    {
        // The x ends are ordered after mapping because mirroring reverses them; y is never
        // mirrored, so callers pass the top before the bottom.
        const int a = px(l), c = px(r);
        cv_.FillRect(std::min(a, c), py(t), std::max(a, c), py(b));
    }
    void rect(double l, double t, double width, double height)
    {
        const int a = px(l), c = px(l + width);
        cv_.Rectangle(std::min(a, c), py(t), std::max(a, c), py(t + height));
    }
    void ellipse(double cx, double cyy, double r)
    {
        const int a = px(cx - r), c = px(cx + r);
        cv_.Ellipse(std::min(a, c), py(cyy - r), std::max(a, c), py(cyy + r));
    }
    void polygon(const std::vector<P>& points)
    {
        std::vector<CanvasPoint> out;
        out.reserve(points.size());
        for (const P& p : points)
            out.push_back({px(p.x), py(p.y)});
        cv_.Polygon(out);
    }
    void polyline(const std::vector<P>& points)
    {
        if (points.empty())
            return;
        cv_.MoveTo(px(points[0].x), py(points[0].y));
        for (size_t i = 1; i < points.size(); ++i)
            cv_.LineTo(px(points[i].x), py(points[i].y));
    }
    void line(P a, P b) { polyline({a, b}); }
    void roundedRect(double l, double t, double width, double height, double r)
    {
        // The radius is capped at half the width and half the height so that opposite corners
        // cannot overlap.
        r = std::min({r, width / 2, height / 2});
        std::vector<P> pts;
        const P centres[4] = {{l + width - r, t + r}, {l + width - r, t + height - r}, {l + r, t + height - r}, {l + r, t + r}};
        // Corners clockwise from the top right, each a quarter circle.
        for (int corner = 0; corner < 4; ++corner)
            for (int i = 0; i <= 4; ++i) {
                // Five points per corner at 22.5 degree steps span 90 degrees. Corner 0 runs from
                // -90 (straight up, since y grows down) to 0, and each later corner starts 90
                // degrees on, which gives 20 points going clockwise on screen.
                const double a = (-90 + 90 * corner + 22.5 * i) * M_PI / 180;
                pts.push_back({centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
            }
        polygon(pts);
    }

private:
    // Mirroring reflects x within the design width before scaling, so a mirrored drawing fills the
    // same box.
    int px(double x) const { return int(std::lround(x0_ + (mirrored_ ? w - x : x) * sx_)); }
    int py(double y) const { return int(std::lround(y0_ + y * sy_)); }

    Canvas& cv_;
    double x0_, y0_, sx_, sy_;
    bool mirrored_;
};

// Points along a cubic Bezier curve, its start left out.
void cubic(std::vector<P>& out, P a, P c1, P c2, P b)
{
    // Samples t = 0.1 .. 1 in ten steps, the end point included. The start is skipped because
    // callers pass their last point as a, which would otherwise appear twice.
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
        const double t = double(i) / kSteps, u = 1 - t;
        out.push_back({u * u * u * a.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * b.x,
                       u * u * u * a.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * b.y});
    }
}

// Outline width in design pixels, before the Frame scales it.
double outline(const Frame& f) { return f.detailed ? 1.2 : 0.6; }

// An unfilled ring at width fraction cx on the centre line; r is in design pixels, not a fraction.
void eye(Frame& f, double cx, double r)
{
    f.noBrush();
    f.pen(kEndingDark, f.detailed ? 2.5 : 1.2);
    f.ellipse(f.X(cx), f.cy, r);
}

void handlingHead(Frame& f)
{
    // The bar runs to 0.3, past the body's start at 0.22, so no gap shows where the pipe meets the
    // head.
    f.pipeBar(0, 0.3);
    f.pen(kOutline, outline(f));
    f.brush(kEnding);
    f.roundedRect(f.X(0.22), f.Y(-0.33), f.X(0.38), f.h * 0.66, f.w * 0.08);
    eye(f, 0.8, f.detailed ? 4.5 : 1.6);
}

void pullInHead(Frame& f)
{
    f.pipeBar(0, 0.25);
    f.pen(kOutline, outline(f));
    f.brush(kEnding);
    // A tapered head, full height at 0.2 and narrowing to a blunt nose at 0.7, ahead of its eye.
    f.polygon({{f.X(0.2), f.Y(-0.36)}, {f.X(0.7), f.Y(-0.08)}, {f.X(0.7), f.Y(0.08)}, {f.X(0.2), f.Y(0.36)}});
    eye(f, 0.84, f.detailed ? 3.8 : 1.3);
}

void umbilicalHandling(Frame& f)
{
    // A woven grip sleeve over the end with a hook.
    f.pipeBar(0, 0.2);
    f.pen(kOutline, outline(f));
    f.brush(kEndingLight);
    const double l = f.X(0.15), t = f.Y(-0.24), width = f.X(0.5), height = f.h * 0.48;
    f.rect(l, t, width, height);
    f.pen(kEndingDarker, f.detailed ? 1.2 : 0.8);
    // The sleeve is split into n cells (4 detailed, 2 plain), each crossed by both diagonals to
    // show the weave.
    const int n = f.detailed ? 4 : 2;
    for (int i = 0; i < n; ++i) {
        const double x0 = l + width * i / n, x1 = l + width * (i + 1) / n;
        f.line({x0, t}, {x1, t + height});
        f.line({x0, t + height}, {x1, t});
    }
    // Along the centre line, then round from the top of a small ellipse, clockwise.
    std::vector<P> hook{{f.X(0.65), f.cy}, {f.X(0.82), f.cy}};
    // The ellipse centre sits at X(0.83), ry below the centre line, so its top point (X(0.83), cy)
    // lies just past the straight part's end at X(0.82).
    const double rx = f.X(0.13), ry = f.h * 0.15, ex = f.X(0.70) + rx, ey = f.cy + ry;
    constexpr int kSteps = 16;
    for (int i = 0; i <= kSteps; ++i) {
        // The angle runs from 90 down to -150 degrees in 15 degree steps. Since y takes minus the
        // sine, falling angles go clockwise on screen: the curve starts at the top and turns 240
        // degrees into a hook.
        const double a = (90 - 240.0 * i / kSteps) * M_PI / 180;
        hook.push_back({ex + rx * std::cos(a), ey - ry * std::sin(a)});
    }
    f.pen(kOutline, f.detailed ? 2.2 : 1.0);
    f.polyline(hook);
}

void endFitting(Frame& f)
{
    f.pipeBar(0, 0.2);
    f.pipeBar(0.85, 1.0);
    f.pen(kOutline, outline(f));
    f.brush(kFitting);
    // The body has a chamfered nose from 0.18 to 0.30 and runs to 0.74; the taller flange drawn
    // next covers 0.74 to 0.90.
    f.polygon({{f.X(0.18), f.Y(-0.16)}, {f.X(0.3), f.Y(-0.26)}, {f.X(0.74), f.Y(-0.26)}, {f.X(0.74), f.Y(0.26)},
               {f.X(0.3), f.Y(0.26)}, {f.X(0.18), f.Y(0.16)}});
    f.brush(kFittingLight);
    f.rect(f.X(0.74), f.Y(-0.48), f.X(0.16), f.h * 0.96);
    if (f.detailed) {
        f.brush(kWhite);
        for (double y : {-0.34, 0.34})
            f.ellipse(f.X(0.82), f.Y(y), 1.6);
    }
}

void gLock(Frame& f)
{
    // Two hubs held by a clamp ring: the clamp is the taller tapered band.
    f.pipeBar(0, 0.12);
    f.pipeBar(0.88, 1.0);
    f.pen(kOutline, outline(f));
    f.brush(kFitting);
    f.rect(f.X(0.1), f.Y(-0.2), f.X(0.3), f.h * 0.4);
    f.rect(f.X(0.6), f.Y(-0.2), f.X(0.3), f.h * 0.4);
    f.brush(kClamp);
    // Drawn after the hubs (0.1..0.4 and 0.6..0.9) so that the band, 0.28 to 0.72, covers their
    // inner ends.
    f.polygon({{f.X(0.34), f.Y(-0.48)}, {f.X(0.66), f.Y(-0.48)}, {f.X(0.72), f.Y(-0.2)}, {f.X(0.72), f.Y(0.2)},
               {f.X(0.66), f.Y(0.48)}, {f.X(0.34), f.Y(0.48)}, {f.X(0.28), f.Y(0.2)}, {f.X(0.28), f.Y(-0.2)}});
    if (f.detailed) {
        f.pen(kWhite, 1.5);
        f.line({f.X(0.5), f.Y(-0.44)}, {f.X(0.5), f.Y(0.44)});
    }
}

void armourPot(Frame& f)
{
    // The bulging can in which the armour wires are anchored.
    f.pipeBar(0, 0.15);
    f.pipeBar(0.85, 1.0);
    f.pen(kOutline, outline(f));
    f.brush(kFittingDark);
    std::vector<P> pot{{f.X(0.12), f.Y(-0.14)}};
    // Each cubic continues from pot.back(), and the polygon closes the last point back to the
    // first.
    cubic(pot, pot.back(), {f.X(0.3), f.Y(-0.5)}, {f.X(0.7), f.Y(-0.5)}, {f.X(0.88), f.Y(-0.22)});
    pot.push_back({f.X(0.88), f.Y(0.22)});
    cubic(pot, pot.back(), {f.X(0.7), f.Y(0.5)}, {f.X(0.3), f.Y(0.5)}, {f.X(0.12), f.Y(0.14)});
    f.polygon(pot);
    if (f.detailed) {
        f.pen(kWhite, 1.2);
        f.line({f.X(0.3), f.Y(-0.25)}, {f.X(0.7), f.Y(-0.25)});
    }
}

void bendRestrictor(Frame& f)
{
    // Interlocking vertebrae along the pipe.
    f.pipeBar(0, 1);
    f.pen(kOutline, f.detailed ? 1.2 : 0.5);
    f.brush(kStiffener);
    const int n = f.detailed ? 5 : 3;
    // The vertebrae spread over 0.05 to 0.95, each 78% of its slot, and the pipe shows through the
    // gaps. With n = 3: seg = 0.3, and blocks start at 0.05, 0.35 and 0.65, each 0.234 wide.
    const double seg = 0.9 / n;
    for (int i = 0; i < n; ++i)
        f.roundedRect(f.X(0.05 + i * seg), f.Y(-0.34), f.X(seg * 0.78), f.h * 0.68, f.detailed ? 2 : 0.5);
}

void bendStiffener(Frame& f)
{
    // A cone thick at the fitting (outer side), tapering along the pipe.
    f.pipeBar(0, 1);
    f.pen(kOutline, outline(f));
    f.brush(kStiffenerLight);
    // Thin at 0.02, full height from 0.86, then a short collar to 0.98.
    f.polygon({{f.X(0.02), f.Y(-0.12)}, {f.X(0.86), f.Y(-0.42)}, {f.X(0.98), f.Y(-0.42)}, {f.X(0.98), f.Y(0.42)},
               {f.X(0.86), f.Y(0.42)}, {f.X(0.02), f.Y(0.12)}});
}

void iTube(Frame& f)
{
    // The pipe inside a steel tube that flares into a bell mouth on the inner side.
    f.pipeBar(0, 1);
    // The wall thickness is in design pixels, not a fraction of the height.
    const double wall = f.detailed ? 4 : 1.5;
    f.noPen();
    f.brush(kTube);
    // Only the two walls are drawn, one above and one below, mirrored by side; the pipe bar shows
    // between them.
    for (int side : {-1, 1})
        f.polygon({{f.X(0.02), f.cy + side * f.h * 0.46},
                   {f.X(0.25), f.cy + side * f.h * 0.3},
                   {f.X(1.0), f.cy + side * f.h * 0.3},
                   {f.X(1.0), f.cy + side * (f.h * 0.3 - wall)},
                   {f.X(0.25), f.cy + side * (f.h * 0.3 - wall)},
                   {f.X(0.02), f.cy + side * (f.h * 0.46 - wall)}});
}

using Drawing = void (*)(Frame&);
// The order must follow the numbering 3 * family + value - 1, so the index from forPosition picks
// the right drawing.
constexpr Drawing kDrawings[AccessoryPictogram::kCount] = {handlingHead, pullInHead,    umbilicalHandling,
                                                           endFitting,   gLock,         armourPot,
                                                           bendRestrictor, bendStiffener, iTube};

}  // namespace

int AccessoryPictogram::forPosition(int position, int value)
{
    if (position < 0 || position > 5 || value < 1 || value > 3)
        return -1;
    // Positions pair from the outside in: 0 and 5 are endings, 1 and 4 fittings, 2 and 3
    // stiffeners. Example: position 4, value 2 gives family 1 and pictogram 3 + 2 - 1 = 4, the
    // G-lock.
    const int family = (position == 0 || position == 5) ? 0 : (position == 1 || position == 4) ? 1 : 2;
    return 3 * family + value - 1;
}

int AccessoryPictogram::designWidth(int pictogram, bool detailed)
{
    // Only indices 0 to 2 are endings; any other value, including an out-of-range one, gets the
    // wider size.
    const bool ending = pictogram >= 0 && pictogram < 3;
    if (detailed)
        return ending ? 27 : 57;
    return ending ? 9 : 19;
}

void AccessoryPictogram::draw(Canvas& canvas, int pictogram, int x1, int y1, int x2, int y2, bool mirrored,
                              bool detailed)
{
    // An empty box would give a zero scale, so nothing is drawn for it.
    if (pictogram < 0 || pictogram >= kCount || x1 == x2 || y1 == y2)
        return;
    const Pen pen = canvas.pen;
    const Brush brush = canvas.brush;
    Frame f(canvas, x1, y1, x2, y2, designWidth(pictogram, detailed), designHeight(detailed), mirrored, detailed);
    kDrawings[pictogram](f);
    canvas.pen = pen;
    canvas.brush = brush;
}

}  // namespace spoolmar
