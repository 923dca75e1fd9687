#pragma once
#include "core/draw/Canvas.h"

// The drawing settings that the parts of the shipment report share.
namespace spoolmar::report {

inline constexpr Color kWhite = 0xFFFFFF;

// Page coordinates are whole pixels, cut toward zero.
inline int trunc(double v) { return static_cast<int>(v); }

// Plain black type of the size, bold or not.
inline void setFont(Canvas& c, int size, bool bold)
{
    c.font.size = size;
    c.font.bold = bold;
    c.font.color = 0x000000;
    c.font.turned = false;
    c.font.italic = false;
}

inline void solidPen(Canvas& c) { c.pen = Pen{}; }

inline void solidBrush(Canvas& c, Color colour) { c.brush = Brush{colour, BrushStyle::bsSolid}; }

}  // namespace spoolmar::report
