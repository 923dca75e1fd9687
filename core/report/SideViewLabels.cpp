#include "core/report/SideViewLabels.h"

#include <algorithm>
#include <numeric>

#include "core/draw/Canvas.h"
#include "core/report/ReportDrawing.h"
#include "core/report/TextFit.h"

namespace spoolmar::report {

namespace {
constexpr Color kWarning = 0x0000CC;
}

SideViewLabels::SideViewLabels(const ReportGeometry& g, std::vector<SectionLabel> texts)
    : g_(g), texts_(std::move(texts)), gap_(g.inch(0.08)), bandTop_(trunc(3.45 * g.ppi)), bandBottom_(g.B - gap_),
      total_(texts_.size())
{
}

std::vector<std::string> SideViewLabels::textsFor(Canvas& m, int size, size_t from, size_t to, int width) const
{
    setFont(m, size, false);
    std::vector<std::string> out;
    bool full = true;
    for (size_t i = from; i < to && full; ++i)
        full = m.TextWidth(texts_[i].full) <= width;
    for (size_t i = from; i < to; ++i) {
        const std::string& t = full ? texts_[i].full : texts_[i].brief;
        out.push_back(m.TextWidth(t) <= width ? t : elide(m, t, width));
    }
    return out;
}

std::vector<SideViewLabels::Slot> SideViewLabels::slotsAt(Canvas& m, int size, int width,
                                                          const std::vector<Box>& taken, int left, int top,
                                                          int bottom, bool oneColumn, int& h) const
{
    setFont(m, size, false);
    h = m.TextHeight("Ag");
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
        if (oneColumn)
            break;
    }
    return slots;
}

int SideViewLabels::fanWidth(Canvas& cv, int bodyRight) const
{
    // As wide as the page leaves beside the labels' full texts (a landscape page), the
    // leaders the less steep; at least enough to turn in.
    setFont(cv, 8, false);
    int widest = 0;
    for (size_t i = next_; i < total_; ++i)
        widest = std::max(widest, cv.TextWidth(texts_[i].full));
    return std::clamp(g_.Rt - bodyRight - widest - gap_, g_.inch(0.3), g_.inch(1.5));
}

bool SideViewLabels::placeBeside(Canvas& cv, bool drawing, const LabelSeparatingCanvas& figure)
{
    if (allPlaced())
        return true;
    // The labels the figure wrote, by section.
    std::vector<const LabelSeparatingCanvas::Label*> bySection(total_, nullptr);
    for (const auto& l : figure.labels)
        if (l.index >= 0 && static_cast<size_t>(l.index) < total_)
            bySection[static_cast<size_t>(l.index)] = &l;

    const int gap = gap_;
    int bodyRight = trunc(g_.L + 1.6 * g_.ppi);
    for (const Box& b : figure.shapes)
        bodyRight = std::max(bodyRight, b.right);
    // Each leader leaves the figure level with its section, at the figure's edge, and
    // turns there towards its label across a fan zone clear of the drawing: only the
    // short stub from the section out to the edge lies over the winding.
    const int edge = bodyRight + gap / 2;
    const int left = bodyRight + fanWidth(cv, bodyRight);
    const int width = g_.Rt - left;
    if (width <= 0)
        return false;

    // One column beside the figure: a leader to a further column would cross the labels
    // of a nearer one. A label says at least its index and whole number: the largest type
    // at which those of every label left fit the column's width and its places, else the
    // smallest at which they fit its width (the most labels a page takes), the rest
    // continuing on the next page.
    const size_t remaining = total_ - next_;
    auto briefFits = [&](int size) {
        setFont(cv, size, false);
        for (size_t i = next_; i < total_; ++i)
            if (cv.TextWidth(texts_[i].brief) > width)
                return false;
        return true;
    };
    int size = 8, h = 0;
    std::vector<Slot> slots;
    int readable = 0;  // the smallest size at which every brief text fits the width
    for (; size >= kMinTextSize; --size) {
        if (!briefFits(size))
            continue;
        readable = size;
        slots = slotsAt(cv, size, width, figure.occupied, left, bandTop_, bandBottom_, true, h);
        if (slots.size() >= remaining)
            break;
    }
    if (size < kMinTextSize) {
        size = readable ? readable : kMinTextSize;
        slots = slotsAt(cv, size, width, figure.occupied, left, bandTop_, bandBottom_, true, h);
    }
    if (slots.empty())
        return false;
    size_ = size;
    const size_t count = std::min(remaining, slots.size());
    const size_t from = next_, to = next_ + count;
    const std::vector<std::string> texts = textsFor(cv, size, from, to, width);

    // This page's labels top to bottom by the point each names, so that no two leaders
    // cross; sections level with each other (one layer) follow the way the winding
    // rises, so that the column reads in section order. Each label at the first free
    // place at or below its point that leaves enough places for the labels after it.
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    auto anchorY = [&](size_t k) { return bySection[from + k] ? bySection[from + k]->anchor.y : bandTop_; };
    const bool rising = count > 1 && anchorY(count - 1) < anchorY(0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (anchorY(a) != anchorY(b))
            return anchorY(a) < anchorY(b);
        return rising ? a > b : a < b;
    });
    std::vector<size_t> at(count);
    size_t j = 0;
    for (size_t n = 0; n < count; ++n) {
        const size_t last = slots.size() - (count - n);
        while (j < last && slots[j].y + h / 2 < anchorY(order[n]))
            ++j;
        at[n] = j++;
    }
    setFont(cv, size, false);
    for (size_t n = 0; n < count; ++n) {
        const Slot& s = slots[at[n]];
        written.push_back({s.x, s.y, s.x + cv.TextWidth(texts[order[n]]), s.y + h});
    }
    if (drawing) {
        solidPen(cv);
        for (size_t n = 0; n < count; ++n) {
            const auto* l = bySection[from + order[n]];
            if (!l)
                continue;
            const Slot& s = slots[at[n]];
            cv.MoveTo(l->anchor.x, l->anchor.y);
            if (l->anchor.x < edge)
                cv.LineTo(edge, l->anchor.y);
            cv.LineTo(s.x - gap / 2, s.y + h / 2);
        }
        solidBrush(cv, kWhite);
        for (size_t n = 0; n < count; ++n) {
            const Slot& s = slots[at[n]];
            setFont(cv, size, false);
            if (texts_[from + order[n]].warn)
                cv.font.color = kWarning;
            cv.TextOut(s.x, s.y, texts[order[n]]);
        }
        setFont(cv, size, false);
    }
    next_ = to;
    return true;
}

bool SideViewLabels::placeMore(Canvas& page, bool drawing, int top)
{
    if (allPlaced())
        return true;
    setFont(page, size_, false);
    int width = 0;
    for (size_t i = next_; i < total_; ++i)
        width = std::max(width, page.TextWidth(texts_[i].full));
    width = std::min(width, g_.Rt - g_.L);
    int lh = 0;
    const std::vector<Slot> more = slotsAt(page, size_, width, {}, g_.L, top, bandBottom_, false, lh);
    if (more.empty())
        return false;
    const size_t count = std::min(more.size(), total_ - next_);
    const std::vector<std::string> texts = textsFor(page, size_, next_, next_ + count, width);
    setFont(page, size_, false);
    for (size_t k = 0; k < count; ++k) {
        written.push_back({more[k].x, more[k].y, more[k].x + page.TextWidth(texts[k]), more[k].y + lh});
        if (drawing) {
            setFont(page, size_, false);
            if (texts_[next_ + k].warn)
                page.font.color = kWarning;
            page.TextOut(more[k].x, more[k].y, texts[k]);
        }
    }
    next_ += count;
    return true;
}

}  // namespace spoolmar::report
