/*
 * Makes scratch containers that carry only a container's calculation inputs and no sections.
 */
#include "core/calc/CalcCopy.h"

#include "core/containers/Carretel.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"

namespace spoolmar {

void copyCalcInputs(const Container& from, Container& to)
{
    to.nome = from.nome;
    to.diamExt = from.diamExt;
    to.diamInt = from.diamInt;
    to.diamExtRed = from.diamExtRed;
    to.diamIntRed = from.diamIntRed;
    to.largura = from.largura;
    to.pCont = from.pCont;
    to.cap = from.cap;
    to.fSegPeso = from.fSegPeso;
    to.fSegVol = from.fSegVol;
    // Reel-only fields are copied only when both objects are reels. In every other case only the
    // common fields are copied.
    const auto* reel = dynamic_cast<const Carretel*>(&from);
    auto* toReel = dynamic_cast<Carretel*>(&to);
    if (reel && toReel) {
        toReel->altSup = reel->altSup;
        toReel->leftRed = reel->leftRed;
        toReel->rightRed = reel->rightRed;
    }
}

// The type tests run in the order reel, basket, carousel. Any other kind returns null and copies
// nothing.
std::unique_ptr<Container> calcCopyOf(const Container& c)
{
    std::unique_ptr<Container> copy;
    if (dynamic_cast<const Carretel*>(&c))
        copy = std::make_unique<Carretel>();
    else if (dynamic_cast<const Cesta*>(&c))
        copy = std::make_unique<Cesta>();
    else if (dynamic_cast<const Carrossel*>(&c))
        copy = std::make_unique<Carrossel>();
    if (copy)
        copyCalcInputs(c, *copy);
    return copy;
}

} // namespace spoolmar
