#pragma once
#include "core/containers/Container.h"

// What sets a basket's coiling and drawing apart from a carousel's.
struct CoilRules {
    bool fromOuterWall;     // first row from the outer wall inwards; the outer reduction is kept free
    bool drawOuterWall;     // outline with the outer wall left of the coiling space
    bool scaleFontFromFit;  // percentage scale at size 10 when the first factor fits, else 9
    bool labelsFromMargin;  // label column placed from the right margin of the fit
    bool whiteBrushAfter;   // brush back to white once every section is coiled
};

// Common part of carousels and baskets: pipe coiled in rows stacked from the
// floor, between an outer side and a core, drawn as a half cross-section.
class CoiledContainer : public Container {
public:
    // Working values of the coiling; they keep their last values after calcula.
    double s = 0;
    double rad = 0, Hpx = 0, Dint = 0, redInt = 0, redExt = 0;
    double quarter = 0;
    int x0 = 0, y0 = 0;
    int xL = 0, xR = 0;
    int dir = -1;
    int xp = 0, yBase = 0;
    int pos = 0, usable = 0;
    int rows = 0;
    double H = 0, E = 0;
    double R = 0;
    int R0 = 0;
    int count = 0, rem = 0;
    int ax = 0, ay = 0;
    float firstY = 0;
    int fs = 10;          // font size of the percentage scale
    float rightMargin = 0;  // right margin of the last pass of the scale search
    double K = 0, A = 0;

protected:
    explicit CoiledContainer(int32_t kind) : Container(kind) {}
    int placeCoil(int turn, Canvas* canvas);
    void coil(const CoilRules& rules, Canvas* canvas, int x, int y, int height, int width);
    // pctVol, volume and altura (and K, A) of the coiling as it stands: the end
    // of calcula, and what a section ending at the last placed position would give.
    void storeFigures();
};
