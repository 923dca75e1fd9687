// Coiling shared by carousels and baskets: rows stacked from the floor between
// the outer side and the core, and the half cross-section drawing.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/calc/CalcMath.h"
#include "core/calc/DrawParts.h"
#include "core/calc/SectionWinding.h"
#include "core/containers/CoiledContainer.h"
#include "core/draw/Canvas.h"
#include "core/draw/MeasuringCanvas.h"
#include "core/records/Estrutura.h"
#include "core/records/Poco.h"
#include "core/records/Tramo.h"

using namespace calc;

namespace {

// The search for a scale at which drawing and labels fit tries the factors
// 1.0, 0.8, ... 0.2; when even 0.2 does not fit, that scale is kept (the next
// factor is zero).
constexpr float kLastFactor = 0.1f;

} // namespace

int CoiledContainer::placeCoil(int turn, Canvas* canvas)
{
    if (usable < pos + H) {
        // The position does not fit whole: a new row starts on top, running back.
        pos = 0;
        count = 0;
        yBase = itrunc(y0 + Hpx - rows * s);
        rows = itrunc(rows + E);
        dir = -dir;
        xp = dir == -1 ? xR : xL;
        E = H;
    }
    pos = itrunc(pos + H);
    xp = dir == 1 ? itrunc(pos * s * dir + xL) : itrunc(pos * s * dir + xR);
    R = R - dir * H;
    if (R0 > R)
        R0 = itrunc(R);
    if (canvas) {
        const int e = dir == -1 ? -1 : 0;
        const int x1 = itrunc(xp - std::ceil(H * s * dir));
        const int y1 = itrunc(yBase - std::ceil(H * s));
        if (turn != 0)
            canvas->Ellipse(x1, y1, xp + e, yBase);
        else
            canvas->Rectangle(x1, y1, xp + e, yBase);
    }
    return xp;
}

void CoiledContainer::coil(const CoilRules& rules, Canvas* canvas, int /*x: not used*/, int y, int height,
                           int width)
{
    // Dimensions made finite and bounded; real values pass unchanged.
    const double dExt = calc::dim(diamExt);
    const double dInt = calc::dim(diamInt);
    const double larg = calc::dim(largura);
    const double redI = calc::dim(diamIntRed);
    const double redE = calc::dim(diamExtRed);
    const double fVol = calc::factor(fSegVol);
    const double dy = y, dh = height, dw = width;

    // Text is measured even without a picture: the layout depends on it.
    MeasuringCanvas measuring;
    Canvas& m = canvas ? *canvas : measuring;

    count = 0;
    H = 0;

    int maxW = 0;
    for (const auto& t : tramos())
        maxW = std::max(maxW, m.TextWidth("## - " + (t->est ? t->est->cod : std::string())));
    const int mm = itrunc(dw * 0.05);

    // Scale: the largest of the tried factors at which the drawing and the
    // label column leave a margin on every side.
    const double g1 = dw / (dExt / 2);
    const double g2 = dh / larg;
    double fit = g1 <= g2 ? g1 : g2;
    if (!(fit > 0) || !std::isfinite(fit))
        fit = 0;  // no room, or nothing to scale: everything is drawn at one point
    const int hw = width / 2;
    const int hh = height / 2;
    float k = 1.0f;
    fs = 11;
    for (;;) {
        s = fit * k;
        rad = (dExt - dInt) * s / 2;
        Hpx = larg * s;
        Dint = dInt * s;
        redInt = redI * s;
        redExt = redE * s;
        const int w100 = m.TextWidth("100%");
        x0 = itrunc(hw - rad / 2 - (w100 + 20 * s) - mm);
        if (height > 1000)
            y0 = itrunc(3000 - Hpx + dy);
        else
            y0 = itrunc(hh + dy - (100 * s + Hpx) / 2);
        const float left = calc::toFloat(x0 - 100 * s - 20 * s - w100);
        const float right = calc::toFloat(dw - (x0 + rad + Dint / 2 + 30 * s + maxW + mm));
        const float top = calc::toFloat(y0 - dy);
        const float bottom = calc::toFloat((dy + dh) - (y0 + Hpx + 100 * s));
        rightMargin = right;
        k = static_cast<float>(k - 0.2);
        if (rules.scaleFontFromFit)
            fs = std::max(fs - 1, 9);
        const bool fits = left > 0 && right > 0 && top > 0 && bottom > 0;
        if (fits || k < kLastFactor)
            break;
    }
    if (!rules.scaleFontFromFit)
        fs = 10;

    quarter = Hpx / 4;
    xL = rules.fromOuterWall ? itrunc(x0 + 2 + redExt) : x0 + 2;
    xR = itrunc(x0 + rad - redInt);

    const int Xa = itrunc(x0 + rad + Dint / 2);
    if (canvas) {
        Canvas& c = *canvas;
        clearBackground(c, y, height, width);

        // Outer reduction and core increase.
        c.pen.color = kBlack;
        c.brush = {kReduction, BrushStyle::bsSolid};
        c.Rectangle(x0, y0, itrunc(x0 + redExt), itrunc(y0 + Hpx));
        c.Rectangle(itrunc(x0 + rad), y0, itrunc(x0 - redInt + rad), itrunc(y0 + Hpx));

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
        c.font.size = fs;

        // Percentage scale: 0 % on the floor, 100 % at the top.
        for (int k4 = 0; k4 <= 4; ++k4) {
            const std::string text = std::to_string(k4 * 25) + "%";
            const int yk = itrunc(y0 + Hpx - k4 * quarter);
            const int tw = c.TextWidth(text);
            const double xt = rules.drawOuterWall ? x0 - 100 * s - 20 * s - tw
                                                  : x0 - static_cast<double>(0.1f) * x0 - 100 * s - tw;
            line(c, x0, yk, itrunc(xt), yk);
            const int th = c.TextHeight(text);
            c.TextOut(itrunc(xt), itrunc(y0 + Hpx - k4 * quarter - th - 10 * s), text);
        }

        drawSafetyFactor(c, fVol, Hpx, x0, y0, x0 + rad + Dint / 2 + 0.2 * x0, width, s);
    }

    // Coiling start: a carousel from the core outwards, a basket from its
    // outer wall (clear of the outer reduction) inwards.
    if (rules.fromOuterWall) {
        dir = 1;
        xp = xL;
    } else {
        dir = -1;
        xp = xR;
    }
    pos = 0;
    usable = rules.fromOuterWall ? itrunc((dExt - dInt) / 2 - redI - redE) : itrunc((dExt - dInt) / 2 - redI);
    yBase = itrunc(y0 + Hpx);
    E = 0;
    rows = 0;
    R = rules.fromOuterWall ? dExt / 2 - redE : dInt / 2 + redI;
    A = 0;

    int placed = 0;  // positions of the whole calculation, bounded by kMaxPositions
    const int n = numTramos();
    for (int i = 0; i < n; ++i) {
        Tramo& t = *tramoAt(i);
        R0 = itrunc(R);
        if (canvas)
            canvas->brush = {t.poco ? static_cast<Color>(t.poco->cor) : kWhite, BrushStyle::bsSolid};

        if (t.est) {
            H = calc::dim(t.est->diamExt);
            rem = calc::millimetresToWind(t.comp);
            if (pos + H < usable && H > E) {
                rows = itrunc(rows + (H - E));
                E = H;
            }
        } else {
            // No structure: no pipe to coil.
            t.mbrExcedido = false;
            rem = 0;
        }
        // The bend test takes the smallest radius the coils reached, before the top laps.
        // Positions go through the virtual colocaVolta, as on a reel.
        const CanvasPoint anchor = calc::windSection(
            t.est ? t.fLaps : 0, t.est ? t.tLaps : 0, rem, count, placed, R,
            [&](int turn) { colocaVolta(turn, canvas); },
            [&] { return CanvasPoint{itrunc(xp - H * s * 0.5 * dir), itrunc(yBase - H * s * 0.5)}; },
            [&] {
                if (t.est)
                    t.mbrExcedido = R0 + H / 2 < calc::dim(t.est->mbr);
            },
            [&] { return CanvasPoint{xp, yBase}; });
        ax = anchor.x;
        ay = anchor.y;
        if (i == 0)
            firstY = static_cast<float>(ay);

        if (canvas) {
            // Labels rise in a column from the first section's anchor.
            Canvas& c = *canvas;
            const std::string text = sectionLabel(i, t);
            const int th = c.TextHeight(text);
            const double xl = rules.labelsFromMargin ? x0 + rad + Dint / 2 + 0.2 * rightMargin
                                                     : x0 + rad + Dint / 2 + 0.2 * x0;
            c.brush.color = kWhite;
            line(c, ax, ay, itrunc(xl), itrunc(static_cast<double>(firstY) - static_cast<double>(th) * i - 5.0 * i));
            c.TextOut(itrunc(rules.labelsFromMargin ? xl : xl - 10),
                      itrunc(static_cast<double>(firstY) - static_cast<double>(th) * (i + 1) - 5.0 * i), text);
        }
    }
    if (canvas && rules.whiteBrushAfter)
        canvas->brush.color = kWhite;

    storeFigures();
}

void CoiledContainer::storeFigures()
{
    const double dExt = calc::dim(diamExt);
    const double dInt = calc::dim(diamInt);
    const double larg = calc::dim(largura);
    // Filled half cross-section: completed rows, plus the positions of the current row.
    K = (dExt - dInt) * larg / 2;
    A = (rows - E) * (dExt - dInt) / 2 + count * E * H;
    pctVol = calc::percentFilled(A, K, calc::factor(fSegVol));
    altura = rows;
    volume = calc::filledVolume(dExt, dInt, larg, pctVol);
}
