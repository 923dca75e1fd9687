/*
 * Moves a container's editable settings out to a ContainerSettings value and back. settingsOf
 * starts from inputsOf and adds the name, description, own weight, position and reel type.
 * applySettings writes them all back, with the reel fields only for a Carretel. setCarretelTipo
 * lets an edit take on a reel type's values before they are applied.
 */
#include "core/containers/ContainerSettings.h"

#include "core/containers/Carretel.h"

namespace spoolmar {

void ContainerSettings::setCarretelTipo(const std::shared_ptr<CarretelTipo>& type)
{
    carr = type;
    if (!type)
        return;
    // The type's name becomes the description, and its dimensions, own weight and capacity
    // overwrite the settings. Reductions and safety factors stay as they were.
    descr = type->nome;
    diamExt = type->diamExt;
    diamInt = type->diamInt;
    largura = type->largura;
    pCont = type->pCont;
    cap = type->cap;
}

ContainerSettings settingsOf(const Container& c)
{
    ContainerSettings s;
    // Assigning through the base class fills the inputs part in one step.
    static_cast<ContainerInputs&>(s) = inputsOf(c);
    s.nome = c.nome;
    s.descr = c.descr;
    s.pCont = c.pCont;
    s.x = c.x;
    s.y = c.y;
    if (const auto* reel = dynamic_cast<const Carretel*>(&c))
        s.carr = reel->carr;
    return s;
}

void applySettings(Container& c, const ContainerSettings& s)
{
    c.nome = s.nome;
    c.descr = s.descr;
    c.diamExt = s.diamExt;
    c.diamInt = s.diamInt;
    c.diamExtRed = s.diamExtRed;
    c.diamIntRed = s.diamIntRed;
    c.largura = s.largura;
    c.pCont = s.pCont;
    c.cap = s.cap;
    c.fSegVol = s.fSegVol;
    c.fSegPeso = s.fSegPeso;
    c.x = s.x;
    c.y = s.y;
    // Other kinds ignore altSup, the reductions and carr in s.
    if (auto* reel = dynamic_cast<Carretel*>(&c)) {
        reel->altSup = s.altSup;
        reel->leftRed = s.leftRed;
        reel->rightRed = s.rightRed;
        reel->carr = s.carr;
    }
}

}  // namespace spoolmar
