#pragma once
#include <cstdint>
#include <string>

// A type of reel drum that may be mounted on reel positions; owned by the ship.
struct CarretelTipo {
    int32_t id = -1;
    std::string nome;
    double diamExt = 1.0;
    double diamInt = 1.0;
    double largura = 1.0;
    double pCont = 1.0;
    double cap = 1.0;
    bool operator==(const CarretelTipo&) const = default;
};
