#pragma once
#include <memory>
#include <string>

class Container;
struct CarretelTipo;

namespace spoolmar {

namespace dialogs {
struct ContainerSettings;
}

// Every value of a container that its settings change: reductions, safety factors
// and, for a reel, the mounted reel type with the drum values it brought. Kept
// whole so that an undo puts back exactly what was there.
struct ContainerState {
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

    static ContainerState of(const Container& c);
    // c's state once the settings confirmed in the dialog are applied; for a reel
    // with a type to mount, the drum values are the type's.
    static ContainerState after(const Container& c, const dialogs::ContainerSettings& s);
    // Sets the values on c and recomputes its weight.
    void applyTo(Container& c) const;
    bool operator==(const ContainerState&) const = default;
};

} // namespace spoolmar
