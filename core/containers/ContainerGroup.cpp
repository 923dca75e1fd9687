#include "core/containers/ContainerGroup.h"

#include "core/containers/Container.h"
#include "core/support/Text.h"

// Membership is decided by case-insensitive name, not by pointer. A null container, or a null
// member, never matches.
bool ContainerGroup::contains(const Container* c) const
{
    if (!c)
        return false;
    for (const auto& m : membros)
        if (m && sameText(m->nome, c->nome))
            return true;
    return false;
}
