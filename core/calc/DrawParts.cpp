/*
 * Provides drawing helpers shared by container pictures: background clearing, the safety-factor
 * line and section labels.
 */
#include "core/calc/DrawParts.h"

#include "core/calc/CalcMath.h"
#include "core/records/Estrutura.h"
#include "core/records/Tramo.h"
#include "core/support/Translation.h"

namespace spoolmar::calc {

// The 600-pixel width threshold chooses between clearing a band starting at y and clearing the
// whole surface from the origin.
void clearBackground(Canvas& c, int y, int height, int width)
{
    c.brush = {kWhite, BrushStyle::bsSolid};
    c.pen.color = kWhite;
    if (width > 600)
        c.Rectangle(0, y, width, itrunc(static_cast<double>(y) + height));
    else
        c.Rectangle(0, 0, width, height);
}

void drawSafetyFactor(Canvas& c, double fVol, double span, int x0, int y0, double xEnd, int right, double s)
{
    c.pen.color = kRed;
    c.pen.style = PenStyle::psDash;
    c.font.color = kRed;
    c.font.bold = true;
    if (fVol != 1) {
        // With fVol = 1.1, span 200 and y0 50, the line lies at y = 70.
        const double yLine = (fVol - 1) * span + y0;
        const int ys = itrunc(yLine);
        line(c, x0, ys, itrunc(xEnd), ys);
        const int th = c.TextHeight("Safe factor");
        const std::string label = tr("Safe factor");
        // The label is translated and then kept left of `right` using its translated width.
        c.TextOut(keepTextInside(itrunc(xEnd - 10), c.TextWidth(label), right), itrunc(yLine - th - 10 * s), label);
    }
    // The pen and font are reset even when nothing was drawn.
    c.pen.color = kBlack;
    c.pen.style = PenStyle::psSolid;
    c.font.color = kBlack;
    c.font.bold = false;
}

// i = 0 with code "FLX-4IN" gives "  1 - FLX-4IN". Without a structure, the code part is empty.
std::string sectionLabel(int i, const Tramo& t)
{
    return "  " + std::to_string(i + 1) + " - " + (t.est ? t.est->cod : std::string());
}

}  // namespace spoolmar::calc
