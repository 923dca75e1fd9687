/*
 * Captures and restores a container's settings-dependent values as a plain value, so an undo
 * command can hold a before and an after state and swap them. of reads the container as it is;
 * after starts from that reading and lays over it what the settings dialog confirmed; applyTo
 * writes a state back and recomputes the weight.
 */
#include "shipment_editor/document/ContainerState.h"

#include "core/containers/Carretel.h"
#include "shipment_editor/dialogs/ContainerSettings.h"

namespace spoolmar {

ContainerState ContainerState::of(const Container& c)
{
    ContainerState s;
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
    // For a container that is not a reel, the reel fields keep their defaults: 0 and no type.
    if (const auto* reel = dynamic_cast<const Carretel*>(&c)) {
        s.leftRed = reel->leftRed;
        s.rightRed = reel->rightRed;
        s.reelType = reel->carr;
    }
    return s;
}

ContainerState ContainerState::after(const Container& c, const dialogs::ContainerSettings& s)
{
    ContainerState st = of(c);
    st.diamIntRed = s.diamIntRed;
    st.diamExtRed = s.diamExtRed;
    st.fSegVol = s.fSegVol;
    st.fSegPeso = s.fSegPeso;
    // Only a reel takes the side reductions and a type; for any other container they are ignored.
    if (dynamic_cast<const Carretel*>(&c)) {
        st.leftRed = s.leftRed;
        st.rightRed = s.rightRed;
        // Without a type to mount, the reel keeps its present type and drum values as read by of.
        // With one, e.g. a type whose cap is 40, the state's cap becomes 40 and its description
        // the type's name.
        if (s.carr) {
            st.reelType = s.carr;
            st.descr = s.carr->nome;
            st.diamExt = s.carr->diamExt;
            st.diamInt = s.carr->diamInt;
            st.largura = s.carr->largura;
            st.pCont = s.carr->pCont;
            st.cap = s.carr->cap;
        }
    }
    return st;
}

void ContainerState::applyTo(Container& c) const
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
