#include "core/report/SideViewLabels.h"

#include <algorithm>

#include "core/draw/Canvas.h"
#include "core/report/ReportDrawing.h"
#include "core/report/TextFit.h"

namespace spoolmar::report {

SideViewLabels::SideViewLabels(const ReportGeometry& g)
    : g_(g), gap_(g.inch(0.08)), bandTop_(trunc(3.45 * g.ppi)), bandBottom_(g.B - gap_)
{
}

std::vector<SideViewLabels::Slot> SideViewLabels::slotsAt(Canvas& m, int size, const std::vector<Box>& taken,
                                                          int left, int top, int bottom, int& width, int& h) const
{
    setFont(m, size, false);
    h = m.TextHeight("Ag");
    width = 0;
    for (const auto& l : labels_)
        width = std::max(width, m.TextWidth(l.text));
    std::vector<Slot> slots;
    for (int x = left; x + width <= g_.Rt; x += width + 2 * gap_) {
        for (int y = top; y + h <= bottom; y += h) {
            const Box box{x - gap_ / 2, y, x + width, y + h};
            bool free = true;
            for (const Box& t : taken)
                if (box.intersects(t)) {
                    free = false;
                    break;
                }
            if (free)
                slots.push_back({x, y});
        }
    }
    return slots;
}

void SideViewLabels::placeBeside(Canvas& cv, bool drawing, const LabelSeparatingCanvas& figure)
{
    labels_ = figure.labels;
    next_ = 0;
    if (labels_.empty())
        return;
    // Top to bottom by the point each label names, so that leaders of one column do not cross.
    std::stable_sort(labels_.begin(), labels_.end(),
                     [](const auto& a, const auto& b) { return a.anchor.y < b.anchor.y; });

    const int gap = gap_;
    int bodyRight = trunc(g_.L + 1.6 * g_.ppi);
    for (const Box& b : figure.shapes)
        bodyRight = std::max(bodyRight, b.right);

    // Free places beside the figure, column by column, at the largest type that gives
    // every label a place.
    int size = 8, width = 0, h = 0;
    std::vector<Slot> slots;
    for (; size >= kMinTextSize; --size) {
        slots = slotsAt(cv, size, figure.occupied, bodyRight + 2 * gap, bandTop_, bandBottom_, width, h);
        if (slots.size() >= labels_.size())
            break;
    }
    size_ = std::max(size, kMinTextSize);
    if (slots.size() < labels_.size()) {
        // Not all fit: the labels in stowing order, the first stowed lowest as in the
        // container, the last ones continued on a page of their own.
        labels_ = figure.labels;
        std::stable_sort(slots.begin(), slots.end(),
                         [](const Slot& a, const Slot& b) { return a.x != b.x ? a.x < b.x : a.y > b.y; });
    }
    setFont(cv, size_, false);
    solidPen(cv);
    solidBrush(cv, kWhite);
    const size_t n = labels_.size();
    const size_t placed = std::min(n, slots.size());
    // Each label at the first free place at or below the height of its point, leaving
    // enough places for the labels after it.
    std::vector<size_t> at(placed);
    size_t from = 0;
    for (size_t k = 0; k < placed; ++k) {
        size_t j = from;
        const size_t last = slots.size() - (placed - k);
        while (slots.size() >= n && j < last && slots[j].y + h / 2 < labels_[k].anchor.y &&
               slots[j + 1].x == slots[j].x)
            ++j;
        from = j + 1;
        at[k] = j;
    }
    if (drawing) {
        // Every leader first, then the labels on their white ground over them: a leader
        // to a further column passes under the labels of a nearer one.
        for (size_t k = 0; k < placed; ++k) {
            cv.MoveTo(labels_[k].anchor.x, labels_[k].anchor.y);
            cv.LineTo(slots[at[k]].x - gap / 2, slots[at[k]].y + h / 2);
        }
        for (size_t k = 0; k < placed; ++k)
            cv.TextOut(slots[at[k]].x, slots[at[k]].y, labels_[k].text);
    }
    next_ = placed;
}

bool SideViewLabels::placeMore(Canvas& page, bool drawing, int top)
{
    int w = 0, lh = 0;
    const std::vector<Slot> more = slotsAt(page, size_, {}, g_.L, top, bandBottom_, w, lh);
    if (more.empty())
        return false;
    setFont(page, size_, false);
    for (size_t k = 0; k < more.size() && next_ < labels_.size(); ++k, ++next_)
        if (drawing)
            page.TextOut(more[k].x, more[k].y, labels_[next_].text);
    return true;
}

}  // namespace spoolmar::report
