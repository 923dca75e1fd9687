#include "core/report/TitleTab.h"

#include <algorithm>

#include "core/draw/Canvas.h"
#include "core/report/ReportColours.h"
#include "core/report/ReportDrawing.h"
#include "core/report/ReportPager.h"
#include "core/report/TextFit.h"

namespace spoolmar::report {

int drawTitleTab(ReportPager& p, const std::string& title, bool draw)
{
    const ReportGeometry& g_ = p.g;
    Canvas& cv = draw ? p.canvas() : p.measuring();
    solidPen(cv);
    solidBrush(cv, kContainerTitle);
    setFont(cv, 10, true);
    // A long description widens the title's tab rather than running out of it, up
    // to the width of the table below; then smaller type, then more lines.
    const int inset = g_.inch(0.12);
    const int widest = g_.L + p.titleWidth;
    const int right = std::min(std::max(g_.L + g_.inch(2.36), g_.L + cv.TextWidth(title) + 2 * inset), widest);
    const Fit fit = fitText(cv, title, right - g_.L - 2 * inset, 10, 7, 3);
    setFont(cv, fit.size, true);
    const int h = cv.TextHeight("Ag");
    const int height = std::max(trunc(g_.R), h * static_cast<int>(fit.lines.size()) + g_.inch(0.04));
    if (draw)
        drawFitted(cv, fit, g_.L, p.y, right, p.y + height, CellMode::Left, inset);
    return height;
}

}  // namespace spoolmar::report
