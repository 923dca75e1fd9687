#pragma once
#include <cstdint>

namespace spoolmar::hullform {

// The colours a container group may take, in the order the colour box lists them.
struct GroupColor {
    const char* name;  // message id
    uint32_t color;    // 0xBBGGRR
};
inline constexpr GroupColor kGroupColors[] = {
    {"Maroon", 0x000080}, {"Olive", 0x008080},  {"Green", 0x008000}, {"Navy", 0x800000},
    {"Purple", 0x800080}, {"Teal", 0x808000},   {"Gray", 0x808080},  {"Red", 0x0000FF},
    {"Yellow", 0x00FFFF}, {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Orange", 0x1E69D2},
};

}  // namespace spoolmar::hullform
