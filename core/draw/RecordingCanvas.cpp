/*
 * Each drawing call goes through add, which appends a Call with the pen, brush and font in force
 * at that moment; the caller then fills in the coordinates. MoveTo only moves current, so each
 * LineTo records one Line from the current point and then advances it. of and findText search
 * calls in drawing order.
 */
#include "core/draw/RecordingCanvas.h"

RecordingCanvas::Call& RecordingCanvas::add(Op op)
{
    Call c;
    c.op = op;
    c.pen = pen;
    c.brush = brush;
    c.font = font;
    calls.push_back(std::move(c));
    // The reference points into calls and is invalidated by the next push_back, so each caller
    // fills it in before drawing again.
    return calls.back();
}

void RecordingCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Call& c = add(Op::Rectangle);
    c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
}

void RecordingCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    Call& c = add(Op::Ellipse);
    c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
}

void RecordingCanvas::Polygon(const std::vector<CanvasPoint>& points)
{
    add(Op::Polygon).points = points;
}

// Nothing is recorded here; the position shows only in the next Line.
void RecordingCanvas::MoveTo(int x, int y) { current = {x, y}; }

void RecordingCanvas::LineTo(int x, int y)
{
    Call& c = add(Op::Line);
    c.x1 = current.x, c.y1 = current.y, c.x2 = x, c.y2 = y;
    current = {x, y};
}

void RecordingCanvas::FillRect(int x1, int y1, int x2, int y2)
{
    Call& c = add(Op::FillRect);
    c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
}

void RecordingCanvas::TextOut(int x, int y, const std::string& text)
{
    Call& c = add(Op::Text);
    c.x1 = x, c.y1 = y;
    c.text = text;
}

void RecordingCanvas::Draw(int x, int y, const Bitmap& bitmap)
{
    Call& c = add(Op::Draw);
    // The end corner comes from the bitmap's size: a 16 x 16 bitmap at (4, 5) records (4, 5) to
    // (20, 21).
    c.x1 = x, c.y1 = y, c.x2 = x + bitmap.width(), c.y2 = y + bitmap.height();
}

void RecordingCanvas::StretchDraw(int x1, int y1, int x2, int y2, const Bitmap&)
{
    Call& c = add(Op::StretchDraw);
    c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
}

std::vector<RecordingCanvas::Call> RecordingCanvas::of(Op op) const
{
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.op == op)
            out.push_back(c);
    return out;
}

const RecordingCanvas::Call* RecordingCanvas::findText(const std::string& t) const
{
    // The returned pointer points into calls, so any later drawing or clear can invalidate it.
    for (const Call& c : calls)
        if (c.op == Op::Text && c.text == t)
            return &c;
    return nullptr;
}
