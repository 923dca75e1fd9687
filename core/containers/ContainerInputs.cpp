/*
 * Copies the fields the fill calculation reads from a container. The reel-only fields are read
 * only when the container is a Carretel; otherwise they keep their default of 0. The container's
 * own weight and its position are not part of the inputs.
 */
#include "core/containers/ContainerInputs.h"

#include "core/containers/Carretel.h"
#include "core/containers/Container.h"

namespace spoolmar {

ContainerInputs inputsOf(const Container& c)
{
    ContainerInputs in;
    in.tipo = c.tipo;
    in.diamExt = c.diamExt;
    in.diamInt = c.diamInt;
    in.diamExtRed = c.diamExtRed;
    in.diamIntRed = c.diamIntRed;
    in.largura = c.largura;
    in.fSegVol = c.fSegVol;
    in.fSegPeso = c.fSegPeso;
    in.cap = c.cap;
    if (const auto* reel = dynamic_cast<const Carretel*>(&c)) {
        in.altSup = reel->altSup;
        in.leftRed = reel->leftRed;
        in.rightRed = reel->rightRed;
    }
    return in;
}

}  // namespace spoolmar
