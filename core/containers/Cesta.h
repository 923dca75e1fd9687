#pragma once
#include <memory>

#include "core/containers/Container.h"

// A basket: coiled like a carousel, but filled from the outer wall inwards.
class Cesta : public Container {
public:
    Cesta() : Container(kBasket) {}
    std::unique_ptr<Container> clone() const override { return std::make_unique<Cesta>(*this); }
};
