/*
 * Copies a container's validity-relevant fields into a plain record. A reel, found by a dynamic
 * cast to Carretel, also supplies its reel-only fields and whether carr is set.
 */
#include "core/validity/ContainerValues.h"

#include "core/containers/Carretel.h"

namespace spoolmar {

ContainerValues ContainerValues::of(const Container& c)
{
    ContainerValues v;
    v.tipo = c.tipo;
    v.nome = c.nome;
    v.diamExt = c.diamExt;
    v.diamInt = c.diamInt;
    v.largura = c.largura;
    v.diamExtRed = c.diamExtRed;
    v.diamIntRed = c.diamIntRed;
    v.pCont = c.pCont;
    v.cap = c.cap;
    v.fSegPeso = c.fSegPeso;
    v.fSegVol = c.fSegVol;
    v.x = c.x;
    v.y = c.y;
    // Any other container keeps the record's defaults of zero and false here.
    if (const auto* reel = dynamic_cast<const Carretel*>(&c)) {
        v.altSup = reel->altSup;
        v.leftRed = reel->leftRed;
        v.rightRed = reel->rightRed;
        v.hasReelType = reel->carr != nullptr;
    }
    return v;
}

}  // namespace spoolmar
