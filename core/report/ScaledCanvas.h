#pragma once
#include <string>
#include <vector>

#include "core/draw/Canvas.h"

namespace spoolmar::report {

// Passes a drawing on to another canvas made smaller by a factor about an origin:
// a figure laid out for a portrait page drawn into the shorter room of a landscape
// one. Type is made smaller with it; text is measured as it will be drawn.
class ScaledCanvas : public Canvas {
public:
    // A point (x, y) is drawn at (toX + (x - fromX) * factor, toY + (y - fromY) * factor).
    ScaledCanvas(Canvas& out, double factor, int fromX, int fromY, int toX, int toY);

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
    // Pens are scaled with the drawing already.
    double penWidthPerUnit() const override { return out_.penWidthPerUnit(); }

private:
    int x(int v) const;
    int y(int v) const;
    void sync();

    Canvas& out_;
    double k_;
    int fromX_, fromY_, toX_, toY_;
};

}  // namespace spoolmar::report
