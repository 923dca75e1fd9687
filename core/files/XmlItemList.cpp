/*
 * Flattens the element children of one node into an ItemList; every name and value pointer points
 * into the pugixml tree, so the list is good only while that tree lives.
 */
#include "core/files/XmlItemList.h"

namespace spoolmar::xml {

ItemList ItemList::ofNode(const pugi::xml_node& list)
{
    ItemList items;
    // An empty node handle gives found false and, having no children, no items.
    items.found = static_cast<bool>(list);
    for (pugi::xml_node n = list.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        items.beginItem(n.name());
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
            items.addAttribute(a.name(), a.value());
        items.endItem();
    }
    return items;
}

} // namespace spoolmar::xml
