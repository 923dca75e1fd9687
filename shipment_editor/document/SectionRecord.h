#pragma once
#include <memory>

#include "core/records/Estrutura.h"
#include "core/records/Tramo.h"

class Carregamento;

namespace spoolmar {

// Stable identity of a section within one open shipment: it survives moves and
// the undo of a removal, when the section itself is a new object. 0 is no section.
using SectionId = unsigned long long;

// Every value of a section, held apart from any shipment: the structure by value,
// the well and section type by their index. Commands keep what they take out of a
// shipment in this form, and so does the window's clipboard.
struct SectionRecord {
    Tramo data;  // est, poco and tipo are not used
    Estrutura est;
    int well = 0;
    int type = 0;

    static SectionRecord of(const Tramo& t);
    // A new section with the record's values for addTramo: its structure points at
    // the record's own copy, which addTramo replaces by the shipment's entry, so the
    // record must outlive that call.
    std::unique_ptr<Tramo> make(Carregamento& shipment) const;
    // Copies the record's values into t (the structure through addEstrutura).
    void applyTo(Tramo& t, Carregamento& shipment) const;
};

} // namespace spoolmar
