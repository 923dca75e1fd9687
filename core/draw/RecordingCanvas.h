#pragma once
#include <string>
#include <vector>

#include "core/draw/MeasuringCanvas.h"

// A canvas for tests: keeps every drawing call with its arguments and the pen,
// brush and font in force, and measures text like MeasuringCanvas.
class RecordingCanvas : public MeasuringCanvas {
public:
    enum class Op { Rectangle, Ellipse, Polygon, Line, FillRect, Text, Draw, StretchDraw };

    struct Call {
        Op op;
        // Rectangle, Ellipse, FillRect, StretchDraw: the two corners.
        // Line: from (x1, y1), the current point, to (x2, y2). Text, Draw: (x1, y1).
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::vector<CanvasPoint> points;  // Polygon
        std::string text;                 // Text
        Pen pen;
        Brush brush;
        Font font;
    };

    std::vector<Call> calls;
    CanvasPoint current;  // pen position (MoveTo / end of the last line)

    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Polygon(const std::vector<CanvasPoint>& points) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void FillRect(int x1, int y1, int x2, int y2) override;
    void TextOut(int x, int y, const std::string& text) override;
    void Draw(int x, int y, const Bitmap& bitmap) override;
    void StretchDraw(int x1, int y1, int x2, int y2, const Bitmap& bitmap) override;

    void clear() { calls.clear(); }
    // Calls of one kind, in drawing order.
    std::vector<Call> of(Op op) const;
    // The first text call whose text is exactly t; nullptr when none.
    const Call* findText(const std::string& t) const;

private:
    Call& add(Op op);
};
