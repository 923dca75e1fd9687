#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/draw/Canvas.h"

class Container;

// A named, coloured set of containers. Members refer to the ship's own containers
// and own none; a copy of the ship points its groups at its own copies.
struct ContainerGroup {
    std::string nome;
    std::vector<std::shared_ptr<Container>> membros;
    Color cor = 0;

    // A member with the same name, without regard to letter case.
    bool contains(const Container* c) const;
};
