/*
 * Passes drawing calls on to the output canvas but holds each line segment back until the next
 * call of another kind, so that the lines drawn just before a section's label can be dropped as
 * its leader. Every call that reaches the output first flushes the held lines and copies this
 * canvas's pen, brush and font across, then records what it drew as a half-open Box in occupied,
 * and bodies also in shapes. Labels are matched in order against the expected texts; only the next
 * one expected is compared, so a label written out of order passes through as plain text.
 */
#include "core/report/LabelSeparatingCanvas.h"

#include <algorithm>

namespace spoolmar::report {

LabelSeparatingCanvas::LabelSeparatingCanvas(Canvas& out, std::vector<std::string> labels)
    : out_(out), expected_(std::move(labels))
{
    // Starting from the output's settings means drawing code that reads the pen, brush or font
    // before setting them sees the page's current ones.
    pen = out.pen;
    brush = out.brush;
    font = out.font;
}

// Drawing code sets pen, brush and font on this canvas; they reach the output only here, so every
// call that draws or measures on out_ syncs first.
void LabelSeparatingCanvas::sync()
{
    out_.pen = pen;
    out_.brush = brush;
    out_.font = font;
}

void LabelSeparatingCanvas::occupy(int x1, int y1, int x2, int y2)
{
    // Corners are inclusive and in any order, and are stored half-open: a line from (5,10) to
    // (2,10) becomes left 2, top 10, right 6, bottom 11.
    occupied.push_back({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1});
}

void LabelSeparatingCanvas::flush()
{
    // Each held line is drawn with its own pen; the output's pen is put back afterwards, and its
    // position moved to where this canvas's position stands.
    const Pen keep = out_.pen;
    for (const HeldLine& l : held_) {
        out_.pen = l.pen;
        out_.MoveTo(l.from.x, l.from.y);
        out_.LineTo(l.to.x, l.to.y);
        occupy(l.from.x, l.from.y, l.to.x, l.to.y);
    }
    held_.clear();
    out_.pen = keep;
    out_.MoveTo(current_.x, current_.y);
}

void LabelSeparatingCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    flush();
    sync();
    out_.Rectangle(x1, y1, x2, y2);
    // The white background the figure clears first is no part of it.
    const bool background = brush.color == 0xFFFFFF && (pen.color == 0xFFFFFF || pen.style == PenStyle::psClear);
    if (!background) {
        // Rectangle, Ellipse, FillRect and StretchDraw take right and bottom as exclusive, so one
        // is taken off here and occupy adds it back.
        occupy(x1, y1, x2 - 1, y2 - 1);
        shapes.push_back(occupied.back());
    }
}

void LabelSeparatingCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    flush();
    sync();
    out_.Ellipse(x1, y1, x2, y2);
    occupy(x1, y1, x2 - 1, y2 - 1);
    shapes.push_back(occupied.back());
}

void LabelSeparatingCanvas::Polygon(const std::vector<CanvasPoint>& points)
{
    flush();
    sync();
    out_.Polygon(points);
    if (points.empty())
        return;
    // The box of a polygon is the extent of its vertices, taken inclusive.
    int l = points[0].x, r = l, t = points[0].y, b = t;
    for (const CanvasPoint& p : points) {
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    }
    occupy(l, t, r, b);
    shapes.push_back(occupied.back());
}

void LabelSeparatingCanvas::MoveTo(int x, int y) { current_ = {x, y}; }

void LabelSeparatingCanvas::LineTo(int x, int y)
{
    // Only held here: the output receives it at the next flush, or never if a label follows.
    held_.push_back({current_, {x, y}, pen});
    current_ = {x, y};
}

void LabelSeparatingCanvas::FillRect(int x1, int y1, int x2, int y2)
{
    flush();
    sync();
    out_.FillRect(x1, y1, x2, y2);
    // A white fill is not counted as occupied, in the same way as the white background rectangle.
    if (brush.color != 0xFFFFFF)
        occupy(x1, y1, x2 - 1, y2 - 1);
}

void LabelSeparatingCanvas::TextOut(int x, int y, const std::string& text)
{
    if (next_ < expected_.size() && text == expected_[next_]) {
        // A section's label: the lines just before it are its leader.
        ++next_;
        // The start of the first held line is where the leader left the pipe; with no leader the
        // label's own position is kept.
        const CanvasPoint anchor = held_.empty() ? CanvasPoint{x, y} : held_.front().from;
        held_.clear();
        // index is the label's position in the expected list, next_ having already been advanced.
        labels.push_back({text, anchor, static_cast<int>(next_ - 1)});
        return;
    }
    flush();
    sync();
    out_.TextOut(x, y, text);
    // The text's box is measured with the font just synced, the one it was written in.
    occupy(x, y, x + out_.TextWidth(text) - 1, y + out_.TextHeight(text) - 1);
}

int LabelSeparatingCanvas::TextWidth(const std::string& text)
{
    // Measuring goes through the output, so its font must match this canvas's first.
    sync();
    return out_.TextWidth(text);
}

int LabelSeparatingCanvas::TextHeight(const std::string& text)
{
    sync();
    return out_.TextHeight(text);
}

void LabelSeparatingCanvas::Draw(int x, int y, const Bitmap& bitmap)
{
    flush();
    sync();
    out_.Draw(x, y, bitmap);
    occupy(x, y, x + bitmap.width() - 1, y + bitmap.height() - 1);
}

void LabelSeparatingCanvas::StretchDraw(int x1, int y1, int x2, int y2, const Bitmap& bitmap)
{
    flush();
    sync();
    out_.StretchDraw(x1, y1, x2, y2, bitmap);
    occupy(x1, y1, x2 - 1, y2 - 1);
}

}  // namespace spoolmar::report
