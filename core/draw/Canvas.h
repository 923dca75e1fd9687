#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Colours are 0xBBGGRR: red in the low byte.
using Color = uint32_t;

enum class PenStyle { psSolid, psDash, psDashDot, psClear };
enum class BrushStyle { bsSolid, bsClear };

struct Pen {
    Color color = 0x000000;
    int width = 1;
    PenStyle style = PenStyle::psSolid;
    bool operator==(const Pen&) const = default;
};

struct Brush {
    Color color = 0xFFFFFF;
    BrushStyle style = BrushStyle::bsSolid;
    bool operator==(const Brush&) const = default;
};

struct Font {
    std::string name = "Arial";
    int size = 8;          // points
    Color color = 0x000000;
    bool bold = false;
    bool italic = false;
    bool turned = false;   // written from bottom to top (turned by 90 degrees)
    bool operator==(const Font&) const = default;
};

struct CanvasPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CanvasPoint&) const = default;
};

// A picture that a canvas can draw (report image, icons). Each canvas
// implementation knows the concrete kind it can draw.
class Bitmap {
public:
    virtual ~Bitmap() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

// Two-dimensional drawing surface in device pixels, y growing downwards.
// The pen, brush and font are plain state read at every drawing call.
class Canvas {
public:
    virtual ~Canvas() = default;

    Pen pen;
    Brush brush;
    Font font;

    // Fill and outline the box whose right and bottom edges are x2 - 1 and y2 - 1.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    virtual void Polygon(const std::vector<CanvasPoint>& points) = 0;
    // Lines run from the current point up to, not including, the end point.
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // Fill with the brush, no outline.
    virtual void FillRect(int x1, int y1, int x2, int y2) = 0;
    // Text with its top-left at (x, y), on an opaque background of the brush colour
    // unless the brush is clear.
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    virtual int TextWidth(const std::string& text) = 0;
    virtual int TextHeight(const std::string& text) = 0;
    virtual void Draw(int x, int y, const Bitmap& bitmap) = 0;
    virtual void StretchDraw(int x1, int y1, int x2, int y2, const Bitmap& bitmap) = 0;
    // The pen width that draws a line one unit of this canvas wide. Where pens are
    // counted in device pixels finer or coarser than the canvas's units (a page laid
    // out at one resolution and printed at another), a drawing that must keep its
    // proportions at every size scales its pens by this.
    virtual double penWidthPerUnit() const { return 1; }
};
