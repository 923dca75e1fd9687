/*
 * Checks on a small sample document that AttributeRecord walks pugixml's attributes the way the
 * library's own API does.
 */
#include "core/files/AttributeWalk.h"

namespace spoolmar::xml {

bool attributeRecordsMatch()
{
    // Three attributes, the middle one empty, and one element without any.
    static const char sample[] = "<e a='1' bc='' d='x y'><f/></e>";
    pugi::xml_document doc;
    if (!doc.load_string(sample))
        return false;
    const pugi::xml_node e = doc.first_child();
    // For each attribute, the record must be its internal object, with a matching name and value,
    // and its next field must point at the next attribute's object.
    const auto* record = reinterpret_cast<const AttributeRecord*>(e.first_attribute().internal_object());
    int count = 0;
    for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute(), ++count) {
        if (!record || record != reinterpret_cast<const AttributeRecord*>(a.internal_object()) || record->name != a.name()
            || record->value != a.value())
            return false;
        const pugi::xml_attribute next = a.next_attribute();
        if (record->next != reinterpret_cast<const AttributeRecord*>(next.internal_object()))
            return false;
        record = record->next;
    }
    // The walk must visit exactly three attributes and end on a null next; an element without
    // attributes must give a null internal object.
    return count == 3 && record == nullptr && e.first_child().first_attribute().internal_object() == nullptr;
}

} // namespace spoolmar::xml
