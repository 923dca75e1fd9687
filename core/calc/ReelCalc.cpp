// Winding of a reel: layers between the flanges, left to right and back,
// and the side view of the reel with its winding.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/calc/CalcMath.h"
#include "core/calc/DrawParts.h"
#include "core/calc/SectionWinding.h"
#include "core/containers/Carretel.h"
#include "core/draw/Canvas.h"
#include "core/files/NumberFormat.h"
#include "core/records/Estrutura.h"
#include "core/records/Poco.h"
#include "core/records/Tramo.h"

using namespace calc;

// Places one position of diameter H on the current layer, starting a new layer at the opposite
// flange when it does not fit, and returns the pixel column where the position ends.
int Carretel::colocaVolta(int turn, Canvas* canvas)
{
    // The layer is full: the new layer's top edge lies at radius R from the axis (y0 + Dext/2), R
    // then grows by the finished layer's thickness E, and H becomes the new layer's thickness.
    if (usable < pos + H) {
        // The position does not fit whole: the next layer starts at the other flange.
        pos = 0;
        count = 0;
        yTop = itrunc(y0 + Dext / 2 - R * s);
        yBot = itrunc(y0 + Dext / 2 + R * s + 1);
        R = R + E;
        dir = -dir;
        xp = dir == -1 ? xR : xL;
        E = H;
    }
    // Truncation advances by whole millimetres: with H = 12.7, pos goes 0 → 12 → 24.
    pos = itrunc(pos + H);
    // Left-to-right layers count from xL, right-to-left from xR; with s = 0.5, pos = 24 and xL =
    // 100, xp is 112.
    xp = dir == 1 ? itrunc(pos * s * dir + xL) : itrunc(pos * s * dir + xR);
    // Without a canvas only the column is worked out, for layout and for the figures.
    if (!canvas)
        return xp;

    const double d = std::ceil(H * s);
    // Signed by the direction, so the shape's other edge lies back toward where the layer started.
    const double dd = std::ceil(H * s * dir);
    const int e = dir == -1 ? -1 : 0;
    const int left = itrunc(xp - dd);
    // The position is drawn twice, above the upper winding edge and mirrored below the hub, as the
    // side view shows both sides of the axis.
    if (turn != 0) {
        canvas->Ellipse(left, itrunc(yTop - d), xp + e, yTop);
        canvas->Ellipse(left, itrunc(yBot + d), xp + e, yBot);
    } else {
        canvas->Rectangle(left, itrunc(yTop - d), xp + e, yTop);
        canvas->Rectangle(left, itrunc(yBot + d), xp + e, yBot);
    }
    return xp;
}

void Carretel::storeFigures()
{
    const double dExt = calc::dim(diamExt);
    const double dInt = calc::dim(diamInt);
    const double larg = calc::dim(largura);
    // Filled half cross-section: completed layers and the hub increase, plus
    // the positions of the current layer.
    K = (dExt - dInt) * larg / 2;
    // Completed layers up to R - E plus the current layer's positions. Example: dInt 1000, larg
    // 2000, R 560, E 20, count 10, H 20: 40 × 2000 + 4000 = 84000.
    A = (R - E - dInt / 2) * larg + count * E * H;
    pctVol = calc::percentFilled(A, K, calc::factor(fSegVol));
    volume = calc::filledVolume(dExt, dInt, larg, pctVol);
    // Depth of the winding above the hub surface, the hub increase included, since R starts at
    // dInt/2 + redI.
    altura = R - dInt / 2;
    // Keeps the height figure finite when the dimensions give none.
    if (!std::isfinite(altura))
        altura = 0;
}

void Carretel::calcula(Canvas* canvas, int x, int y, int height, int width)
{
    // Dimensions made finite and bounded; real values pass unchanged.
    const double dExt = calc::dim(diamExt);
    const double dInt = calc::dim(diamInt);
    const double larg = calc::dim(largura);
    const double redI = calc::dim(diamIntRed);
    const double lRed = calc::dim(leftRed);
    const double rRed = calc::dim(rightRed);
    const double sup = calc::dim(altSup);
    const double fVol = calc::factor(fSegVol);
    const double dx = x, dy = y, dh = height, dw = width;

    pctVol = 0;
    altura = 0;
    count = 0;
    H = 0;

    // Fits the reel's width and diameter into the area with a fifth to spare. Example: width 1500,
    // larg 2000, height 1000, dExt 2500: min(0.75, 0.4) × 0.8 = 0.32.
    s = 0.8 * std::min(dw / larg, dh / dExt);
    // A zero width or diameter gives an infinite or undefined scale.
    if (!(s > 0) || !std::isfinite(s))
        s = 0;  // no room, or no reel to scale: everything is drawn at one point

    W = larg * s;
    Dext = dExt * s;
    Dint = dInt * s;
    rad = (dExt - dInt) * s / 2;
    redInt = redI * s;
    Alt = sup * s;
    const int lr = itrunc(lRed * s);
    const int rr = itrunc(rRed * s);

    // Leaves 1300 mm of scaled room left of the reel for the percentage scale and the left flange.
    x0 = itrunc(1300 * s + dx);
    // The reel's lower rim stands 75 pixels above the area's bottom edge.
    y0 = itrunc((dy + dh - 75) - Dext);
    quarter = rad / 4;
    // Layers run between the inner edges of the two reductions; the left side keeps two pixels
    // more.
    xL = x0 + lr + 2;
    xR = itrunc(x0 + W - rr);

    if (canvas) {
        Canvas& c = *canvas;
        clearBackground(c, y, height, width);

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
            // Tick k = 0 lies on the hub surface, k = 4 at the flange rim, a quarter of the depth
            // apart.
            const int yk = itrunc(y0 + rad - k * quarter);
            line(c, x0, yk, itrunc(x0 - 1000 * s), yk);
            const int th = c.TextHeight(text);
            c.TextOut(itrunc(x0 - 1000 * s), itrunc(y0 + rad - k * quarter - th - 10 * s), text);
        }

        drawSafetyFactor(c, fVol, rad, x0, y0, x0 + W + Dint / 2 + 0.2 * (x0 - dx), x + width, s);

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
        // Axis height above the deck: half the outer diameter plus the support height, in metres.
        c.TextOut(itrunc(x0 + W + 800 * s), itrunc(y0 + 1.5 * rad + Dint - 20),
                  formatReal((dExt * 0.5 + sup) * 0.001) + "m");
    }

    // Winding from the left flange, on the hub surface (raised by its increase).
    dir = 1;
    xp = xL;
    pos = 0;
    // Millimetres between the reductions, compared with pos to decide when a layer is full.
    usable = itrunc(larg - lRed - rRed);
    yTop = itrunc(y0 + rad - redInt);
    yBot = itrunc(y0 + rad + Dint + 1 + redInt);
    // With E = 0 the first section's diameter raises R by its whole H, so R is always the outer
    // radius of the current layer and R - E its inner one.
    E = 0;
    R = dInt / 2 + redI;
    A = 0;

    int placed = 0;  // positions of the whole calculation, bounded by kMaxPositions
    const int n = numTramos();
    for (int i = 0; i < n; ++i) {
        Tramo& t = *tramoAt(i);
        if (canvas)
            canvas->brush = {t.poco ? static_cast<Color>(t.poco->cor) : kWhite, BrushStyle::bsSolid};

        if (t.est) {
            H = calc::dim(t.est->diamExt);
            rem = calc::millimetresToWind(t.comp);
            t.mbrExcedido = H / 2 + R < calc::dim(t.est->mbr);
            // A thicker section widens the current layer: its outer radius grows by the
            // difference.
            if (H > E) {
                R = R + (H - E);
                E = H;
            }
        } else {
            // No structure: no pipe to wind.
            t.mbrExcedido = false;
            rem = 0;
        }
        // Each position goes through colocaVolta; the point lambdas read xp and yTop, so they
        // report the state left by the latest placed position.
        const CanvasPoint anchor = calc::windSection(
            t.est ? t.fLaps : 0, t.est ? t.tLaps : 0, rem, count, placed, R,
            [&](int turn) { colocaVolta(turn, canvas); },
            [&] { return CanvasPoint{itrunc(xp - H * s * 0.5 * dir), itrunc(yTop - H * s * 0.5)}; },
            [] {},
            [&] { return CanvasPoint{xp, yTop}; });
        ax = anchor.x;
        ay = anchor.y;

        if (canvas) {
            Canvas& c = *canvas;
            const std::string text = sectionLabel(i, t);
            // Section labels stack upward from the axis height, 300 mm scaled apart per section.
            const int yl = itrunc(y0 + Dext / 2 - 300 * s * (i + 1));
            const int g = itrunc(dw - (x0 + W));
            const double xt = x0 + W + 0.2 * g;
            line(c, ax, ay, ax, yl);
            c.brush.color = kWhite;
            const int tw = c.TextWidth(text);
            c.LineTo(itrunc(xt + tw), yl);
            const int th = c.TextHeight(text);
            c.TextOut(itrunc(xt), itrunc(y0 + Dext / 2 - 300 * s * (i + 1) - th - 10 * s), text);
        }
    }

    // Stored after every section, so the figures describe the whole winding.
    storeFigures();

    if (canvas) {
        // Clearance between the bottom of the winding and the deck.
        Canvas& c = *canvas;
        c.brush.color = kWhite;
        const int yF = itrunc(y0 + Dext + Alt);
        // yBot is the lower layer's inner edge below the axis; adding E·s reaches the winding's
        // lowest point.
        const int yW = itrunc(yBot + E * s);
        const double xm = W / 2 + x0;
        line(c, itrunc(xm - 150 * s), yF, itrunc(xm + 150 * s), yF);
        line(c, itrunc(xm - 150 * s), yW, itrunc(xm + 150 * s), yW);
        line(c, itrunc(xm), yW, itrunc(xm), yF);
        const double Q = y0 + Dext + Alt;
        c.TextOut(itrunc(xm + 150 * s), itrunc(Q - (Q - (yBot + E * s)) / 2 - 180 * s),
                  calc::fixed2((dExt / 2 - R + sup) * 0.001) + "m");
        c.brush.style = BrushStyle::bsSolid;
    }
}
