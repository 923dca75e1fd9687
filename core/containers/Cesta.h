#pragma once
#include "core/containers/Container.h"

// A basket: coiled like a carousel, but filled from the outer wall inwards.
class Cesta : public Container {
public:
    Cesta() : Container(kBasket) {}
};
