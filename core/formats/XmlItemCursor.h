#pragma once
#include <vector>

#include <pugixml.hpp>

namespace spoolmar::xml {

// One attribute of an item, its value decoded as XML has it.
struct ItemAttribute {
    const char* name;
    const char* value;
};

// Goes through the element children of one list element, one item at a time:
// each item's name and its attributes in the order written, which is all a
// reader of many like elements (a shipment's sections) needs of them. Text,
// comments and the items' own children are passed by.
//
// Over checked text the items are read straight from the bytes, with no tree:
// names and values are ended with a NUL where they lie and values decoded
// there, so the text can be gone through once only.
class ItemCursor {
public:
    // No items.
    ItemCursor() = default;
    // The content of a list element in text that the check has passed, from
    // the byte after its start tag to the '<' of its end tag.
    ItemCursor(char* content, char* contentEnd);
    // The element children of a list element of a tree.
    explicit ItemCursor(const pugi::xml_node& list);

    // Moves to the next item; false past the last.
    bool next();

    const char* name() const { return name_; }
    // The item's first attribute; they end at an entry whose name is "".
    const ItemAttribute* attributes() const { return attributes_.data(); }

private:
    void readTag();
    void skipContent();
    bool skipOther();
    [[noreturn]] void unexpected() const;

    // From the bytes.
    char* p_ = nullptr;
    char* end_ = nullptr;
    // From a tree: the list, then the item.
    pugi::xml_node list_;
    pugi::xml_node node_;
    bool fromTree_ = false;

    const char* name_ = "";
    std::vector<ItemAttribute> attributes_{{"", ""}};
};

} // namespace spoolmar::xml
