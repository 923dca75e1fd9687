#pragma once
#include <string>

#include "core/draw/Canvas.h"

struct Tramo;

// Colours and drawing pieces that the pictures of reels, carousels and baskets
// share; internal to the calculations.
namespace spoolmar::calc {

inline constexpr Color kWhite = 0xFFFFFF;
inline constexpr Color kBlack = 0x000000;
inline constexpr Color kRed = 0x0000FF;
inline constexpr Color kReduction = 0x0040FF;  // reductions of the usable space
inline constexpr Color kSteel = 0xC0C0C0;      // flanges, hub, floor and walls

inline void line(Canvas& c, int x1, int y1, int x2, int y2)
{
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// White background under the picture: a wide picture (a page or the report)
// clears only its own band from y down, a small one the whole surface from the origin.
void clearBackground(Canvas& c, int y, int height, int width);

// The red dashed safety-factor line across the container at (fVol - 1) * span
// below y0, from x0 to xEnd, and its label, kept left of `right`; nothing is
// drawn for a factor of 1. Pen and font are black, solid and plain afterwards.
void drawSafetyFactor(Canvas& c, double fVol, double span, int x0, int y0, double xEnd, int right, double s);

// Label of the section at index i of the stowing order: "  1 - CODE".
std::string sectionLabel(int i, const Tramo& t);

}  // namespace spoolmar::calc
