#include "shipment_editor/document/ContainerSettings.h"

#include "core/containers/Carretel.h"

namespace spoolmar {

ContainerSettings ContainerSettings::of(const Container& c)
{
    ContainerSettings s;
    s.diamIntRed = c.diamIntRed;
    s.diamExtRed = c.diamExtRed;
    s.fSegVol = c.fSegVol;
    s.fSegPeso = c.fSegPeso;
    s.descr = c.descr;
    s.diamExt = c.diamExt;
    s.diamInt = c.diamInt;
    s.largura = c.largura;
    s.pCont = c.pCont;
    s.cap = c.cap;
    if (const auto* reel = dynamic_cast<const Carretel*>(&c)) {
        s.leftRed = reel->leftRed;
        s.rightRed = reel->rightRed;
        s.reelType = reel->carr;
    }
    return s;
}

void ContainerSettings::applyTo(Container& c) const
{
    c.diamIntRed = diamIntRed;
    c.diamExtRed = diamExtRed;
    c.fSegVol = fSegVol;
    c.fSegPeso = fSegPeso;
    // The drum values are those the mounted type brought, or were given by the ship
    // file; they are put back as they were rather than taken from the type again.
    c.descr = descr;
    c.diamExt = diamExt;
    c.diamInt = diamInt;
    c.largura = largura;
    c.pCont = pCont;
    c.cap = cap;
    if (auto* reel = dynamic_cast<Carretel*>(&c)) {
        reel->leftRed = leftRed;
        reel->rightRed = rightRed;
        reel->carr = reelType;
    }
    c.recalcPeso();
}

} // namespace spoolmar
