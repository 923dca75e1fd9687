#pragma once
#include <cstddef>
#include <vector>

#include "core/report/LabelSeparatingCanvas.h"
#include "core/report/ReportGeometry.h"

class Canvas;

namespace spoolmar::report {

// Places the section labels of a side view page in the free places beside the
// container's figure, each with a leader to its section, at the largest type that
// gives every label a place; labels that find no room continue, in stowing order,
// on pages of their own.
class SideViewLabels {
public:
    explicit SideViewLabels(const ReportGeometry& g);

    // Places the labels that the figure held back beside it on the figure's canvas;
    // draws them and their leaders when drawing, else only measures.
    void placeBeside(Canvas& canvas, bool drawing, const LabelSeparatingCanvas& figure);
    bool allPlaced() const { return next_ >= labels_.size(); }
    // Writes as many of the labels left as fit on a page of their own, in columns
    // from `top` down; false when not even one fits (a sheet too small).
    bool placeMore(Canvas& page, bool drawing, int top);

private:
    struct Slot {
        int x, y;
    };
    // Free places for a label at the type size, in columns from `left`, clear of `taken`;
    // width and h receive a place's size.
    std::vector<Slot> slotsAt(Canvas& canvas, int size, const std::vector<Box>& taken, int left, int top, int bottom,
                              int& width, int& h) const;

    ReportGeometry g_;
    int gap_;
    int bandTop_;
    int bandBottom_;
    std::vector<LabelSeparatingCanvas::Label> labels_;  // in the order they are placed
    int size_ = 8;
    size_t next_ = 0;  // the first label not placed yet
};

}  // namespace spoolmar::report
