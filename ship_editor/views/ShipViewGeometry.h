#pragma once
#include "core/draw/Canvas.h"

class Container;
class Navio;

namespace spoolmar::hullform {

// Where the ship view puts things: the ship's origin at the centre of a view of w x h
// pixels, x to the right and y upward, scale in pixels per metre.
struct ViewFrame {
    int w = 0;
    int h = 0;
    double scale = 1.0;

    int px(double x) const;
    int py(double y) const;
    // A position in metres from a pixel (the inverse of px and py, as real numbers).
    double metresX(int px) const;
    double metresY(int py) const;
};

// The scale that gives the ship's length 90 % of the view's height; the previous one
// when the ship has no length.
double outlineScale(const Navio& ship, int viewHeight, double previous);

// Holds a container's position (metres) inside the extent of the ship's outline; true
// when it had to be moved. A ship without an outline holds nothing.
bool keepOnShip(const Navio& ship, double& x, double& y);

struct MarkerRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
// A container's marker: a square of its outer diameter for baskets and carousels, the
// reel seen from the side (width by outer diameter) for reels, centred on its position.
MarkerRect markerRect(const Container& c, const ViewFrame& f);
// The colour of a container kind's marker, label and leader line.
Color markerColor(const Container& c);
// Draws the marker's picture at (0, 0) in a box of the rect's size (background left as it is).
void drawMarker(Canvas& canvas, const Container& c, const MarkerRect& r, double scale);
// The view's background: white, dashed centre lines, and the outline when withOutline.
void drawBackground(Canvas& canvas, const Navio& ship, const ViewFrame& f, bool withOutline);

// The leader line and the label beside a marker: to the right of a marker right of the
// centre line, to the left otherwise; the label sits on the line, at its far end, and
// the line is never shorter than the label, so the label keeps clear of the marker.
struct LabelPlace {
    MarkerRect line;
    int labelLeft = 0;
    int labelTop = 0;
};
LabelPlace placeLabel(const Container& c, const MarkerRect& m, const ViewFrame& f, int labelWidth, int labelHeight);

}  // namespace spoolmar::hullform
