#pragma once
#include <functional>
#include <string>

#include "core/report/ReportGeometry.h"
#include "core/report/ReportSurface.h"

class Canvas;

namespace spoolmar::report {

class PageFrame;

// The pages of one pass of the report over a surface: which page is under way,
// whether it is drawn or only measured, and where its next line goes.
class ReportPager {
public:
    ReportPager(ReportSurface& surface, const ReportGeometry& geometry, const PageFrame& frame)
        : g(geometry), surface_(surface), frame_(frame)
    {
    }

    // Opens the next page with its header and footer; false, opening none, once the
    // surface has every page it wants (the layout then stops).
    bool newPage();
    // A new page going on with the table under way: its title again and its header.
    bool continueTable();
    bool finished() const { return finished_; }
    int pages() const { return counter_; }
    // The page under way is drawn, not only measured.
    bool drawing() const { return drawing_; }
    // The page under way; the measuring canvas while it is only measured.
    Canvas& canvas() { return canvas_ ? *canvas_ : surface_.measuringCanvas(); }
    Canvas& measuring() { return surface_.measuringCanvas(); }

    const ReportGeometry g;
    int y = 0;  // where the next line goes on the page under way
    // The table under way: its title, the width its title tab may take, and what
    // repeats under the title on the pages it continues on.
    std::string tableTitle;
    int titleWidth = 0;
    std::function<void()> repeatHeader;

private:
    ReportSurface& surface_;
    const PageFrame& frame_;
    Canvas* canvas_ = nullptr;
    int counter_ = 0;
    bool drawing_ = false;
    bool finished_ = false;
};

}  // namespace spoolmar::report
