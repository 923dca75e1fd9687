#pragma once
#include <cstdint>
#include <string>

struct Estrutura;
struct Poco;
struct TramoTipo;

// A section of flexible pipe stowed on a container.
// est, poco and tipo never own: they point into the shipment's tables.
struct Tramo {
    Estrutura* est = nullptr;
    int32_t cont = 0;
    double comp = 0;
    Poco* poco = nullptr;
    std::string num;
    std::string obs;
    TramoTipo* tipo = nullptr;
    bool cheia = false;
    double pAc = 0;
    int32_t fTer = 0, fFlan = 0, fEnrij = 0, fLaps = 0;
    int32_t tTer = 0, tFlan = 0, tEnrij = 0, tLaps = 0;
    // Laying order from the packing list (1 is laid first); 0 when not given.
    // Kept once stowed: the planner never buries a section under one laid
    // after it, and the loading list gives the order back.
    int32_t sequence = 0;
    // Pinned by the user: no plan moves it off its container or from its place.
    bool pinned = false;
    // What its packing list asked: the container it must go to, and the
    // container or group it stays on where that costs no container ("" for none).
    std::string askedContainer;
    std::string preferred;
    // Why the last plan left it out, as shown to the user (a line per
    // container); kept with the section while it waits, never saved.
    std::string planNote;

    // comp x weight per metre (full or empty) + accessories, in kg; 0 without a structure.
    double peso() const;
};
