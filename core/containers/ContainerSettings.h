#pragma once
#include <memory>
#include <string>

#include "core/containers/ContainerInputs.h"

class Container;
struct CarretelTipo;

namespace spoolmar {

// Every value that sets a container up, apart from the object: what the fill
// calculation reads (the base), and its name, description, empty weight, deck
// position and, for a reel, the mounted reel type. Dialogs check and edit it
// before anything is stored, and an undo puts it back whole. Not part of it: the
// kind (the object's class), the sections, the group, the rule, a reel's allowed
// types and the card's place on the screen.
struct ContainerSettings : ContainerInputs {
    std::string nome;
    std::string descr;
    double pCont = 0;  // empty weight
    double x = 0;      // deck position
    double y = 0;
    std::shared_ptr<CarretelTipo> carr;  // reels only: the mounted type, if any

    // Mounts the type: its name becomes the description and its drum (diameters,
    // width, empty weight, capacity) the container's. Null unmounts and keeps the drum.
    void setCarretelTipo(const std::shared_ptr<CarretelTipo>& type);

    bool operator==(const ContainerSettings&) const = default;
};

ContainerSettings settingsOf(const Container& c);
// Stores every value on c (the reel-only ones on a reel only) as it stands, without
// taking a mounted type's drum again, and recomputes c's weight.
void applySettings(Container& c, const ContainerSettings& s);

}  // namespace spoolmar
