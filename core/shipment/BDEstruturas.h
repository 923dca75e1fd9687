#pragma once
#include <deque>
#include <string>

#include "core/records/Estrutura.h"

// A list of structures: the process-wide database, or the structures a shipment uses.
// Entries keep their address until the list is cleared.
class BDEstruturas {
public:
    Estrutura* findEstrutura(const std::string& cod);
    const Estrutura* findEstrutura(const std::string& cod) const;
    Estrutura* estruturaAt(int i);
    const Estrutura* estruturaAt(int i) const;
    int numEstruturas() const;
    // False (and no change) when the code is stored already.
    bool addEstrutura(const Estrutura& e);
    // Appends without the duplicate check; returns the new entry.
    Estrutura* append(const Estrutura& e);
    void clear();
    // Drops the entries from position n on (taking back appends); the others keep their address.
    void truncate(int n);

private:
    std::deque<Estrutura> list_;
};
