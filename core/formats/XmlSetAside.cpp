/*
 * Keeps, for each list name given at construction, either a node taken from a tree or a place in
 * checked bytes, and hands out an ItemCursor over it. An empty nodes_ means the byte places in
 * lists_ apply. moveFromTree and lookInTree instead fill nodes_ with one node per name, in the
 * names' order.
 */
#include "core/formats/XmlSetAside.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace spoolmar::xml {

SetAside::SetAside(std::initializer_list<const char*> names)
{
    lists_.names.assign(names.begin(), names.end());
    // Sizes places and taken_ to the names, so an index from indexOf is valid in each of them.
    clear();
}

size_t SetAside::indexOf(std::string_view name) const
{
    const auto at = std::find(lists_.names.begin(), lists_.names.end(), name);
    if (at == lists_.names.end())
        throw std::logic_error("no list '" + std::string(name) + "' is set aside");
    return static_cast<size_t>(at - lists_.names.begin());
}

bool SetAside::found(std::string_view name) const
{
    const size_t i = indexOf(name);
    // With nodes_ filled, a null node stands for a list the tree did not have.
    return nodes_.empty() ? lists_.places[i].found : static_cast<bool>(nodes_[i]);
}

ItemCursor SetAside::items(std::string_view name)
{
    const size_t i = indexOf(name);
    if (!nodes_.empty())
        return ItemCursor(nodes_[i]);
    const RootLists::Place& place = lists_.places[i];
    // An absent or empty list, or one with no kept bytes, gives no items and is not marked taken,
    // so asking again is allowed.
    if (!place.found || place.end == place.begin || !bytes_)
        return ItemCursor();
    // Reading ends names and values in place: once only.
    if (taken_[i])
        throw std::logic_error("the list '" + std::string(name) + "' was gone through already");
    taken_[i] = true;
    return ItemCursor(bytes_.get() + place.begin, bytes_.get() + place.end);
}

void SetAside::clear()
{
    lists_.places.assign(lists_.names.size(), RootLists::Place());
    taken_.assign(lists_.names.size(), false);
    nodes_.clear();
    moved_.reset();
    bytes_.reset();
}

void SetAside::moveFromTree(pugi::xml_node root)
{
    clear();
    for (const std::string& name : lists_.names) {
        pugi::xml_node list = root.child(name.c_str());
        if (!list) {
            // A null entry keeps nodes_ indexed like the names.
            nodes_.emplace_back();
            continue;
        }
        nodes_.push_back(moved_.append_copy(list));
        // The copy lives in moved_; emptying the original leaves its list element in the tree with
        // no children.
        while (list.first_child())
            list.remove_child(list.first_child());
    }
}

void SetAside::lookInTree(const pugi::xml_node& root)
{
    clear();
    for (const std::string& name : lists_.names)
        nodes_.push_back(root.child(name.c_str()));
}

} // namespace spoolmar::xml
