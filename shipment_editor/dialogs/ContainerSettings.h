#pragma once
#include <memory>

class Container;
struct CarretelTipo;

namespace spoolmar::dialogs {

// The values of a container that the container settings dialog changes: what the
// fill calculation uses beyond the ship's fixed geometry, and a reel's mounted type.
struct ContainerSettings {
    double diamIntRed = 0;
    double diamExtRed = 0;
    double leftRed = 0;   // reels only
    double rightRed = 0;  // reels only
    double fSegVol = 1;
    double fSegPeso = 1;
    std::shared_ptr<CarretelTipo> carr;  // the reel type to mount; null: leave the reel's as it is

    bool operator==(const ContainerSettings&) const = default;
};

// The container's values now (for a reel, its mounted type): what an undo puts back.
ContainerSettings settingsOf(const Container& c);
// Stores the values; for a reel mounts the type (its name, diameters, width, weight
// and capacity) and the left and right reductions. Recomputes the container's peso.
void applySettings(Container& c, const ContainerSettings& s);

}  // namespace spoolmar::dialogs
