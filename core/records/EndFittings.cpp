/*
 * Finds which of the three end-item lists holds a name and at what position, the code that a
 * section stores.
 */
#include "core/records/EndFittings.h"

#include "core/support/Text.h"

namespace spoolmar {

std::optional<EndItemCode> findEndItem(std::string_view name)
{
    const std::array<std::pair<EndItem, const std::array<const char*, 4>*>, 3> lists{
        {{EndItem::ending, &kEndings}, {EndItem::accessory, &kAccessories}, {EndItem::stiffener, &kStiffeners}}};
    for (const auto& [item, list] : lists)
        for (int i = 1; i < static_cast<int>(list->size()); ++i)
            if (sameText(name, (*list)[static_cast<size_t>(i)]))
                return EndItemCode{item, i};
    return std::nullopt;
}

} // namespace spoolmar
