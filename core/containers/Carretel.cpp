/*
 * Reel construction, adopting a reel type, and bounds-checked access to the list of permitted
 * types.
 */
#include "core/containers/Carretel.h"

#include "core/containers/ContainerSettings.h"

Carretel::Carretel() : Container(kReel) {}

void Carretel::setCarretelTipo(const std::shared_ptr<CarretelTipo>& type)
{
    // Going through settings copies the type's dimensions, own weight and capacity onto the reel
    // together with the pointer. A null type only clears carr.
    spoolmar::ContainerSettings s = spoolmar::settingsOf(*this);
    s.setCarretelTipo(type);
    spoolmar::applySettings(*this, s);
}

CarretelTipo* Carretel::permAt(int i) const
{
    // An index out of range gives nullptr instead of throwing.
    if (i < 0 || i >= static_cast<int>(perm.size()))
        return nullptr;
    return perm[static_cast<size_t>(i)].get();
}
