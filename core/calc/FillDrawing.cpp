// Pictures of a reel's side view and of a basket's or carousel's half
// cross-section, drawn from a finished fill calculation.
#include "core/calc/FillDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/calc/CalcMath.h"
#include "core/calc/DrawParts.h"
#include "core/containers/Container.h"
#include "core/support/LocalNumber.h"
#include "core/records/Estrutura.h"
#include "core/records/Poco.h"
#include "core/records/Tramo.h"
#include "core/support/Translation.h"

namespace spoolmar {
namespace {

using namespace calc;

// The search for a scale at which a coil's drawing and labels fit tries the
// factors 1.0, 0.8, ... 0.2; when even 0.2 does not fit, that scale is kept
// (the next factor is zero).
constexpr float kLastFactor = 0.1f;

// What sets a basket's picture apart from a carousel's.
struct CoilRules {
    bool fromOuterWall;     // first row from the outer wall inwards
    bool drawOuterWall;     // outline with the outer wall left of the coiling space
    bool scaleFontFromFit;  // percentage scale at size 10 when the first factor fits, else 9
    bool labelsFromMargin;  // label column placed from the right margin of the fit
    bool whiteBrushAfter;   // brush back to white once every section is drawn
};

constexpr CoilRules kBasketRules{true, true, true, true, true};
constexpr CoilRules kCarouselRules{false, false, false, false, false};

// Dimensions made finite and bounded; real values pass unchanged.
struct Dims {
    double dExt, dInt, larg, redI, redE, lRed, rRed, sup, fVol;
    explicit Dims(const ContainerInputs& in)
        : dExt(dim(in.diamExt)),
          dInt(dim(in.diamInt)),
          larg(dim(in.largura)),
          redI(dim(in.diamIntRed)),
          redE(dim(in.diamExtRed)),
          lRed(dim(in.leftRed)),
          rRed(dim(in.rightRed)),
          sup(dim(in.altSup)),
          fVol(factor(in.fSegVol))
    {
    }
};

// The frame of one picture: scale, corners and the rows where layers lie.
class Picture {
public:
    Picture(const Container& c, Canvas& measure, const DrawArea& a) : in_(inputsOf(c)), d_(in_), a_(a)
    {
        reel_ = in_.tipo == 0;
        rules_ = in_.tipo == 1 ? kBasketRules : kCarouselRules;
        if (reel_)
            frameReel();
        else
            frameCoil(c, measure);
    }

    bool reel() const { return reel_; }
    const CoilRules& rules() const { return rules_; }
    const Dims& dims() const { return d_; }
    FillLayout layout;

    // Reel: the scaled sizes the side view uses.
    double W = 0, Dext = 0, redInt = 0, Alt = 0;
    int lr = 0, rr = 0;
    double quarter = 0;

    // Top row of a layer (a reel's upper winding, a coil's row base).
    int top(const FillResult& r, int layer) const
    {
        const FillLayout& l = layout;
        if (reel_) {
            if (layer == 0)
                return itrunc(l.y0 + l.rad - redInt);
            return itrunc(l.y0 + Dext / 2 - start(r, layer) * l.s);
        }
        if (layer == 0)
            return itrunc(l.y0 + l.Hpx);
        return itrunc(l.y0 + l.Hpx - start(r, layer) * l.s);
    }
    // Reel: bottom row of a layer (the winding's mirror under the hub).
    int bottom(const FillResult& r, int layer) const
    {
        const FillLayout& l = layout;
        if (layer == 0)
            return itrunc(l.y0 + l.rad + l.Dint + 1 + redInt);
        return itrunc(l.y0 + Dext / 2 + start(r, layer) * l.s + 1);
    }
    int xOf(const Placement& p) const
    {
        const FillLayout& l = layout;
        return p.dir == 1 ? itrunc(p.pos * l.s * p.dir + l.xL) : itrunc(p.pos * l.s * p.dir + l.xR);
    }
    // Where the winding stands before any position.
    int startX() const { return reel_ || rules_.fromOuterWall ? layout.xL : layout.xR; }

    int draw(const FillResult& r, const Placement& p, Canvas* canvas) const
    {
        const int xp = xOf(p);
        if (!canvas)
            return xp;
        const double s = layout.s;
        const double H = p.diam;
        const int e = p.dir == -1 ? -1 : 0;
        if (reel_) {
            const int yTop = top(r, p.layer);
            const int yBot = bottom(r, p.layer);
            const double dd = std::ceil(H * s);
            const double ddir = std::ceil(H * s * p.dir);
            const int left = itrunc(xp - ddir);
            if (p.turn) {
                canvas->Ellipse(left, itrunc(yTop - dd), xp + e, yTop);
                canvas->Ellipse(left, itrunc(yBot + dd), xp + e, yBot);
            } else {
                canvas->Rectangle(left, itrunc(yTop - dd), xp + e, yTop);
                canvas->Rectangle(left, itrunc(yBot + dd), xp + e, yBot);
            }
        } else {
            const int yBase = top(r, p.layer);
            const int x1 = itrunc(xp - std::ceil(H * s * p.dir));
            const int y1 = itrunc(yBase - std::ceil(H * s));
            if (p.turn)
                canvas->Ellipse(x1, y1, xp + e, yBase);
            else
                canvas->Rectangle(x1, y1, xp + e, yBase);
        }
        return xp;
    }

    // Label anchor of a section: the middle of its first turn, else of its
    // first lost lap, else where the winding stands.
    CanvasPoint anchor(const FillResult& r, const SectionResult& sr) const
    {
        const double s = layout.s;
        if (sr.anchor >= 0 && sr.anchor < static_cast<int>(r.placements.size())) {
            const Placement& p = r.placements[static_cast<size_t>(sr.anchor)];
            const int xp = xOf(p);
            return {itrunc(xp - p.diam * s * 0.5 * p.dir), itrunc(top(r, p.layer) - p.diam * s * 0.5)};
        }
        return standing(r, sr.first);
    }
    // Where the winding stands after `placed` positions.
    CanvasPoint standing(const FillResult& r, int placed) const
    {
        const int n = std::min(placed, static_cast<int>(r.placements.size()));
        if (n <= 0)
            return {startX(), top(r, 0)};
        const Placement& p = r.placements[static_cast<size_t>(n - 1)];
        return {xOf(p), top(r, p.layer)};
    }

private:
    static double start(const FillResult& r, int layer)
    {
        const auto i = static_cast<size_t>(layer);
        return i < r.layerStarts.size() ? r.layerStarts[i] : 0.0;
    }

    void frameReel()
    {
        FillLayout& l = layout;
        const double dh = a_.height, dw = a_.width;
        l.s = 0.8 * std::min(dw / d_.larg, dh / d_.dExt);
        if (!(l.s > 0) || !std::isfinite(l.s))
            l.s = 0;  // no room, or no reel to scale: everything is drawn at one point
        const double s = l.s;
        W = d_.larg * s;
        Dext = d_.dExt * s;
        l.Dint = d_.dInt * s;
        l.rad = (d_.dExt - d_.dInt) * s / 2;
        redInt = d_.redI * s;
        Alt = d_.sup * s;
        lr = itrunc(d_.lRed * s);
        rr = itrunc(d_.rRed * s);
        l.x0 = itrunc(1300 * s + a_.x);
        l.y0 = itrunc((static_cast<double>(a_.y) + dh - 75) - Dext);
        quarter = l.rad / 4;
        l.xL = l.x0 + lr + 2;
        l.xR = itrunc(l.x0 + W - rr);
    }

    void frameCoil(const Container& c, Canvas& m)
    {
        FillLayout& l = layout;
        const double dy = a_.y, dh = a_.height, dw = a_.width;
        int maxW = 0;
        for (const auto& t : c.tramos())
            maxW = std::max(maxW, m.TextWidth("## - " + (t->est ? t->est->cod : std::string())));
        const int mm = itrunc(dw * 0.05);

        // Scale: the largest of the tried factors at which the drawing and the
        // label column leave a margin on every side.
        const double g1 = dw / (d_.dExt / 2);
        const double g2 = dh / d_.larg;
        double fit = g1 <= g2 ? g1 : g2;
        if (!(fit > 0) || !std::isfinite(fit))
            fit = 0;  // no room, or nothing to scale: everything is drawn at one point
        const int hw = a_.width / 2;
        const int hh = a_.height / 2;
        float k = 1.0f;
        l.fs = 11;
        for (;;) {
            l.s = fit * k;
            const double s = l.s;
            l.rad = (d_.dExt - d_.dInt) * s / 2;
            l.Hpx = d_.larg * s;
            l.Dint = d_.dInt * s;
            redInt = d_.redI * s;
            l.redExt = d_.redE * s;
            const int w100 = m.TextWidth("100%");
            l.x0 = itrunc(hw - l.rad / 2 - (w100 + 20 * s) - mm);
            if (a_.height > 1000)
                l.y0 = itrunc(3000 - l.Hpx + dy);
            else
                l.y0 = itrunc(hh + dy - (100 * s + l.Hpx) / 2);
            const float left = toFloat(l.x0 - 100 * s - 20 * s - w100);
            const float right = toFloat(dw - (l.x0 + l.rad + l.Dint / 2 + 30 * s + maxW + mm));
            const float topMargin = toFloat(l.y0 - dy);
            const float bottomMargin = toFloat((dy + dh) - (l.y0 + l.Hpx + 100 * s));
            l.rightMargin = right;
            k = static_cast<float>(k - 0.2);
            if (rules_.scaleFontFromFit)
                l.fs = std::max(l.fs - 1, 9);
            const bool fits = left > 0 && right > 0 && topMargin > 0 && bottomMargin > 0;
            if (fits || k < kLastFactor)
                break;
        }
        if (!rules_.scaleFontFromFit)
            l.fs = 10;
        quarter = l.Hpx / 4;
        l.xL = rules_.fromOuterWall ? itrunc(l.x0 + 2 + l.redExt) : l.x0 + 2;
        l.xR = itrunc(l.x0 + l.rad - redInt);
    }

    ContainerInputs in_;
    Dims d_;
    DrawArea a_;
    bool reel_ = true;
    CoilRules rules_ = kCarouselRules;
};

Color wellColour(const Tramo& t) { return t.poco ? static_cast<Color>(t.poco->cor) : kWhite; }

// The reel without its winding: background, reductions, flanges and hub,
// percentage scale, safety factor, supports, deck and axis.
void drawReelFrame(Canvas& c, const Picture& p, const DrawArea& a)
{
    const FillLayout& l = p.layout;
    const Dims& d = p.dims();
    const double s = l.s;
    const int x0 = l.x0, y0 = l.y0;
    const double W = p.W, Dext = p.Dext, Dint = l.Dint, rad = l.rad, redInt = p.redInt, Alt = p.Alt;
    const int rr = p.rr, lr = p.lr;
    clearBackground(c, a.y, a.height, a.width);

    // Hub increase above and below the hub, and the reductions at both flanges.
    c.pen.color = kBlack;
    c.brush = {kReduction, BrushStyle::bsSolid};
    c.Rectangle(x0, itrunc(y0 + rad + Dint), itrunc(x0 + W), itrunc(y0 + rad + Dint + redInt));
    c.Rectangle(x0, itrunc(y0 + rad), itrunc(x0 + W), itrunc(y0 + rad - redInt));
    c.Rectangle(itrunc(x0 + W), y0, itrunc(x0 - rr + W), itrunc(y0 + Dext));
    c.Rectangle(x0, y0, x0 + lr, itrunc(y0 + Dext));

    // Flanges and hub.
    c.pen.width = 1;
    c.brush = {kSteel, BrushStyle::bsSolid};
    c.Polygon({{x0, y0},
               {x0, itrunc(y0 + rad)},
               {itrunc(x0 + W), itrunc(y0 + rad)},
               {itrunc(x0 + W), y0},
               {itrunc(x0 + W + 200 * s), y0},
               {itrunc(x0 + W + 200 * s), itrunc(y0 + Dext)},
               {itrunc(x0 + W), itrunc(y0 + Dext)},
               {itrunc(x0 + W), itrunc(y0 + rad + Dint)},
               {x0, itrunc(y0 + rad + Dint)},
               {x0, itrunc(y0 + Dext)},
               {itrunc(x0 - 200 * s), itrunc(y0 + Dext)},
               {itrunc(x0 - 200 * s), y0}});

    // Percentage scale: 0 % on the hub surface, 100 % at the flange rim.
    c.brush.color = kWhite;
    c.font.size = 10;
    for (int k = 0; k <= 4; ++k) {
        const std::string text = std::to_string(k * 25) + "%";
        const int yk = itrunc(y0 + rad - k * p.quarter);
        line(c, x0, yk, itrunc(x0 - 1000 * s), yk);
        const int th = c.TextHeight(text);
        c.TextOut(itrunc(x0 - 1000 * s), itrunc(y0 + rad - k * p.quarter - th - 10 * s), text);
    }

    drawSafetyFactor(c, d.fVol, rad, x0, y0, x0 + W + Dint / 2 + 0.2 * (x0 - static_cast<double>(a.x)),
                     a.x + a.width, s);

    // Supports.
    c.brush = {kBlack, BrushStyle::bsSolid};
    c.Rectangle(itrunc(x0 - 300 * s), itrunc(y0 + Dext), itrunc(x0 + 100 * s), itrunc(y0 + Dext + Alt));
    c.Rectangle(itrunc(x0 - 100 * s + W), itrunc(y0 + Dext), itrunc(x0 + 300 * s + W), itrunc(y0 + Dext + Alt));

    // Deck, axis and the axis height above the deck.
    c.pen.width = 1;
    c.pen.style = PenStyle::psSolid;
    const int yd = itrunc(y0 + Dext + Alt);
    line(c, itrunc(x0 + 30 + W), yd, itrunc(x0 + W + 1200 * s), yd);
    c.brush.color = kWhite;
    c.pen.style = PenStyle::psDashDot;
    const int ya = itrunc(y0 + rad + Dint / 2);
    line(c, x0 - 40, ya, itrunc(x0 + W + 1200 * s), ya);
    c.brush.color = kBlack;
    c.pen.style = PenStyle::psSolid;
    line(c, itrunc(x0 + W + 1000 * s), ya, itrunc(x0 + W + 1000 * s), yd);
    c.brush.color = kWhite;
    c.TextOut(itrunc(x0 + W + 800 * s), itrunc(y0 + 1.5 * rad + Dint - 20),
              spoolmar::showEditable((d.dExt * 0.5 + d.sup) * 0.001) + "m");
}

void drawReel(const Container& ct, const FillResult& r, Canvas& c, Picture& p, const DrawArea& a)
{
    drawReelFrame(c, p, a);
    FillLayout& l = p.layout;
    const double s = l.s;
    const int x0 = l.x0, y0 = l.y0;
    const double dw = a.width;
    const auto& tramos = ct.tramos();
    const int n = static_cast<int>(std::min(tramos.size(), r.sections.size()));
    for (int i = 0; i < n; ++i) {
        const Tramo& t = *tramos[static_cast<size_t>(i)];
        const SectionResult& sr = r.sections[static_cast<size_t>(i)];
        c.brush = {wellColour(t), BrushStyle::bsSolid};
        for (int k = sr.first; k < sr.end && k < static_cast<int>(r.placements.size()); ++k)
            p.draw(r, r.placements[static_cast<size_t>(k)], &c);
        const CanvasPoint anchor = p.anchor(r, sr);
        l.lastAnchor = anchor;

        const std::string text = sectionLabel(i, t);
        const int yl = itrunc(y0 + p.Dext / 2 - 300 * s * (i + 1));
        const int g = itrunc(dw - (x0 + p.W));
        const double xt = x0 + p.W + 0.2 * g;
        line(c, anchor.x, anchor.y, anchor.x, yl);
        c.brush.color = kWhite;
        const int tw = c.TextWidth(text);
        c.LineTo(itrunc(xt + tw), yl);
        const int th = c.TextHeight(text);
        c.TextOut(itrunc(xt), itrunc(y0 + p.Dext / 2 - 300 * s * (i + 1) - th - 10 * s), text);
    }

    // Clearance between the bottom of the winding and the deck.
    const int layer = static_cast<int>(r.layerStarts.size()) - 1;
    const int yBot = p.bottom(r, std::max(layer, 0));
    const double E = r.end.E;
    c.brush.color = kWhite;
    const int yF = itrunc(y0 + p.Dext + p.Alt);
    const int yW = itrunc(yBot + E * s);
    const double xm = p.W / 2 + x0;
    line(c, itrunc(xm - 150 * s), yF, itrunc(xm + 150 * s), yF);
    line(c, itrunc(xm - 150 * s), yW, itrunc(xm + 150 * s), yW);
    line(c, itrunc(xm), yW, itrunc(xm), yF);
    const double Q = y0 + p.Dext + p.Alt;
    // A winding below the deck leaves no clearance to dimension.
    const std::string clearance =
        r.figures.clearance >= 0 ? clearanceText(r.figures.clearance) : tr("invalid");
    int xText = itrunc(xm + 150 * s);
    int yText = itrunc(Q - (Q - (yBot + E * s)) / 2 - 180 * s);
    if (yText < yW) {
        // Too little room between the winding and the deck (or none, the reel
        // loaded beyond its height): the label goes beside the right support,
        // on the deck, where no pipe is drawn; past the axis height's line if
        // it would cross it.
        const int tw = c.TextWidth(clearance);
        const double xAxisLine = x0 + p.W + 1000 * s;
        xText = itrunc(x0 + p.W + 300 * s + 40 * s);
        if (xText + tw > xAxisLine - 20 * s)
            xText = itrunc(xAxisLine + 40 * s);
        yText = itrunc(yF - c.TextHeight(clearance) - 20 * s);
    }
    c.TextOut(xText, yText, clearance);
    c.brush.style = BrushStyle::bsSolid;
}

void drawCoil(const Container& ct, const FillResult& r, Canvas& c, Picture& p, const DrawArea& a)
{
    FillLayout& l = p.layout;
    const CoilRules& rules = p.rules();
    const double s = l.s;
    const int x0 = l.x0, y0 = l.y0;
    const double rad = l.rad, Hpx = l.Hpx, Dint = l.Dint;
    const int Xa = itrunc(x0 + rad + Dint / 2);

    clearBackground(c, a.y, a.height, a.width);

    // Outer reduction and core increase.
    c.pen.color = kBlack;
    c.brush = {kReduction, BrushStyle::bsSolid};
    c.Rectangle(x0, y0, itrunc(x0 + l.redExt), itrunc(y0 + Hpx));
    c.Rectangle(itrunc(x0 + rad), y0, itrunc(x0 - p.redInt + rad), itrunc(y0 + Hpx));

    // Floor, half the core and, for a basket, the outer wall.
    c.pen.width = 1;
    c.brush = {kSteel, BrushStyle::bsSolid};
    const int Fy = itrunc(y0 + Hpx);
    const int Fb = itrunc(y0 + Hpx + 100 * s);
    const int Xc = itrunc(x0 + rad);
    if (rules.drawOuterWall) {
        const int Xw = itrunc(x0 - 100 * s);
        c.Polygon({{x0, y0}, {x0, Fy}, {Xc, Fy}, {Xc, y0}, {Xa, y0}, {Xa, Fb}, {Xw, Fb}, {Xw, y0}, {x0, y0}});
    } else {
        c.Polygon({{x0, Fy}, {Xc, Fy}, {Xc, y0}, {Xa, y0}, {Xa, Fb}, {x0, Fb}});
    }

    // Axis.
    c.brush.color = kWhite;
    c.pen.style = PenStyle::psDashDot;
    line(c, Xa, itrunc(y0 - 200 * s), Xa, itrunc(y0 + Hpx + 400 * s));
    c.pen.style = PenStyle::psSolid;
    c.font.size = l.fs;

    // Percentage scale: 0 % on the floor, 100 % at the top.
    for (int k4 = 0; k4 <= 4; ++k4) {
        const std::string text = std::to_string(k4 * 25) + "%";
        const int yk = itrunc(y0 + Hpx - k4 * p.quarter);
        const int tw = c.TextWidth(text);
        const double xt = rules.drawOuterWall ? x0 - 100 * s - 20 * s - tw
                                              : x0 - static_cast<double>(0.1f) * x0 - 100 * s - tw;
        line(c, x0, yk, itrunc(xt), yk);
        const int th = c.TextHeight(text);
        c.TextOut(itrunc(xt), itrunc(y0 + Hpx - k4 * p.quarter - th - 10 * s), text);
    }

    drawSafetyFactor(c, p.dims().fVol, Hpx, x0, y0, x0 + rad + Dint / 2 + 0.2 * x0, a.width, s);

    const auto& tramos = ct.tramos();
    const int n = static_cast<int>(std::min(tramos.size(), r.sections.size()));
    for (int i = 0; i < n; ++i) {
        const Tramo& t = *tramos[static_cast<size_t>(i)];
        const SectionResult& sr = r.sections[static_cast<size_t>(i)];
        c.brush = {wellColour(t), BrushStyle::bsSolid};
        for (int k = sr.first; k < sr.end && k < static_cast<int>(r.placements.size()); ++k)
            p.draw(r, r.placements[static_cast<size_t>(k)], &c);
        const CanvasPoint anchor = p.anchor(r, sr);
        l.lastAnchor = anchor;
        if (i == 0)
            l.firstY = static_cast<float>(anchor.y);

        // Labels rise in a column from the first section's anchor.
        const std::string text = sectionLabel(i, t);
        const int th = c.TextHeight(text);
        const double xl = rules.labelsFromMargin ? x0 + rad + Dint / 2 + 0.2 * l.rightMargin
                                                 : x0 + rad + Dint / 2 + 0.2 * x0;
        c.brush.color = kWhite;
        line(c, anchor.x, anchor.y, itrunc(xl),
             itrunc(static_cast<double>(l.firstY) - static_cast<double>(th) * i - 5.0 * i));
        c.TextOut(itrunc(rules.labelsFromMargin ? xl : xl - 10),
                  itrunc(static_cast<double>(l.firstY) - static_cast<double>(th) * (i + 1) - 5.0 * i), text);
    }
    if (rules.whiteBrushAfter)
        c.brush.color = kWhite;
}

} // namespace

FillLayout drawFill(const Container& c, const FillResult& r, Canvas& canvas, const DrawArea& area)
{
    Picture p(c, canvas, area);
    if (p.reel())
        drawReel(c, r, canvas, p, area);
    else
        drawCoil(c, r, canvas, p, area);
    p.layout.at = p.standing(r, static_cast<int>(r.placements.size()));
    return p.layout;
}

FillLayout layoutFill(const Container& c, Canvas& measure, const DrawArea& area)
{
    Picture p(c, measure, area);
    return p.layout;
}

int drawPlacement(const Container& c, const FillResult& r, const FillLayout& layout, const Placement& pl,
                  Canvas* canvas)
{
    // The frame's text measurements are already in the layout: nothing is measured again.
    struct NoText final : Canvas {
        void Rectangle(int, int, int, int) override {}
        void Ellipse(int, int, int, int) override {}
        void Polygon(const std::vector<CanvasPoint>&) override {}
        void MoveTo(int, int) override {}
        void LineTo(int, int) override {}
        void FillRect(int, int, int, int) override {}
        void TextOut(int, int, const std::string&) override {}
        int TextWidth(const std::string&) override { return 0; }
        int TextHeight(const std::string&) override { return 0; }
        void Draw(int, int, const Bitmap&) override {}
        void StretchDraw(int, int, int, int, const Bitmap&) override {}
    } none;
    Picture p(c, none, {});
    p.layout = layout;
    // The reel's scaled sizes follow from the scale alone.
    const ContainerInputs in = inputsOf(c);
    p.Dext = dim(in.diamExt) * layout.s;
    p.redInt = dim(in.diamIntRed) * layout.s;
    return p.draw(r, pl, canvas);
}

} // namespace spoolmar
