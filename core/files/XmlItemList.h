#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace spoolmar::xml {

// One attribute of an item, its value decoded as XML has it.
struct ItemAttribute {
    const char* name;
    const char* value;
};

// The element children of one list element, each with its name and its
// attributes in the order written: what a reader of many like elements (a
// shipment's sections) needs of them, held flat instead of as a tree. Each
// item's attributes end with an entry whose name is "", so a reader walks them
// without a count. The texts belong to whoever made the list: the document
// tree for ofNode, the set-aside bytes for a list read apart.
class ItemList {
public:
    // Whether the list element was there at all.
    bool found = false;

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const char* nameOf(size_t i) const { return items_[i].name; }
    // The item's first attribute; the walk ends at a name of "".
    const ItemAttribute* attributesOf(size_t i) const { return &attributes_[items_[i].firstAttribute]; }

    // The element children of `list` (text, comments and the children of the
    // items are passed by); empty and not found when `list` is empty.
    static ItemList ofNode(const pugi::xml_node& list);

    // Building, in document order: an item, then its attributes, then end().
    void beginItem(const char* name) { items_.push_back({name, attributes_.size()}); }
    void addAttribute(const char* name, const char* value) { attributes_.push_back({name, value}); }
    void endItem() { attributes_.push_back({"", ""}); }
    void reserve(size_t items, size_t attributes)
    {
        items_.reserve(items);
        attributes_.reserve(attributes);
    }

private:
    struct Item {
        const char* name;
        size_t firstAttribute;
    };
    std::vector<Item> items_;
    std::vector<ItemAttribute> attributes_;
};

} // namespace spoolmar::xml
