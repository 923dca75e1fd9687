#pragma once
#include <string>
#include <vector>

#include "core/draw/Canvas.h"

namespace spoolmar::report {

// A box on the page, right and bottom edges excluded.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool intersects(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// Passes a container's drawing on to the page, except the section labels and
// their leader lines, which it keeps (with the point each leader started from) for
// the report to place where they fit. It also keeps the box of everything it
// passed on, so that the labels can be kept clear of the figure.
class LabelSeparatingCanvas : public Canvas {
public:
    // labels: the texts of the section labels in the order the drawing writes them.
    LabelSeparatingCanvas(Canvas& out, std::vector<std::string> labels);

    struct Label {
        std::string text;
        CanvasPoint anchor;  // where the section's leader starts, on the pipe
        int index = 0;       // of the section, in stowing order from 0
    };
    std::vector<Label> labels;
    std::vector<Box> occupied;  // what the figure drew, white background aside
    std::vector<Box> shapes;    // of those, the container's body: boxes, circles, polygons

    // Passes on the lines still held back.
    void flush();

    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Polygon(const std::vector<CanvasPoint>& points) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void FillRect(int x1, int y1, int x2, int y2) override;
    void TextOut(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    void Draw(int x, int y, const Bitmap& bitmap) override;
    void StretchDraw(int x1, int y1, int x2, int y2, const Bitmap& bitmap) override;
    double penWidthPerUnit() const override { return out_.penWidthPerUnit(); }

private:
    struct HeldLine {
        CanvasPoint from, to;
        Pen pen;
    };
    void sync();
    void occupy(int x1, int y1, int x2, int y2);

    Canvas& out_;
    std::vector<std::string> expected_;
    size_t next_ = 0;
    CanvasPoint current_;
    std::vector<HeldLine> held_;  // lines drawn since the last other call
};

}  // namespace spoolmar::report
