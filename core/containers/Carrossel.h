#pragma once
#include "core/containers/CoiledContainer.h"

// A carousel: pipe coiled in rows about a vertical core, stacked from the floor;
// the first row runs from the core outwards.
class Carrossel : public CoiledContainer {
public:
    Carrossel();

    int colocaVolta(int turn, Canvas* canvas) override;
    void calcula(Canvas* canvas, int x, int y, int height, int width) override;
};
