#pragma once
#include "core/containers/Container.h"

// A basket: coiled like a carousel, but filled from the outer wall inwards.
class Cesta : public Container {
public:
    Cesta();

    int colocaVolta(int turn, Canvas* canvas) override;
    void calcula(Canvas* canvas, int x, int y, int height, int width) override;

    // Working values of the coiling; they keep their last values after calcula.
    double s = 0;
    double rad = 0, Hpx = 0, Dint = 0, redInt = 0, redExt = 0;
    double quarter = 0;
    int x0 = 0, y0 = 0;
    int xL = 0, xR = 0;
    int dir = 1;
    int xp = 0, yBase = 0;
    int pos = 0, usable = 0;
    int rows = 0;
    double H = 0, E = 0;
    double R = 0;
    int R0 = 0;
    int count = 0, rem = 0;
    int ax = 0, ay = 0;
    float firstY = 0;
    int fs = 10;
    double K = 0, A = 0;
};
