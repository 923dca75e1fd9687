#pragma once
#include <string>
#include <vector>

#include "core/records/Estrutura.h"

class BDEstruturas;

namespace spoolmar {

// A structure whose copy in a shipment differs from the database's entry of the same code.
struct StructureChange {
    Estrutura mine;     // the shipment's copy, which its sections use
    Estrutura theirs;   // the database's entry
    // One line: "FL-6-PRD: pVazia 65 -> 70, mbr 1800 -> 1900".
    std::string text() const;
};

// Every structure of `shipment` that `db` holds with other figures or texts (codes
// compared trimmed and without regard to letter case), in the shipment's order.
std::vector<StructureChange> structureChanges(const BDEstruturas& shipment, const BDEstruturas& db);

}  // namespace spoolmar
