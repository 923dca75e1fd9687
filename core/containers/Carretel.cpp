#include "core/containers/Carretel.h"

Carretel::Carretel() : Container(kReel) {}

void Carretel::setCarretelTipo(const std::shared_ptr<CarretelTipo>& type)
{
    carr = type;
    if (type) {
        descr = type->nome;
        diamExt = type->diamExt;
        diamInt = type->diamInt;
        largura = type->largura;
        pCont = type->pCont;
        cap = type->cap;
    }
    recalcPeso();
}

CarretelTipo* Carretel::permAt(int i) const
{
    if (i < 0 || i >= static_cast<int>(perm.size()))
        return nullptr;
    return perm[static_cast<size_t>(i)].get();
}
