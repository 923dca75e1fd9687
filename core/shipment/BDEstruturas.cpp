/*
 * Keeps structures in a deque, found by code or by position. addEstrutura refuses a code already
 * present, while append stores duplicates. truncate takes back trailing entries and leaves the
 * rest where they are.
 */
#include "core/shipment/BDEstruturas.h"

#include "core/support/Text.h"

Estrutura* BDEstruturas::findEstrutura(const std::string& cod)
{
    // This is a linear search that compares codes with sameText, so when append has stored
    // duplicates the earliest entry wins.
    for (auto& e : list_)
        if (sameText(e.cod, cod))
            return &e;
    return nullptr;
}

const Estrutura* BDEstruturas::findEstrutura(const std::string& cod) const
{
    for (const auto& e : list_)
        if (sameText(e.cod, cod))
            return &e;
    return nullptr;
}

Estrutura* BDEstruturas::estruturaAt(int i)
{
    if (i < 0 || i >= numEstruturas())
        return nullptr;
    return &list_[static_cast<size_t>(i)];
}

const Estrutura* BDEstruturas::estruturaAt(int i) const
{
    if (i < 0 || i >= numEstruturas())
        return nullptr;
    return &list_[static_cast<size_t>(i)];
}

int BDEstruturas::numEstruturas() const { return static_cast<int>(list_.size()); }

bool BDEstruturas::addEstrutura(const Estrutura& e)
{
    if (findEstrutura(e.cod))
        return false;
    list_.push_back(e);
    return true;
}

Estrutura* BDEstruturas::append(const Estrutura& e)
{
    list_.push_back(e);
    return &list_.back();
}

void BDEstruturas::clear() { list_.clear(); }

// A negative n, or one at or past the size, leaves the list unchanged; n 0 empties it.
void BDEstruturas::truncate(int n)
{
    if (n >= 0 && static_cast<size_t>(n) < list_.size())
        list_.resize(static_cast<size_t>(n));
}
