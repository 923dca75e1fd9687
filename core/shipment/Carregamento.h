#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/records/Poco.h"
#include "core/records/Tramo.h"
#include "core/records/TramoTipo.h"
#include "core/ship/Navio.h"
#include "core/shipment/BDEstruturas.h"
#include "core/shipment/CoverPage.h"

// A shipment: which sections go on which container of one ship for one voyage.
// It owns everything it holds: its ship (a copy of its own, with the containers and
// the sections stowed in them), its structures, wells and types, and the sections
// waiting to be stowed. Its sections point only into its own tables.
class Carregamento {
public:
    // An empty shipment (for reading a file into).
    Carregamento();
    // A new shipment of a copy of the given ship.
    explicit Carregamento(const Navio& ship);
    // A new shipment that takes the ship over (no copy).
    explicit Carregamento(Navio&& ship);
    ~Carregamento();
    Carregamento(const Carregamento&) = delete;
    Carregamento& operator=(const Carregamento&) = delete;

    std::string nome;
    Navio navio;
    BDEstruturas estruturas;
    std::array<Poco, 10> pocos;
    std::array<TramoTipo, 10> tipos;
    // Sections of the campaign on no container yet, in the order they came (an
    // imported packing list). Owned here; their cont is -1.
    std::vector<std::unique_ptr<Tramo>> naoEstivados;
    // The report's cover page; empty in a shipment that has none.
    spoolmar::CoverPage capa;

    void setNome(const std::string& n) { nome = n; }
    Estrutura* addEstrutura(const Estrutura& s);
    // Takes a new section; its cont must name a container of the ship. Returns the section.
    Tramo* addTramo(std::unique_ptr<Tramo> t);
    void removeTramo(Tramo* t);
    // Takes a section into the not-yet-stowed list at index (-1 or past the end:
    // at the end); its structure becomes the shipment's entry. Null when its
    // well or type is not one of the shipment's tables.
    Tramo* addNaoEstivado(std::unique_ptr<Tramo> t, int index = -1);
    // Hands back the not-yet-stowed section at index, null when there is none.
    std::unique_ptr<Tramo> takeNaoEstivado(int index);
    void moveTramo(Tramo* t, int target, int b);
    // Takes back structures that addEstrutura appended: keeps the first n entries.
    // No section may refer to the dropped ones.
    void dropEstruturasFrom(int n);

private:
    // Points the sections the ship came with at this shipment's own tables.
    void adoptSections();
};
