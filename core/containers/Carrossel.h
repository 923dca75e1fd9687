#pragma once
#include "core/containers/Container.h"

// A carousel: pipe coiled in rows about a vertical core, stacked from the floor;
// the first row runs from the core outwards.
class Carrossel : public Container {
public:
    Carrossel() : Container(kCarousel) {}
};
