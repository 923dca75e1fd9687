#pragma once
#include <cstdint>
#include <string>

// A user-named type of section (riser, flowline, ...).
struct TramoTipo {
    int32_t id = -1;
    std::string nome;
    std::string sigla;
    int32_t reservado = 0;  // carried with the record, never stored

    bool operator==(const TramoTipo&) const = default;
};
