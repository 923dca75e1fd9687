#pragma once
#include <array>
#include <optional>
#include <string_view>

// The names of a section's end items (ending, accessory, stiffener) as the
// section dialog shows them; a section stores their positions in these lists.
namespace spoolmar {

enum class EndItem { ending, accessory, stiffener };

inline constexpr std::array<const char*, 4> kEndings{"Nothing", "Handling Head", "Pull-in Head",
                                                     "Umbilical Handling"};
inline constexpr std::array<const char*, 4> kAccessories{"Nothing", "End fitting", "GLock", "Armour Pot"};
inline constexpr std::array<const char*, 4> kStiffeners{"Nothing", "Bend Restrictor", "Bend Stiffener", "I-tube"};

struct EndItemCode {
    EndItem item;
    int code;
};

// The item a name (letter case ignored) stands for; "Nothing" is not looked up
// here because it belongs to all three lists.
std::optional<EndItemCode> findEndItem(std::string_view name);

} // namespace spoolmar
