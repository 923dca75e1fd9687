/*
 * ship() builds one Navio through its own add methods, so reel types, containers and groups refer
 * to each other as a loaded ship's do. structure() and section() build the pieces of a shipment,
 * and section() points a Tramo at a Carregamento's wells and types by index. expectSameShip
 * compares two ships list by list in stored order and hands each container to expectSameContainer.
 * A list whose size differs ends that helper early through ASSERT_EQ. Fields compare exactly,
 * except those that go through EXPECT_SAME_REAL.
 */
#pragma once
// Small ships and shipments built in code, a temporary folder, and field-by-field
// comparisons for the file tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/containers/Carretel.h"
#include "core/calc/ShipmentFigures.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "core/records/Estrutura.h"
#include "core/ship/Navio.h"
#include "core/shipment/Carregamento.h"

// Equal to the 15 significant digits the files keep.
#define EXPECT_SAME_REAL(a, b) EXPECT_NEAR((a), (b), 1e-14 * std::max(std::fabs(a), std::fabs(b)))

namespace sample {

namespace fs = std::filesystem;

// A scratch folder under the system's temporary folder, made with a unique name and removed with
// everything in it when the object goes out of scope.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp replaces the trailing XXXXXX in tmpl's own buffer and creates the folder, so
        // path is read from tmpl only after it succeeds; a failure throws instead of leaving an
        // unusable path.
        std::string tmpl = (fs::temp_directory_path() / "spoolmar-test-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        path = tmpl;
    }
    ~TempDir()
    {
        // remove_all with an error_code does not throw, as a destructor must not; a folder that
        // cannot be removed is left behind silently.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Only joins the name to the folder's path; nothing is created.
    std::string file(const std::string& name) const { return (path / name).string(); }
    fs::path path;
};

// Reads the whole file byte for byte; a file that cannot be opened gives an empty string.
inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Binary mode writes content with no line-ending translation, replacing anything the file held.
inline void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// SPOOLMAR_TEST_DATA must be defined when compiling, or this line does not build.
inline std::string dataFile(const std::string& name) { return std::string(SPOOLMAR_TEST_DATA) + "/" + name; }

// flange and hub become diamExt and diamInt, width becomes largura, and empty becomes pCont.
inline std::shared_ptr<CarretelTipo> reelType(int id, const std::string& nome, double flange, double hub,
                                              double width, double empty, double cap)
{
    auto t = std::make_shared<CarretelTipo>();
    t->id = id;
    t->nome = nome;
    t->diamExt = flange;
    t->diamInt = hub;
    t->largura = width;
    t->pCont = empty;
    t->cap = cap;
    return t;
}

// Two reels (one with two allowed types and a rule, one with none), a basket,
// a carousel, two groups and a three-point outline; reals that need all 15 digits.
inline Navio ship()
{
    Navio n;
    // The ship name, a reel type name and the rule text carry quotes, an ampersand, angle brackets
    // and a newline, so a round trip through a file shows whether such characters come back
    // unchanged.
    n.nome = "Seven Seas & <Co>";
    n.lock = "";
    n.comp = 146;
    n.largura = 30;
    n.addCarretelTipo(reelType(12, "RT-9 \"heavy\"", 9000, 4000, 4500, 85000.5, 350000));
    n.addCarretelTipo(reelType(15, "RT-7", 7000, 3200, 4100, 60000, 1.0 / 3.0));

    auto r1 = std::make_shared<Carretel>();
    r1->nome = "Reel 1";
    // perm holds the type objects already on the ship, not new ones, and reel 1 then uses type 15
    // from them; expectSameContainer compares perm by id in this order, 12 then 15.
    r1->perm = {n.findCarretelTipo(12), n.findCarretelTipo(15)};
    r1->setCarretelTipo(n.findCarretelTipo(15));
    r1->altSup = 1500;
    r1->leftRed = 100;
    r1->rightRed = 250.25;
    r1->diamExtRed = 300;
    r1->diamIntRed = 50;
    r1->fSegPeso = 1.1;
    r1->fSegVol = 1.05;
    r1->x = -6.5;
    r1->y = 80;
    // vx and vy are compared only when expectSameContainer's labels flag is true.
    r1->vx = 1;
    r1->vy = 2;
    r1->setRule("9000", "Check the \"flange\" <clearance>\non deck");
    r1->setGroup("Aft reels");
    n.addContainer(r1);

    // Reel 2 gets only a name and a position, mirroring reel 1's x across the centre line at the
    // same y.
    auto r2 = std::make_shared<Carretel>();
    r2->nome = "Reel 2";
    r2->x = 6.5;
    r2->y = 80;
    n.addContainer(r2);

    auto b = std::make_shared<Cesta>();
    b->nome = "Basket";
    b->descr = "Basket 14 m";
    b->diamExt = 14000;
    b->diamInt = 6000;
    b->largura = 4000;
    b->pCont = 45000;
    b->cap = 1200000;
    b->fSegPeso = 1.2;
    b->x = 0;
    // This y has more digits than a file keeps, so it can only be compared within
    // EXPECT_SAME_REAL's tolerance.
    b->y = 40.123456789012345;
    n.addContainer(b);

    auto c = std::make_shared<Carrossel>();
    c->nome = "Carousel";
    c->descr = "Carousel 24 m";
    c->diamExt = 24000;
    c->diamInt = 8000;
    c->largura = 6000;
    c->pCont = 250000;
    c->cap = 3500000;
    c->x = 0;
    c->y = 20;
    c->setGroup("");
    n.addContainer(c);

    ContainerGroup aft;
    aft.nome = "Aft reels";
    aft.cor = 0x3050F0;
    // The members are the ship's own container pointers, Reel 1 and Reel 2, which is what the
    // findContainer check in expectSameShip expects of a ship read back.
    aft.membros = {n.containers[0], n.containers[1]};
    n.addGroup(&aft);
    // A group with no members and no colour set, so an empty member list must also survive.
    ContainerGroup empty;
    empty.nome = "Spare";
    n.addGroup(&empty);

    n.shape = {{-15, 0, 0}, {15, 0, 1}, {0, 146, 1}};
    return n;
}

// The Ag weights are half of pc and pv, so each differs from its full counterpart: pc 80 and pv 30
// give pCheiaAg 40 and pVaziaAg 15.
inline Estrutura structure(const std::string& cod, double de, double di, double mbr, double pc, double pv)
{
    Estrutura e;
    e.cod = cod;
    e.fab = "Acme Flexibles";
    e.descr = cod + " flowline";
    e.diamExt = de;
    e.diamInt = di;
    e.mbr = mbr;
    e.pCheia = pc;
    e.pVazia = pv;
    e.pCheiaAg = pc / 2;
    e.pVaziaAg = pv / 2;
    e.tipo = 7;
    e.obs = "rated 5000 psi";
    return e;
}

// The Tramo keeps raw pointers to e and to one entry each of s.pocos and s.tipos. So well and type
// must be valid indices, e and s must outlive it, and any change that moves those entries leaves
// the pointers dangling.
inline std::unique_ptr<Tramo> section(Carregamento& s, const Estrutura& e, int cont, double comp, int well,
                                      int type, const std::string& num)
{
    auto t = std::make_unique<Tramo>();
    t->est = const_cast<Estrutura*>(&e);
    t->cont = cont;
    t->comp = comp;
    t->poco = &s.pocos[static_cast<size_t>(well)];
    t->tipo = &s.tipos[static_cast<size_t>(type)];
    t->num = num;
    return t;
}

// The trace adds the container's name to every failure reported below; labels and weights switch
// off the vx/vy check and the weight check.
inline void expectSameContainer(const Container& a, const Container& b, bool labels = true, bool weights = true)
{
    SCOPED_TRACE(a.nome);
    EXPECT_EQ(a.nome, b.nome);
    EXPECT_EQ(a.descr, b.descr);
    EXPECT_EQ(a.group, b.group);
    EXPECT_EQ(a.tipo, b.tipo);
    EXPECT_EQ(a.diamExt, b.diamExt);
    EXPECT_EQ(a.diamInt, b.diamInt);
    EXPECT_EQ(a.diamExtRed, b.diamExtRed);
    EXPECT_EQ(a.diamIntRed, b.diamIntRed);
    EXPECT_EQ(a.largura, b.largura);
    EXPECT_EQ(a.pCont, b.pCont);
    // The tolerance is 1e-14 of the larger value: for a cap of 1200000 that is 1.2e-8. With both
    // values zero it is zero, so they must match exactly.
    EXPECT_SAME_REAL(a.cap, b.cap);
    EXPECT_EQ(a.fSegPeso, b.fSegPeso);
    EXPECT_EQ(a.fSegVol, b.fSegVol);
    EXPECT_SAME_REAL(a.x, b.x);
    EXPECT_SAME_REAL(a.y, b.y);
    if (labels) {
        EXPECT_EQ(a.vx, b.vx);
        EXPECT_EQ(a.vy, b.vy);
    }
    EXPECT_EQ(a.rule, b.rule);
    if (weights) {
        // The weight is computed by containerFigures on each side rather than read from a field,
        // so it is compared within tolerance.
        EXPECT_SAME_REAL(spoolmar::containerFigures(a).weight, spoolmar::containerFigures(b).weight);
    }
    const auto* ra = dynamic_cast<const Carretel*>(&a);
    const auto* rb = dynamic_cast<const Carretel*>(&b);
    // Either both are reels or neither is; on a mismatch ASSERT_EQ returns from this helper, so rb
    // is never used as null below.
    ASSERT_EQ(ra == nullptr, rb == nullptr);
    if (ra) {
        EXPECT_EQ(ra->altSup, rb->altSup);
        EXPECT_EQ(ra->leftRed, rb->leftRed);
        EXPECT_EQ(ra->rightRed, rb->rightRed);
        // Chosen and allowed types are matched by id, which lets two separately built or loaded
        // ships, each with its own type objects, compare equal.
        ASSERT_EQ(ra->carr == nullptr, rb->carr == nullptr);
        if (ra->carr) {
            EXPECT_EQ(ra->carr->id, rb->carr->id);
        }
        ASSERT_EQ(ra->perm.size(), rb->perm.size());
        for (size_t i = 0; i < ra->perm.size(); ++i)
            EXPECT_EQ(ra->perm[i]->id, rb->perm[i]->id);
    } else {
        // Non-reels are checked only for the same dynamic type, so a basket read back as a
        // carousel fails here.
        EXPECT_EQ(typeid(a), typeid(b));
    }
}

inline void expectSameShip(const Navio& a, const Navio& b, bool labels = true, bool weights = true)
{
    EXPECT_EQ(a.nome, b.nome);
    EXPECT_EQ(a.comp, b.comp);
    EXPECT_EQ(a.largura, b.largura);
    // Reel types are matched by position, so a reader that reorders them fails even when every
    // type is present.
    ASSERT_EQ(a.carretelTipos.size(), b.carretelTipos.size());
    for (size_t i = 0; i < a.carretelTipos.size(); ++i) {
        const CarretelTipo& ta = *a.carretelTipos[i];
        const CarretelTipo& tb = *b.carretelTipos[i];
        EXPECT_EQ(ta.id, tb.id);
        EXPECT_EQ(ta.nome, tb.nome);
        EXPECT_EQ(ta.diamExt, tb.diamExt);
        EXPECT_EQ(ta.diamInt, tb.diamInt);
        EXPECT_EQ(ta.largura, tb.largura);
        EXPECT_EQ(ta.pCont, tb.pCont);
        EXPECT_SAME_REAL(ta.cap, tb.cap);
    }
    ASSERT_EQ(a.containers.size(), b.containers.size());
    for (size_t i = 0; i < a.containers.size(); ++i)
        expectSameContainer(*a.containers[i], *b.containers[i], labels, weights);
    ASSERT_EQ(a.grupos.size(), b.grupos.size());
    for (size_t i = 0; i < a.grupos.size(); ++i) {
        EXPECT_EQ(a.grupos[i].nome, b.grupos[i].nome);
        EXPECT_EQ(a.grupos[i].cor, b.grupos[i].cor);
        ASSERT_EQ(a.grupos[i].membros.size(), b.grupos[i].membros.size());
        for (size_t j = 0; j < a.grupos[i].membros.size(); ++j) {
            EXPECT_EQ(a.grupos[i].membros[j]->nome, b.grupos[i].membros[j]->nome);
            // Members are the ship's own containers, not copies.
            EXPECT_EQ(b.grupos[i].membros[j].get(), b.findContainer(b.grupos[i].membros[j]->nome));
        }
    }
    EXPECT_EQ(a.shape, b.shape);
}

} // namespace sample
