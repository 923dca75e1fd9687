/*
 * Generates a synthetic shipment for the benchmarks and writes or reads it as a shipment file.
 * addLargeShipContainers registers one drum type and then adds containers that repeat the pattern
 * of two reels, one carousel and one basket. buildLargeShipment calls it first, then names the
 * shipment's wells and types, adds eight structures and creates sections that point at those
 * structures, wells and types. writeLargeShipment and readShipmentOrExit end the process with
 * status 1 when the file step fails.
 */
#include "LargeShipment.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "core/containers/Carretel.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "core/formats/ShipmentFile.h"
#include "core/formats/XmlDocument.h"
#include "core/records/Estrutura.h"
#include "core/shipment/Carregamento.h"

namespace spoolmar::bench {

namespace {

constexpr int kStructures = 8;

// Every reel made by makeContainer shares this one type: it is stored both in the ship and in each
// reel's perm list.
std::shared_ptr<CarretelTipo> addDrumType(Navio& ship)
{
    auto drum = std::make_shared<CarretelTipo>();
    drum->nome = "Drum 9m";
    drum->diamExt = 9000;
    drum->diamInt = 4000;
    drum->largura = 4500;
    drum->pCont = 80000;
    drum->cap = 400000;
    ship.addCarretelTipo(drum);
    return drum;
}

// The coils of the carousels and baskets: large enough to hold many sections each.
struct Coil {
    double diamExt;
    double diamInt;
    double largura;
    double cap;
    const char* descr;
};
constexpr Coil kCarousel{30000, 10000, 6000, 3'000'000, "Carousel 30m"};
constexpr Coil kBasket{22000, 8000, 5000, 1'500'000, "Basket 22m"};

// The container kind repeats with i % 4: i = 0 and 1 make reels, 2 a carousel and 3 a basket, so i
// = 6 gives a carousel.
std::shared_ptr<Container> makeContainer(int i, const std::shared_ptr<CarretelTipo>& drum, bool descriptions)
{
    if (i % 4 < 2) {
        auto r = std::make_shared<Carretel>();
        r->perm.push_back(drum);
        r->setCarretelTipo(drum);
        r->altSup = 600;
        return r;
    }
    const bool carousel = i % 4 == 2;
    const Coil& coil = carousel ? kCarousel : kBasket;
    std::shared_ptr<Container> c = carousel ? std::shared_ptr<Container>(std::make_shared<Carrossel>())
                                            : std::shared_ptr<Container>(std::make_shared<Cesta>());
    c->diamExt = coil.diamExt;
    c->diamInt = coil.diamInt;
    c->largura = coil.largura;
    c->cap = coil.cap;
    if (descriptions)
        c->descr = coil.descr;
    return c;
}

// Sizes grow linearly with k. For example, k = 0 gives code "FLX-4IN" with outer diameter 150, and
// k = 7 gives "FLX-18IN" with 395.
Estrutura structure(int k, bool descriptions)
{
    Estrutura e;
    e.cod = "FLX-" + std::to_string(4 + k * 2) + "IN";
    e.diamExt = 150 + 35 * k;
    e.diamInt = 100 + 25 * k;
    e.mbr = 1500 + 300 * k;
    e.pVazia = 40 + 20 * k;
    e.pCheia = 60 + 30 * k;
    if (descriptions) {
        e.fab = "Bench Flexibles";
        e.descr = "Flowline of the bench, " + std::to_string(k);
        e.obs = "Bench";
        e.pVaziaAg = 10 + 5 * k;
        e.pCheiaAg = 20 + 8 * k;
    }
    return e;
}

// Each field cycles with its own modulus, so neighbouring sections differ. For example, i = 5 gets
// weight 1500 + 5 * 100 = 2000, fTer 3 and an empty (not full) section.
void addAccessories(Tramo& t, int i)
{
    t.cheia = i % 2 == 0;
    t.pAc = 1500 + i % 7 * 100;
    t.fTer = 1 + i % 3;
    t.fFlan = i % 4;
    t.fEnrij = (i + 2) % 4;
    t.tTer = i % 4;
    t.tFlan = 1 + i % 3;
    t.tEnrij = i % 3;
}

}  // namespace

void addLargeShipContainers(Navio& ship, const LargeShipmentOptions& options)
{
    const auto drum = addDrumType(ship);
    // Container i gets the name "C(i+1)". Its y is -60 + 3 * (i % 200), so i = 199 sits at 537 and
    // i = 200 starts again at -60.
    for (int i = 0; i < options.containers; ++i) {
        auto c = makeContainer(i, drum, options.descriptions);
        c->nome = "C" + std::to_string(i + 1);
        // Two rows along the deck, port and starboard in turn.
        c->x = i % 2 == 0 ? -6.0 : 6.0;
        // Along a deck of at most 600 m, so that thousands of containers stay plausible.
        c->y = -60.0 + 3.0 * (i % 200);
        // Only containers 0, 3, 6 and so on get the factor 1.1; the others are set explicitly to
        // 1.0.
        if (options.safetyFactors)
            c->fSegVol = i % 3 == 0 ? 1.1 : 1.0;
        // Names are unique by construction: pushed without the search for a
        // namesake, which would make generating 20,000 containers slow.
        ship.containers.push_back(std::move(c));
    }
}

void buildLargeShipment(Carregamento& s, const LargeShipmentOptions& options)
{
    s.nome = "Bench shipment";
    s.navio.nome = "Bench vessel";
    addLargeShipContainers(s.navio, options);
    // The colour is a multiple of the well id, so each well gets a different value.
    for (auto& w : s.pocos) {
        w.nome = "Well " + std::to_string(w.id);
        w.cor = 0x102030 * (w.id + 1);
    }
    for (auto& t : s.tipos) {
        t.nome = "Type " + std::to_string(t.id);
        if (options.descriptions)
            t.sigla = "T" + std::to_string(t.id);
    }
    // Pointers returned by addEstrutura are kept so that sections can refer to the stored
    // structures rather than to the temporaries.
    Estrutura* structures[kStructures];
    for (int k = 0; k < kStructures; ++k)
        structures[k] = s.addEstrutura(structure(k, options.descriptions));
    // Structures and lengths vary so that layers change inside sections and between them.
    for (int i = 0; i < options.sections; ++i) {
        auto t = std::make_unique<Tramo>();
        // 7 and 8 share no factor, so (i * 7) % 8 visits all eight structures in turn: i = 1 gives
        // 7, i = 2 gives 6.
        t->est = structures[(i * 7) % kStructures];
        // Sections are spread over the containers by index: with 40 containers, section 41 goes to
        // container 1.
        t->cont = i % options.containers;
        // At factor 1, i = 1 gives 200 + 37 = 237 m and i = 6 gives 200 + 22 = 222 m.
        t->comp = (200 + (i * 37) % 200) * options.lengthFactor;
        // The indexing assumes the shipment already holds at least ten wells and three types.
        t->poco = &s.pocos[static_cast<size_t>(i % 10)];
        t->tipo = &s.tipos[static_cast<size_t>(i % 3)];
        t->num = "SEC-" + std::to_string(i + 1);
        if (options.accessories)
            addAccessories(*t, i);
        if (options.lostLaps) {
            // Section 0 is a multiple of both 5 and 7, so it gets one lost lap at the start and
            // two at the end.
            t->fLaps = i % 5 == 0 ? 1 : 0;
            t->tLaps = i % 7 == 0 ? 2 : 0;
        }
        if (options.observations && i % 9 == 0)
            t->obs = "Inspect the end fitting before loading; hub clearance checked on deck";
        s.addTramo(std::move(t));
    }
}

std::string benchFilePath(const std::string& tag)
{
    // For tag "read" in process 1234, this gives "spoolmar-bench-read-1234.vdf" in the temporary
    // directory.
    return (std::filesystem::temp_directory_path()
            / ("spoolmar-bench-" + tag + "-" + std::to_string(::getpid()) + ".vdf"))
        .string();
}

void writeLargeShipment(const std::string& path, const LargeShipmentOptions& options)
{
    Carregamento s;
    buildLargeShipment(s, options);
    XmlDocument doc;
    doc.fileName = path;
    if (!writeShipment(s, doc)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void readShipmentOrExit(Carregamento& s, const std::string& path)
{
    XmlDocument doc;
    doc.fileName = path;
    if (!readShipment(s, doc)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
}

}  // namespace spoolmar::bench
