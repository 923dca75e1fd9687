// Writes the demonstration files of examples/ with the library's own writers,
// so they always match the current file forms:
//   structures.xml      structures database
//   demo-vessel.shape   outline of the vessel
//   demo-vessel.vdn     the vessel: three reel positions, a carousel, a basket
//   demo-shipment.vdf   a voyage's shipment on that vessel
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/containers/Carretel.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "core/io/AtomicFile.h"
#include "core/formats/ShapeFile.h"
#include "core/formats/StructuresFile.h"
#include "core/support/NumberFormat.h"
#include "core/formats/ShipFile.h"
#include "core/formats/ShipmentFile.h"
#include "core/shipment/BDEstruturas.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSeaWater = 1025;  // kg/m3
constexpr double kBoreFluid = 1000; // kg/m3, the bore filled with water

// Rounds to one decimal: 83.2414 gives 83.2 and 16.68 gives 16.7.
double round1(double v) { return std::round(v * 10) / 10; }

// Weights per metre from the empty weight, the bore and the outer diameter.
Estrutura pipe(const std::string& cod, const std::string& fab, const std::string& descr, double od, double id,
               double mbr, double empty, int tipo, const std::string& obs)
{
    Estrutura e;
    e.cod = cod;
    e.fab = fab;
    e.descr = descr;
    e.diamExt = od;
    e.diamInt = id;
    e.mbr = mbr;
    // Diameters are in millimetres: dividing by 2000 gives the radius in metres, so bore is the
    // bore's cross-section in m2 and displaced is the mass of sea water per metre that the outer
    // diameter pushes aside. For FL-6-PRD (od 245, id 152.4, empty 65), bore is 0.01824 and
    // displaced is 48.32.
    const double bore = kPi * std::pow(id / 2000, 2);
    const double displaced = kPi * std::pow(od / 2000, 2) * kSeaWater;
    e.pVazia = empty;
    // The full weight adds the bore's water: 65 + 18.24 = 83.24, kept as 83.2. Umbilicals have id
    // 0, so their full weight equals the empty one.
    e.pCheia = round1(empty + bore * kBoreFluid);
    // Submerged weights subtract the displaced water, and the full one starts from the already
    // rounded pCheia: 65 - 48.32 gives 16.7, and 83.2 - 48.32 gives 34.9. For UMB-STU-8 (od 125,
    // empty 22), 22 - 12.58 gives 9.4.
    e.pVaziaAg = round1(e.pVazia - displaced);
    e.pCheiaAg = round1(e.pCheia - displaced);
    e.tipo = tipo;
    e.obs = obs;
    return e;
}

// fillShipment looks each section's code up in this database, so every code used there must appear
// in this table.
BDEstruturas structures()
{
    const char* nkt = "Nortek Flexibles";
    const char* ocp = "OceanLink Pipe";
    const char* umb = "Subsea Umbilical Systems";
    BDEstruturas db;
    // Arguments in order: code, maker, description, outer and inner diameter, mbr, empty weight
    // per metre, tipo and remark.
    const Estrutura all[] = {
        pipe("FL-4-PRD", nkt, "4\" production flowline, static", 178, 101.6, 1250, 40, 1, "Design pressure 345 bar"),
        pipe("JP-4-GL", nkt, "4\" gas lift jumper", 165, 101.6, 1200, 34, 3, "Short jumpers, shipped empty"),
        pipe("FL-6-PRD", nkt, "6\" production flowline, static", 245, 152.4, 1800, 65, 1, "Design pressure 345 bar"),
        pipe("FL-6-INJ", ocp, "6\" water injection flowline", 260, 152.4, 1900, 80, 1, "Design pressure 450 bar"),
        pipe("RS-6-PRD", ocp, "6\" production riser, dynamic", 290, 152.4, 2200, 100, 2, "Double carcass"),
        pipe("FL-8-PRD", nkt, "8\" production flowline, static", 320, 203.2, 2400, 105, 1, ""),
        pipe("RS-8-PRD", ocp, "8\" production riser, dynamic", 370, 203.2, 2900, 150, 2, "Pull-in head at top end"),
        pipe("FL-10-EXP", nkt, "10\" gas export flowline", 400, 254, 3200, 160, 1, ""),
        pipe("RS-10-GL", ocp, "10\" gas lift riser, dynamic", 430, 254, 3500, 190, 2, "Bend stiffener at top end"),
        pipe("RS-12-EXP", ocp, "12\" oil export riser, dynamic", 515, 304.8, 4800, 255, 2, "Heaviest line of the field"),
        pipe("FL-12-EXP", nkt, "12\" oil export flowline", 500, 304.8, 4600, 230, 1, ""),
        pipe("UMB-STU-8", umb, "Steel tube umbilical, 8 tubes", 125, 0, 1500, 22, 4, "Hydraulic and chemical injection"),
        pipe("UMB-EH-12", umb, "Electro-hydraulic umbilical, 12 functions", 145, 0, 1800, 28, 4, "Two power quads"),
        pipe("UMB-EH-24", umb, "Electro-hydraulic umbilical, 24 functions", 185, 0, 2200, 45, 4, "Fibre optic unit"),
    };
    for (const Estrutura& e : all)
        db.addEstrutura(e);
    return db;
}

// A 150 m vessel, 30 m wide, with its origin amidships (the ship view centres the
// origin): stern at y = -75 and a pointed bow at y = 75, with the moonpool and the
// accommodation block drawn as separate figures.
std::string shapeText()
{
    // One "x y cmd" line per point. A 0 marks the first point of each of the three figures (hull,
    // moonpool, accommodation) and 1 the points that follow, and each figure ends on its own first
    // point.
    struct P { double x, y; int cmd; };
    std::vector<P> pts = {
        {-13, -75, 0}, {13, -75, 1}, {15, -69, 1}, {15, 33, 1}, {14.2, 43, 1}, {12.4, 52, 1}, {9.6, 60, 1},
        {6, 67, 1}, {0, 75, 1}, {-6, 67, 1}, {-9.6, 60, 1}, {-12.4, 52, 1}, {-14.2, 43, 1},
        {-15, 33, 1}, {-15, -69, 1}, {-13, -75, 1},
        // moonpool
        {-4, -9, 0}, {4, -9, 1}, {4, -1, 1}, {-4, -1, 1}, {-4, -9, 1},
        // accommodation and bridge
        {-12, 53, 0}, {12, 53, 1}, {8, 63, 1}, {-8, 63, 1}, {-12, 53, 1},
    };
    std::string out;
    for (const P& p : pts)
        out += formatReal(p.x) + " " + formatReal(p.y) + " " + std::to_string(p.cmd) + "\n";
    return out;
}

// The three types made in buildShip are later looked up by nome, so the names passed in must match
// those lookups exactly.
std::shared_ptr<CarretelTipo> reelType(const std::string& nome, double flange, double hub, double width,
                                       double empty, double cap)
{
    auto t = std::make_shared<CarretelTipo>();
    t->nome = nome;
    t->diamExt = flange;
    t->diamInt = hub;
    t->largura = width;
    t->pCont = empty;
    t->cap = cap;
    return t;
}

// Reel types are found by name, so they must already be on the ship. perm gets one entry per
// allowed name, and the mounted type becomes the reel's current one.
std::shared_ptr<Carretel> reel(Navio& n, const std::string& nome, double x, double y,
                               const std::vector<std::string>& allowed, const std::string& mounted)
{
    auto r = std::make_shared<Carretel>();
    r->nome = nome;
    for (const auto& a : allowed)
        r->perm.push_back(n.findCarretelTipoByName(a));
    r->setCarretelTipo(n.findCarretelTipoByName(mounted));
    // Every reel gets the same height, reductions and safety factors; only name, position and
    // types differ.
    r->altSup = 600;
    r->leftRed = 100;
    r->rightRed = 100;
    r->diamExtRed = 300;
    r->fSegPeso = 1.05;
    r->fSegVol = 1.1;
    r->x = x;
    r->y = y;
    return r;
}

bool buildShip(Navio& n, const std::string& shapePath)
{
    n.nome = "Atlantic Kestrel";
    // The outline is read from the shape file that main has just written, so that file must exist
    // first; if it cannot be loaded, nothing else is built and main stops.
    if (!spoolmar::loadShape(n, shapePath))
        return false;
    // Types are added before the containers because reel() looks them up by name.
    n.addCarretelTipo(reelType("RT-11 400t", 11000, 4500, 5000, 95000, 400000));
    n.addCarretelTipo(reelType("RT-9 300t", 9000, 3600, 4500, 70000, 300000));
    n.addCarretelTipo(reelType("RT-7 250t", 7000, 3000, 4000, 52000, 250000));

    n.addContainer(reel(n, "Reel 1", -7, -25, {"RT-11 400t", "RT-9 300t"}, "RT-11 400t"));
    auto r2 = reel(n, "Reel 2", 7, -25, {"RT-9 300t", "RT-7 250t"}, "RT-7 250t");
    // Only Reel 2 gets a rule; the other containers have none.
    r2->setRule("7000", "Reel 2 with a 7 m drum: keep the top layer 500 mm below the flange for the level winder.");
    n.addContainer(r2);
    // Reel 3 sits on the centre line aft and belongs to neither group below.
    n.addContainer(reel(n, "Reel 3", 0, -51, {"RT-11 400t", "RT-9 300t", "RT-7 250t"}, "RT-9 300t"));

    auto carousel = std::make_shared<Carrossel>();
    carousel->nome = "Carousel";
    carousel->descr = "2500 t below-deck carousel";
    carousel->diamExt = 24000;
    carousel->diamInt = 8000;
    carousel->largura = 6000;
    carousel->pCont = 350000;
    carousel->cap = 2500000;
    carousel->diamExtRed = 400;
    carousel->diamIntRed = 200;
    carousel->fSegPeso = 1.05;
    carousel->fSegVol = 1.1;
    carousel->y = 15;
    n.addContainer(carousel);

    auto basket = std::make_shared<Cesta>();
    basket->nome = "Basket A";
    basket->descr = "800 t deck basket";
    basket->diamExt = 14000;
    basket->diamInt = 6000;
    basket->largura = 4000;
    basket->pCont = 60000;
    basket->cap = 800000;
    basket->diamExtRed = 200;
    basket->diamIntRed = 100;
    basket->fSegPeso = 1.05;
    basket->fSegVol = 1.1;
    basket->y = 41;
    n.addContainer(basket);

    // Groups come after all containers are added because each member is looked up by name. Every
    // member is both listed in membros and given the group's name through setGroup.
    const struct {
        const char* nome;
        Color cor;
        std::vector<const char*> members;
    } groups[] = {
        {"Main reels", 0x2080E0, {"Reel 1", "Reel 2"}},
        {"Bulk storage", 0x40A060, {"Carousel", "Basket A"}},
    };
    for (const auto& g : groups) {
        ContainerGroup cg;
        cg.nome = g.nome;
        cg.cor = g.cor;
        for (const char* m : g.members) {
            cg.membros.push_back(n.findContainerShared(m));
            n.findContainer(m)->setGroup(g.nome);
        }
        n.addGroup(&cg);
    }
    return true;
}

// One shipment section as plain data, copied field by field into a Tramo. cod names a structure of
// the database, and the end fields hold the codes listed in fillShipment.
struct Line {
    int cont;
    const char* cod;
    double comp;
    int well;
    int type;
    const char* num;
    bool cheia;
    double pAc;
    int fTer, fFlan, fEnrij, fLaps, tTer, tFlan, tEnrij, tLaps;
    const char* obs;
};

void fillShipment(Carregamento& s, const BDEstruturas& db)
{
    s.nome = "Campos Basin campaign, trip 3";
    const struct { const char* nome; int32_t cor; } wells[] = {
        {"MRL-23", 0x3030D0}, {"BUZ-41", 0xC07020}, {"MRL-57", 0x20A020}, {"ATP-12", 0x10A0E0},
        {"SEP-08", 0x9650B4},
    };
    // Wells and types fill the shipment's arrays from index 0, in the order of the enums below,
    // which the sections use as indexes.
    for (size_t i = 0; i < std::size(wells); ++i) {
        s.pocos[i].nome = wells[i].nome;
        s.pocos[i].cor = wells[i].cor;
    }
    const struct { const char* nome; const char* sigla; } types[] = {
        {"Riser", "RIS"}, {"Flowline", "FL"}, {"Jumper", "JMP"}, {"Umbilical", "UMB"},
    };
    for (size_t i = 0; i < std::size(types); ++i) {
        s.tipos[i].nome = types[i].nome;
        s.tipos[i].sigla = types[i].sigla;
    }

    // The container enum follows the order in which buildShip adds the containers, and its value
    // is what each section's cont holds.
    enum { Reel1, Reel2, Reel3, Carousel, BasketA };
    enum { MRL23, BUZ41, MRL57, ATP12 };
    enum { Riser, Flowline, Jumper, Umbilical };
    // Ends: fTer/tTer 1 handling head, 2 pull-in head, 3 umbilical handling;
    // fFlan/tFlan 1 end fitting, 2 GLock, 3 armour pot; fEnrij/tEnrij 1 bend restrictor,
    // 2 bend stiffener, 3 I-tube.
    const Line lines[] = {
        {Reel1, "FL-6-PRD", 1450, MRL23, Flowline, "MRL23-FL-01", false, 2400, 1, 1, 0, 1, 2, 1, 0, 0, ""},
        {Reel1, "FL-6-PRD", 980, MRL23, Flowline, "MRL23-FL-02", false, 2200, 1, 1, 0, 0, 1, 1, 0, 0, ""},
        {Reel1, "JP-4-GL", 220, BUZ41, Jumper, "BUZ41-JP-01", false, 900, 1, 1, 0, 0, 1, 1, 0, 1, ""},
        // A 12" riser on the 7 m drum's hub: bent below its minimum bend radius.
        {Reel2, "RS-12-EXP", 180, BUZ41, Riser, "BUZ41-RS-01", false, 6800, 1, 1, 1, 1, 2, 1, 2, 0,
         "Check the hub radius before loading"},
        {Reel2, "UMB-EH-12", 600, BUZ41, Umbilical, "BUZ41-UMB-01", false, 1500, 3, 0, 1, 0, 3, 0, 2, 1, ""},
        // The 10" gas lift riser first on the 9 m drum: also below its bend radius.
        {Reel3, "RS-10-GL", 450, MRL57, Riser, "MRL57-RS-01", false, 5200, 1, 1, 1, 1, 2, 1, 2, 0, ""},
        {Reel3, "RS-8-PRD", 380, MRL57, Riser, "MRL57-RS-02", false, 4600, 1, 1, 1, 0, 2, 1, 2, 1, ""},
        {Reel3, "JP-4-GL", 180, MRL57, Jumper, "MRL57-JP-01", false, 900, 1, 1, 0, 0, 1, 1, 0, 0, ""},
        {Carousel, "FL-8-PRD", 2600, MRL23, Flowline, "MRL23-FL-03", false, 3100, 1, 1, 0, 2, 1, 1, 0, 1, ""},
        {Carousel, "FL-8-PRD", 2350, MRL23, Flowline, "MRL23-FL-04", true, 3100, 1, 1, 0, 0, 1, 1, 0, 0,
         "Flooded for the hydrotest"},
        {Carousel, "FL-10-EXP", 1900, ATP12, Flowline, "ATP12-FL-01", false, 4300, 1, 1, 0, 1, 2, 1, 0, 0, ""},
        {Carousel, "UMB-EH-24", 3200, ATP12, Umbilical, "ATP12-UMB-01", false, 2100, 3, 0, 1, 0, 3, 0, 2, 0, ""},
        {Carousel, "FL-6-INJ", 2100, ATP12, Flowline, "ATP12-FL-02", true, 2600, 1, 1, 0, 0, 1, 2, 0, 0, ""},
        {BasketA, "UMB-STU-8", 2500, MRL23, Umbilical, "MRL23-UMB-01", false, 1200, 3, 0, 1, 1, 3, 0, 3, 0, ""},
        {BasketA, "UMB-EH-12", 1400, MRL57, Umbilical, "MRL57-UMB-01", false, 1500, 3, 0, 1, 0, 3, 0, 2, 0, ""},
        {BasketA, "FL-4-PRD", 1200, BUZ41, Flowline, "BUZ41-FL-01", false, 1600, 1, 1, 0, 0, 1, 3, 0, 0, ""},
        {BasketA, "JP-4-GL", 150, ATP12, Jumper, "ATP12-JP-01", false, 900, 1, 1, 0, 0, 1, 1, 0, 0, ""},
    };
    // Each section's poco and tipo point into the shipment's own arrays. The structure is found by
    // code, with the const removed because Tramo holds a non-const pointer.
    for (const Line& l : lines) {
        auto t = std::make_unique<Tramo>();
        t->est = const_cast<Estrutura*>(db.findEstrutura(l.cod));
        t->cont = l.cont;
        t->comp = l.comp;
        t->poco = &s.pocos[static_cast<size_t>(l.well)];
        t->tipo = &s.tipos[static_cast<size_t>(l.type)];
        t->num = l.num;
        t->obs = l.obs;
        t->cheia = l.cheia;
        t->pAc = l.pAc;
        t->fTer = l.fTer;
        t->fFlan = l.fFlan;
        t->fEnrij = l.fEnrij;
        t->fLaps = l.fLaps;
        t->tTer = l.tTer;
        t->tFlan = l.tFlan;
        t->tEnrij = l.tEnrij;
        t->tLaps = l.tLaps;
        // A section that addTramo refuses is only reported on stderr; the rest are still added and
        // the file is still written.
        if (!s.addTramo(std::move(t)))
            std::fprintf(stderr, "spoolmar-make-demo: section %s not taken\n", l.num);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The output folder is the first argument, else "examples" under the current directory.
    const std::filesystem::path dir = argc > 1 ? argv[1] : "examples";
    std::error_code ec;
    // A failure to create the folder shows up when the first file cannot be written.
    std::filesystem::create_directories(dir, ec);

    BDEstruturas db = structures();
    XmlDocument dbDoc;
    dbDoc.fileName = (dir / "structures.xml").string();
    // Each write step returns 1 on failure, and no later files are written.
    if (!saveDatabase(db, dbDoc))
        return 1;

    const std::string shapePath = (dir / "demo-vessel.shape").string();
    // The shape file is written before the ship is built because buildShip loads the outline from
    // this path.
    if (!atomicWriteFile(shapePath, shapeText()))
        return 1;

    Navio ship;
    XmlDocument shipDoc;
    shipDoc.fileName = (dir / "demo-vessel.vdn").string();
    if (!buildShip(ship, shapePath) || !saveShip(ship, shipDoc))
        return 1;

    // The shipment is made from the ship as read from its file, as the editor does.
    Navio fromFile;
    XmlDocument readBack;
    readBack.fileName = shipDoc.fileName;
    // Reading the ship back makes the shipment refer to the containers and types as loaded from
    // the .vdn file, not to the objects built in memory.
    if (!loadShip(fromFile, readBack))
        return 1;
    Carregamento shipment(fromFile);
    fillShipment(shipment, db);
    XmlDocument shipmentDoc;
    shipmentDoc.fileName = (dir / "demo-shipment.vdf").string();
    // Unlike the earlier steps, this failure is named on stderr before exit status 1.
    if (!writeShipment(shipment, shipmentDoc)) {
        std::fprintf(stderr, "spoolmar-make-demo: could not write %s\n", shipmentDoc.fileName.c_str());
        return 1;
    }
    // Reached only after all four files are written.
    std::printf("wrote %s\n", dir.string().c_str());
    return 0;
}
