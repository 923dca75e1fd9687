#pragma once
#include <initializer_list>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/formats/ParserBuffer.h"
#include "core/formats/XmlCheck.h"
#include "core/formats/XmlItemCursor.h"

namespace spoolmar::xml {

// Lists of many like elements that a document's load reads apart from the
// tree: the root's first child of each name, whose element children are gone
// through as items (see ItemCursor). A shipment's thousands of sections are
// read so, with no tree built for them: the tree keeps the list element, empty.
class SetAside {
public:
    explicit SetAside(std::initializer_list<const char*> names);

    // Whether the last load found the list; `name` is one of those given.
    bool found(std::string_view name) const;
    // The list's items; each list is gone through once.
    ItemCursor items(std::string_view name);

    // For the load: the names, and where the check found each list.
    RootLists& lists() { return lists_; }
    // Forgets what an earlier load set aside.
    void clear();
    // The checked bytes the lists lie in, kept as long as the set-aside.
    void keep(ParserBuffer bytes) { bytes_ = std::move(bytes); }
    // The lists of a tree parsed whole: moved out of it, which is left as the
    // load leaves it otherwise.
    void moveFromTree(pugi::xml_node root);
    // The lists of a tree loaded elsewhere, left in it: the tree must outlive
    // the set-aside.
    void lookInTree(const pugi::xml_node& root);

private:
    size_t indexOf(std::string_view name) const;

    RootLists lists_;
    ParserBuffer bytes_;
    std::vector<pugi::xml_node> nodes_;  // when taken from a tree
    pugi::xml_document moved_;           // what was moved out of one
    std::vector<bool> taken_;
};

} // namespace spoolmar::xml
