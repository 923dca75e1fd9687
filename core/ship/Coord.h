#pragma once
#include <cstdint>

// One point of the ship's outline; cmd 0 moves the pen, any other value draws to the point.
struct Coord {
    double x = 0;
    double y = 0;
    int32_t cmd = 0;
    bool operator==(const Coord&) const = default;
};
