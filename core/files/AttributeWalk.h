#pragma once
#include <cstdint>

#include <pugixml.hpp>

namespace spoolmar::xml {

// The parser's record of one attribute as this build of it lays it out.
struct AttributeRecord {
    uintptr_t header;
    char* name;
    char* value;
    AttributeRecord* previous;  // circular: the first's is the last
    AttributeRecord* next;
};

// Whether the parser linked in lays out its attribute records as AttributeRecord,
// found once at start-up by comparing a parsed sample with what its own calls say.
// False until then, and for good when anything differs.
bool attributeRecordsMatch();
inline const bool kAttributeRecordsMatch = attributeRecordsMatch();

// An element's attributes in document order. Reading a shipment asks for some
// hundred thousand names and values, and each of the parser's accessors is a
// call it cannot inline; where the records are known to be laid out as above
// they are read directly instead, and through the parser's calls otherwise.
class AttributeWalk {
public:
    AttributeWalk() = default;
    explicit AttributeWalk(const pugi::xml_node& node)
    {
        const pugi::xml_attribute first = node.first_attribute();
        if (kAttributeRecordsMatch)
            record_ = reinterpret_cast<AttributeRecord*>(first.internal_object());
        else
            attribute_ = first;
    }

    // "" past the last attribute.
    [[gnu::always_inline]] const char* name() const
    {
        if (kAttributeRecordsMatch)
            return record_ && record_->name ? record_->name : "";
        return attribute_.name();
    }
    [[gnu::always_inline]] const char* value() const
    {
        if (kAttributeRecordsMatch)
            return record_ && record_->value ? record_->value : "";
        return attribute_.value();
    }
    [[gnu::always_inline]] void advance()
    {
        if (kAttributeRecordsMatch)
            record_ = record_ ? record_->next : nullptr;
        else
            attribute_ = attribute_.next_attribute();
    }

private:
    AttributeRecord* record_ = nullptr;
    pugi::xml_attribute attribute_;
};

} // namespace spoolmar::xml
