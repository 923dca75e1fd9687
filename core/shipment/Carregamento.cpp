/*
 * Builds and edits a shipment whose sections must point only into its own structure list and its
 * well and type tables. Each constructor numbers the table slots by index, and the ship-taking
 * ones then let adoptSections rebind the sections the ship holds. addTramo and addNaoEstivado
 * rebind new sections the same way before storing them in a container or in naoEstivados.
 * removeTramo, takeNaoEstivado and moveTramo pass sections between those owners.
 */
#include "core/shipment/Carregamento.h"

#include "core/records/Estrutura.h"

namespace {
// Each entry's id becomes its index, so a well or type with id 3 maps to slot 3 of any shipment's
// table.
template <typename Table>
void numberTable(Table& table)
{
    for (size_t i = 0; i < table.size(); ++i)
        table[i].id = static_cast<int32_t>(i);
}

} // namespace

Carregamento::Carregamento()
{
    numberTable(pocos);
    numberTable(tipos);
}

Carregamento::Carregamento(const Navio& ship) : navio(ship)
{
    numberTable(pocos);
    numberTable(tipos);
    adoptSections();
}

Carregamento::Carregamento(Navio&& ship) : navio(std::move(ship))
{
    numberTable(pocos);
    numberTable(tipos);
    adoptSections();
}

// Nothing to empty: the ship and its containers are this shipment's own, so the
// sections go with it and no one else holds them.
Carregamento::~Carregamento() = default;

void Carregamento::adoptSections()
{
    // Maps a foreign well or type to the entry of this shipment's table with the same id; a null
    // entry, or an id outside the table, gives null.
    const auto own = [](auto& table, const auto* entry) -> decltype(&table[0]) {
        if (!entry || entry->id < 0 || static_cast<size_t>(entry->id) >= table.size())
            return nullptr;
        return &table[static_cast<size_t>(entry->id)];
    };
    for (const auto& c : navio.containers) {
        if (!c)
            continue;
        for (const auto& t : c->tramos()) {
            // Structures are merged by code, so two sections whose structures share a code end up
            // sharing one entry, which holds the later one's contents.
            if (t->est)
                t->est = addEstrutura(*t->est);
            t->poco = own(pocos, t->poco);
            t->tipo = own(tipos, t->tipo);
        }
    }
}

// An entry with the same code is overwritten, so every section already pointing at it sees the new
// contents; the address check skips assigning an entry to itself. Deque entries keep their
// address, so the returned pointer stays valid.
Estrutura* Carregamento::addEstrutura(const Estrutura& s)
{
    if (Estrutura* e = estruturas.findEstrutura(s.cod)) {
        if (e != &s)
            *e = s;
        return e;
    }
    return estruturas.append(s);
}

Tramo* Carregamento::addTramo(std::unique_ptr<Tramo> t)
{
    // Everything is checked before any table changes, so a rejected section leaves the structures
    // untouched; t is taken by value, so the section is destroyed on return.
    if (!t || !t->est || !t->poco || !t->tipo)
        return nullptr;
    Container* c = navio.containerAt(t->cont);
    const int32_t well = t->poco->id;
    const int32_t type = t->tipo->id;
    if (!c || well < 0 || well >= static_cast<int32_t>(pocos.size()) || type < 0
        || type >= static_cast<int32_t>(tipos.size()))
        return nullptr;

    t->est = addEstrutura(*t->est);
    t->poco = &pocos[static_cast<size_t>(well)];
    t->tipo = &tipos[static_cast<size_t>(type)];
    Tramo* raw = t.get();
    c->addTramo(std::move(t));
    return raw;
}

Tramo* Carregamento::addNaoEstivado(std::unique_ptr<Tramo> t, int index)
{
    if (!t || !t->est || !t->poco || !t->tipo)
        return nullptr;
    const int32_t well = t->poco->id;
    const int32_t type = t->tipo->id;
    if (well < 0 || well >= static_cast<int32_t>(pocos.size()) || type < 0
        || type >= static_cast<int32_t>(tipos.size()))
        return nullptr;
    t->est = addEstrutura(*t->est);
    t->poco = &pocos[static_cast<size_t>(well)];
    t->tipo = &tipos[static_cast<size_t>(type)];
    t->cont = -1;
    Tramo* raw = t.get();
    if (index < 0 || static_cast<size_t>(index) >= naoEstivados.size())
        naoEstivados.push_back(std::move(t));
    else
        naoEstivados.insert(naoEstivados.begin() + index, std::move(t));
    return raw;
}

std::unique_ptr<Tramo> Carregamento::takeNaoEstivado(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= naoEstivados.size())
        return nullptr;
    std::unique_ptr<Tramo> t = std::move(naoEstivados[static_cast<size_t>(index)]);
    naoEstivados.erase(naoEstivados.begin() + index);
    return t;
}

void Carregamento::removeTramo(Tramo* t)
{
    if (!t)
        return;
    // The container's removeTramo hands the section back and it is dropped here, so t dangles
    // after the call. A section found in no container is left alone.
    if (Container* c = navio.containerAt(t->cont); c && c->indexOf(t) >= 0) {
        c->removeTramo(t);
        return;
    }
    // A stale container index: look for the section everywhere rather than leak it.
    for (const auto& c : navio.containers)
        if (c && c->indexOf(t) >= 0) {
            c->removeTramo(t);
            return;
        }
}

void Carregamento::moveTramo(Tramo* t, int target, int b)
{
    if (!t)
        return;
    Container* src = navio.containerAt(t->cont);
    Container* dst = navio.containerAt(target);
    if (!src || !dst || src->indexOf(t) < 0)
        return;

    // The anchor is the section that stood at position b of the target when the move
    // began; negative positions count back from the end, so -1 appends.
    const int n = dst->numTramos();
    // With 4 sections in the target: b -1 gives pos 4 and no anchor (append), b -2 gives pos 3, b
    // 9 appends, and b -9 clamps to 0.
    int pos = b < 0 ? n + 1 + b : b;
    if (pos < 0)
        pos = 0;
    const Tramo* anchor = pos < n ? dst->tramoAt(pos) : nullptr;

    // Moving a section before itself changes nothing, and removing it would lose the anchor.
    if (anchor == t)
        return;
    std::unique_ptr<Tramo> taken = src->removeTramo(t);
    // The anchor's index is read after the removal, so a move within one container lands right: t
    // at 0 with b 2 ends up between the sections that stood at 1 and 2.
    const int at = anchor ? dst->indexOf(anchor) : dst->numTramos();
    taken->cont = target;
    dst->insertTramo(at, std::move(taken));
}

void Carregamento::dropEstruturasFrom(int n)
{
    if (n >= estruturas.numEstruturas())
        return;
    estruturas.truncate(n);
}
