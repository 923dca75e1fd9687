#pragma once
#include <algorithm>
#include <cmath>

namespace spoolmar {

// A pixel position, and a half size added to or taken from one: together they stay
// well inside an int, so a position from an impossible value (1e300 m, NaN) is
// drawn far off the picture instead of overflowing the arithmetic that draws it.
constexpr double kPixelLimit = 1 << 30;
constexpr double kExtentLimit = 1 << 29;

inline int clampPixel(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, -kPixelLimit, kPixelLimit));
}

inline int clampExtent(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(std::floor(v), -kExtentLimit, kExtentLimit));
}

} // namespace spoolmar
