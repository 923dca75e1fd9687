#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/report/LabelSeparatingCanvas.h"
#include "core/report/ReportGeometry.h"

class Canvas;

namespace spoolmar::report {

// What a section's label says: its index in stowing order and its number, and its
// structure where there is room; shown in red when the section is bent below its MBR.
struct SectionLabel {
    std::string full;   // "12  S-0012  FL-6-PRD"
    std::string brief;  // "12  S-0012"
    bool warn = false;
};

// Places the section labels of a side view page in one column beside the
// container's figure, each with a leader to its section, in stowing order: the
// labels that do not fit continue beside the same figure drawn again on the next
// page. Within a page the labels stand in the order of the points they name, so
// that no leader crosses another; each leader runs level from its section out of
// the figure, then to its label.
class SideViewLabels {
public:
    SideViewLabels(const ReportGeometry& g, std::vector<SectionLabel> texts);

    // The top of the band the labels may use (below the page's text lines).
    void setBandTop(int top) { bandTop_ = top; }
    // Places the labels from the first not yet placed beside the figure on its canvas;
    // draws them and their leaders when drawing, else only measures. False when the
    // figure leaves no room for a single label.
    bool placeBeside(Canvas& canvas, bool drawing, const LabelSeparatingCanvas& figure);
    bool allPlaced() const { return next_ >= total_; }
    // Writes as many of the labels left as fit on a page without a figure, in columns
    // from `top` down; false when not even one fits (a sheet too small).
    bool placeMore(Canvas& page, bool drawing, int top);

    // The boxes of the labels written, for a look inside (tests).
    std::vector<Box> written;

private:
    // Between the figure and its column of labels, where the leaders turn.
    int fanWidth(Canvas& canvas, int bodyRight) const;
    struct Slot {
        int x, y;
    };
    // Free places for a label at the type size, in columns from `left` (one column
    // when oneColumn), clear of `taken`; h receives a place's height.
    std::vector<Slot> slotsAt(Canvas& canvas, int size, int width, const std::vector<Box>& taken, int left, int top,
                              int bottom, bool oneColumn, int& h) const;
    // The texts of labels [from, to) at the type size for a width: the full text, else
    // the brief one, else shortened.
    std::vector<std::string> textsFor(Canvas& canvas, int size, size_t from, size_t to, int width) const;

    ReportGeometry g_;
    std::vector<SectionLabel> texts_;
    int gap_;
    int bandTop_;
    int bandBottom_;
    size_t total_ = 0;
    size_t next_ = 0;  // the first label not placed yet, in stowing order
    int size_ = 8;
};

}  // namespace spoolmar::report
