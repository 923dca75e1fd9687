#pragma once
#include <memory>
#include <string>

class Container;
struct CarretelTipo;

namespace spoolmar {

// The values of a container that its settings change: reductions, safety factors
// and, for a reel, the mounted reel type with the drum values it brings.
struct ContainerSettings {
    double diamIntRed = 0;
    double diamExtRed = 0;
    double fSegVol = 1;
    double fSegPeso = 1;
    // Reels only.
    double leftRed = 0;
    double rightRed = 0;
    std::shared_ptr<CarretelTipo> reelType;
    std::string descr;
    double diamExt = 0;
    double diamInt = 0;
    double largura = 0;
    double pCont = 0;
    double cap = 0;

    static ContainerSettings of(const Container& c);
    // Sets the values on c and recomputes its weight.
    void applyTo(Container& c) const;
    bool operator==(const ContainerSettings&) const = default;
};

} // namespace spoolmar
