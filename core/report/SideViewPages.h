#pragma once
#include <functional>
#include <memory>

#include "core/report/ReportFigures.h"
#include "core/report/ReportJob.h"
#include "core/report/ReportPager.h"

class Canvas;
class Container;

namespace spoolmar::report {

class LabelSeparatingCanvas;

// A page for each container of the side view list: its figures and warnings, its
// drawing, and its section labels beside the drawing, continued beside the drawing
// again on the next pages when they are many.
class SideViewPages {
public:
    SideViewPages(ReportPager& pager, const ReportJob& job, const ReportFigures& figures)
        : p_(pager), g_(pager.g), job_(job), figures_(figures)
    {
    }
    // Stops once the pager has finished.
    void layout();

private:
    // The container's figure with its section labels beside it; labels that find no
    // room continue beside the figure drawn again on the next pages.
    // overFirstFigure: what is written over the first figure once it is drawn.
    void drawSideViewFigure(Container& c, int bandTop, std::function<void()> overFirstFigure = {});
    // The container's figure on the page under bandTop, its section labels held back;
    // continued: on a page going on with its labels, under their title.
    std::unique_ptr<LabelSeparatingCanvas> drawFigure(Container& c, Canvas& out, int bandTop, bool continued);
    // The "(continued)" title of the container at the top of a new page; the foot of
    // its last line.
    int drawContinuedTitle(const Container& c, Canvas& page);

    ReportPager& p_;
    const ReportGeometry& g_;
    const ReportJob& job_;
    const ReportFigures& figures_;
};

}  // namespace spoolmar::report
