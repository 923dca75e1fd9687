/*
 * Turns sections into records that point at nothing and back: the structure is copied by value,
 * and the well and type are kept as ids that become addresses in a given shipment's tables again.
 */
#include "shipment_editor/document/SectionRecord.h"

#include <algorithm>

#include "core/records/Poco.h"
#include "core/records/TramoTipo.h"
#include "core/shipment/Carregamento.h"

namespace spoolmar {

namespace {

// Keeps an index inside a table: with 10 entries, 12 becomes 9 and -3 becomes 0.
size_t tableIndex(int i, size_t n) { return static_cast<size_t>(std::clamp(i, 0, static_cast<int>(n) - 1)); }

} // namespace

SectionRecord SectionRecord::of(const Tramo& t)
{
    SectionRecord r;
    r.data = t;
    // Cleared so the record holds no address in the shipment it came from.
    r.data.est = nullptr;
    r.data.poco = nullptr;
    r.data.tipo = nullptr;
    if (t.est)
        r.est = *t.est;
    // A missing well or type is stored as 0, so it comes back as the first entry.
    r.well = t.poco ? t.poco->id : 0;
    r.type = t.tipo ? t.tipo->id : 0;
    return r;
}

std::unique_ptr<Tramo> SectionRecord::make(Carregamento& shipment) const
{
    auto t = std::make_unique<Tramo>(data);
    t->est = const_cast<Estrutura*>(&est);
    t->poco = &shipment.pocos[tableIndex(well, shipment.pocos.size())];
    t->tipo = &shipment.tipos[tableIndex(type, shipment.tipos.size())];
    return t;
}

void SectionRecord::applyTo(Tramo& t, Carregamento& shipment) const
{
    // The section keeps the container it is in now; the record's own container number is not
    // taken.
    const int32_t cont = t.cont;
    t = data;
    t.cont = cont;
    t.est = shipment.addEstrutura(est);
    t.poco = &shipment.pocos[tableIndex(well, shipment.pocos.size())];
    t.tipo = &shipment.tipos[tableIndex(type, shipment.tipos.size())];
}

} // namespace spoolmar
