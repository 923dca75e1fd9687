/*
 * Holds one structure record, compared field by field through the defaulted ==; Tramo::peso
 * multiplies its pCheia or pVazia by a section's comp.
 */
#pragma once
#include <cstdint>
#include <string>

// One flexible-pipe structure of the structures database.
struct Estrutura {
    std::string cod;
    std::string fab;
    std::string descr;
    double diamExt = 0;
    double diamInt = 0;
    double mbr = 0;
    double pCheia = 0;
    double pVazia = 0;
    double pCheiaAg = 0;
    double pVaziaAg = 0;
    int32_t tipo = 0;
    std::string obs;

    bool operator==(const Estrutura&) const = default;
};
