#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/draw/Canvas.h"

class Container;

// A named, coloured set of containers; members are shared with the ship's list.
struct ContainerGroup {
    std::string nome;
    std::vector<std::shared_ptr<Container>> membros;
    Color cor = 0;

    // A member with the same name, without regard to letter case.
    bool contains(const Container* c) const;
};
