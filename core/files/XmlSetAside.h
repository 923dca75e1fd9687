#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/files/ParserBuffer.h"
#include "core/files/XmlItemList.h"

namespace spoolmar::xml {

// Lists of many like elements that a document's load reads apart from the
// tree: the root's first child of each name, its element children taken as
// items (see ItemList). A shipment's thousands of sections are read so, with
// no tree built for them: the tree keeps the list element, empty.
class SetAside {
public:
    explicit SetAside(std::initializer_list<const char*> names);

    // The list of that name as the last load found it; `name` is one of those given.
    const ItemList& list(std::string_view name) const;

    // For the load. The names, and each one's list, by place.
    const std::vector<std::string>& names() const { return names_; }
    ItemList& listAt(size_t i) { return lists_[i]; }
    // Forgets what an earlier load set aside.
    void clear();
    // The bytes the lists' texts lie in, kept as long as the lists.
    void keep(ParserBuffer bytes) { bytes_ = std::move(bytes); }
    // The lists taken from a tree instead, whose texts then lie in the tree.
    void takeFromTree(const pugi::xml_node& root);

private:
    std::vector<std::string> names_;
    std::vector<ItemList> lists_;
    ParserBuffer bytes_;
};

} // namespace spoolmar::xml
