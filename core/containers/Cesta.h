#pragma once
#include "core/containers/CoiledContainer.h"

// A basket: coiled like a carousel, but filled from the outer wall inwards.
class Cesta : public CoiledContainer {
public:
    Cesta();

    int colocaVolta(int turn, Canvas* canvas) override;
    void calcula(Canvas* canvas, int x, int y, int height, int width) override;
};
