#pragma once
#include "core/draw/Canvas.h"

// A canvas that draws nothing and measures text with fixed metrics, for
// callers that need a container's figures but no picture (command line,
// tests). Metrics: every character (UTF-8 code point) is 6 pixels wide at
// size 8, scaling with the font size (width = characters * 6 * size / 8,
// truncated); a line of text is 2 * size pixels high.
class MeasuringCanvas : public Canvas {
public:
    void Rectangle(int, int, int, int) override {}
    void Ellipse(int, int, int, int) override {}
    void Polygon(const std::vector<CanvasPoint>&) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void FillRect(int, int, int, int) override {}
    void TextOut(int, int, const std::string&) override {}
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    void Draw(int, int, const Bitmap&) override {}
    void StretchDraw(int, int, int, int, const Bitmap&) override {}

    static int fixedTextWidth(const Font& font, const std::string& text);
    static int fixedTextHeight(const Font& font);
};
