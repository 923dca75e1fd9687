/*
 * Moves one report pass from page to page. newPage counts pages and hands out either a real page
 * or the measuring canvas, and continueTable opens a page that carries on the table under way.
 */
#include "core/report/ReportPager.h"

#include "core/report/PageFrame.h"
#include "core/report/ReportDrawing.h"
#include "core/report/TitleTab.h"
#include "core/support/Translation.h"

namespace spoolmar::report {

bool ReportPager::newPage()
{
    // Once the surface says it is done, finished_ stays set, so every later call returns false.
    if (finished_ || surface_.done(counter_)) {
        finished_ = true;
        return false;
    }
    ++counter_;
    drawing_ = surface_.wants(counter_);
    canvas_ = drawing_ ? &surface_.newPage() : &surface_.measuringCanvas();
    if (drawing_)
        frame_.draw(*canvas_, g, counter_);
    return true;
}

bool ReportPager::continueTable()
{
    if (!newPage())
        return false;
    y = trunc(g.T + g.R);
    // The title tab overlaps the line above by one unit; any header callback then runs below it.
    y = trunc(y + drawTitleTab(*this, tableTitle + " " + tr("(continued)"), drawing_) - 1);
    y = trunc(y + g.inch(0.02));
    if (repeatHeader)
        repeatHeader();
    return true;
}

}  // namespace spoolmar::report
