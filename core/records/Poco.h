#pragma once
#include <cstdint>
#include <string>

// A well served by the voyage; sections of the well are drawn in its colour.
struct Poco {
    int32_t id = -1;
    int32_t cor = 0;  // 0xBBGGRR
    std::string nome;

    bool operator==(const Poco&) const = default;
};
