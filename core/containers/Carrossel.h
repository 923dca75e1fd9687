#pragma once
#include <memory>

#include "core/containers/Container.h"

// A carousel: pipe coiled in rows about a vertical core, stacked from the floor;
// the first row runs from the core outwards.
class Carrossel : public Container {
public:
    Carrossel() : Container(kCarousel) {}
    std::unique_ptr<Container> clone() const override { return std::make_unique<Carrossel>(*this); }
};
