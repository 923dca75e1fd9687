/*
 * Pairs each set-aside name with a list by place. list() finds a name's place by a linear search.
 * clear() empties every list and drops the kept bytes, and takeFromTree refills the lists from a
 * parsed tree.
 */
#include "core/files/XmlSetAside.h"

#include <algorithm>
#include <stdexcept>

namespace spoolmar::xml {

// One empty list per name, so names_[i] and lists_[i] always belong together.
SetAside::SetAside(std::initializer_list<const char*> names) : names_(names.begin(), names.end()), lists_(names.size())
{
}

const ItemList& SetAside::list(std::string_view name) const
{
    const auto at = std::find(names_.begin(), names_.end(), name);
    if (at == names_.end())
        throw std::logic_error("no list '" + std::string(name) + "' was set aside");
    return lists_[static_cast<size_t>(at - names_.begin())];
}

void SetAside::clear()
{
    for (ItemList& l : lists_)
        l = ItemList();
    // Dropped together with the lists, whose texts may point into these bytes.
    bytes_.reset();
}

void SetAside::takeFromTree(const pugi::xml_node& root)
{
    clear();
    for (size_t i = 0; i < names_.size(); ++i)
        lists_[i] = ItemList::ofNode(root.child(names_[i].c_str()));
}

} // namespace spoolmar::xml
