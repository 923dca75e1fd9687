/*
 * Copies the dialog-editable values between a container and a ContainerSettings. For reels,
 * dynamic_cast adds the left and right reductions and the mounted type. A container that is not a
 * reel leaves those three fields at their defaults.
 */
#include "shipment_editor/dialogs/ContainerSettings.h"

#include "core/containers/Carretel.h"

namespace spoolmar::dialogs {

ContainerSettings settingsOf(const Container& c)
{
    ContainerSettings s;
    s.diamIntRed = c.diamIntRed;
    s.diamExtRed = c.diamExtRed;
    s.fSegVol = c.fSegVol;
    s.fSegPeso = c.fSegPeso;
    if (const auto* reel = dynamic_cast<const Carretel*>(&c)) {
        s.leftRed = reel->leftRed;
        s.rightRed = reel->rightRed;
        s.carr = reel->carr;
    }
    return s;
}

void applySettings(Container& c, const ContainerSettings& s)
{
    c.diamIntRed = s.diamIntRed;
    c.diamExtRed = s.diamExtRed;
    c.fSegVol = s.fSegVol;
    c.fSegPeso = s.fSegPeso;
    if (auto* reel = dynamic_cast<Carretel*>(&c)) {
        // A null type leaves the reel's mounted type as it is.
        if (s.carr)
            reel->setCarretelTipo(s.carr);
        reel->leftRed = s.leftRed;
        reel->rightRed = s.rightRed;
    }
    // Recomputed last, so that the peso reflects every value stored above.
    c.recalcPeso();
}

}  // namespace spoolmar::dialogs
