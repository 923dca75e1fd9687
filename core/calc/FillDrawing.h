#pragma once
#include "core/calc/FillCalculation.h"
#include "core/draw/Canvas.h"

class Container;

// The picture of a container's fill: its side view (reel) or half cross-section
// (basket, carousel) with every placed position, the section labels, the
// percentage scale, the safety-factor line and, for a reel, the clearance
// under the winding. It draws what a FillResult holds and computes nothing of
// the figures.
// The drawing area a container page offers when nothing else is known.
inline constexpr int kDefaultDrawWidth = 1500;
inline constexpr int kDefaultDrawHeight = 1000;

namespace spoolmar {

// Where the picture goes, in canvas pixels.
struct DrawArea {
    int x = 0;
    int y = 0;
    int height = 0;
    int width = 0;
};

// The picture's scale and frame, for a look inside (tests).
struct FillLayout {
    double s = 0;        // pixels per millimetre
    int x0 = 0, y0 = 0;  // top-left of the reel's flange or the coiling space
    int xL = 0, xR = 0;  // pixel columns where layers start at either side
    double rad = 0;      // scaled depth between hub (core) and rim
    double Dint = 0;     // scaled hub or core diameter
    double Hpx = 0;      // basket, carousel: scaled height
    double redExt = 0;   // basket, carousel: scaled outer reduction
    int fs = 10;         // basket, carousel: font size of the percentage scale
    float rightMargin = 0;  // basket, carousel: right margin of the last pass of the scale search
    float firstY = 0;       // basket, carousel: label anchor height of the first section
    CanvasPoint lastAnchor;  // label anchor of the last section
    CanvasPoint at;          // where the winding stands: end of the last position
};

// Draws a container's fill. The result must come from the container's own
// inputs and sections with FillDetail::placements; the sections give the
// labels and well colours.
FillLayout drawFill(const Container& c, const FillResult& r, Canvas& canvas, const DrawArea& area);

// The frame of the picture as drawFill would lay it out, drawing nothing; text
// is measured on `measure`.
FillLayout layoutFill(const Container& c, Canvas& measure, const DrawArea& area);

// Draws one placed position on a picture laid out by layoutFill or drawFill,
// and returns the pixel column where it ends.
int drawPlacement(const Container& c, const FillResult& r, const FillLayout& layout, const Placement& p,
                  Canvas* canvas);

} // namespace spoolmar
