/*
 * Tests of the ship model: names kept unique regardless of letter case, reel type ids, removals,
 * copies and moves, label places, shape files and outline drawing. Ships come from the shared
 * sample data (`ship`, `reelType`, `expectSameShip`). The helpers build on one another: `named`
 * prepares containers for `addContainer`, and `shipWithSection` gives a ship with a section.
 * `expectLikeFresh` and `expectReferencesInside` then check a ship after copying or changing.
 * `LogCanvas` turns each drawing call into a line of text, so a drawing is compared as a list of
 * strings.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SampleData.h"
#include "core/calc/ShipOutline.h"
#include "core/draw/Canvas.h"
#include "core/formats/ShapeFile.h"
#include "core/formats/ShipFile.h"

using namespace sample;

namespace {

// Returns the same pointer it was given, so a new container can be named, placed and handed to
// `addContainer` in one expression.
std::shared_ptr<Container> named(std::shared_ptr<Container> c, const std::string& nome, double x = 0,
                                 double y = 0)
{
    c->nome = nome;
    c->x = x;
    c->y = y;
    return c;
}

// Keeps the drawing calls as text, with the pen colour of each.
class LogCanvas : public Canvas {
public:
    std::vector<std::string> log;
    void add(const std::string& op, int a, int b, int c = 0, int d = 0)
    {
        // A fresh stream per call, so `std::hex` set for one colour does not leak into the next
        // call's coordinates.
        std::ostringstream s;
        s << op << ' ' << a << ' ' << b;
        if (op == "rect" || op == "ellipse")
            s << ' ' << c << ' ' << d;
        if (op != "move")
            s << " #" << std::hex << pen.color;
        log.push_back(s.str());
    }
    void Rectangle(int x1, int y1, int x2, int y2) override { add("rect", x1, y1, x2, y2); }
    void Ellipse(int x1, int y1, int x2, int y2) override { add("ellipse", x1, y1, x2, y2); }
    // Polygons, fills and text are logged by name only, with no coordinates or colour.
    void Polygon(const std::vector<CanvasPoint>&) override { log.push_back("polygon"); }
    void MoveTo(int x, int y) override { add("move", x, y); }
    void LineTo(int x, int y) override { add("line", x, y); }
    void FillRect(int, int, int, int) override { log.push_back("fill"); }
    void TextOut(int, int, const std::string&) override { log.push_back("text"); }
    // Text reports no size, so any layout that depends on text metrics sees zero.
    int TextWidth(const std::string&) override { return 0; }
    int TextHeight(const std::string&) override { return 0; }
    void Draw(int, int, const Bitmap&) override {}
    void StretchDraw(int, int, int, int, const Bitmap&) override {}
};

} // namespace

// Each of the three lists refuses a second name that differs only in case, and refuses null.
TEST(ShipModel, NamesAreUniqueWithoutRegardToCase)
{
    Navio n;
    EXPECT_TRUE(n.addContainer(named(std::make_shared<Carretel>(), "r1")));
    EXPECT_FALSE(n.addContainer(named(std::make_shared<Cesta>(), "R1")));
    EXPECT_FALSE(n.addContainer(nullptr));
    EXPECT_TRUE(n.addCarretelTipo(reelType(-1, "Drum A", 9000, 4000, 4500, 1, 1)));
    EXPECT_FALSE(n.addCarretelTipo(reelType(-1, "DRUM a", 9000, 4000, 4500, 1, 1)));
    EXPECT_FALSE(n.addCarretelTipo(nullptr));
    ContainerGroup g;
    g.nome = "Fwd";
    g.cor = 5;
    // `g` is changed and offered again after the first add. The expected colour 5 shows that the
    // ship's group does not follow later changes to `g`.
    n.addGroup(&g);
    g.nome = "FWD";
    g.cor = 9;
    n.addGroup(&g);
    n.addGroup(nullptr);
    ASSERT_EQ(n.numGrupos(), 1);
    EXPECT_EQ(n.grupoAt(0)->cor, 5u);

    EXPECT_EQ(n.findContainer("R1"), n.containerAt(0));
    EXPECT_EQ(n.findCarretelTipoByName("drum a"), n.carretelTipos[0]);
    EXPECT_EQ(n.findGroup("fwd"), n.grupoAt(0));
    EXPECT_EQ(n.findContainer("r2"), nullptr);
    // Indexes past either end give null: index 1 with one container, and index -1.
    EXPECT_EQ(n.containerAt(1), nullptr);
    EXPECT_EQ(n.containerAt(-1), nullptr);
    EXPECT_EQ(n.carretelTipoAt(3), nullptr);
}

// Id -1 asks for a new id. With 0, 1 and 3 taken, `a` gets 2 and `b` then gets 4, while an
// explicit id such as 40 is kept as given.
TEST(ShipModel, NewReelTypesTakeTheSmallestFreeId)
{
    Navio n;
    for (int id : {0, 1, 3})
        n.addCarretelTipo(reelType(id, "T" + std::to_string(id), 1, 1, 1, 1, 1));
    auto a = reelType(-1, "A", 1, 1, 1, 1, 1);
    auto b = reelType(-1, "B", 1, 1, 1, 1, 1);
    auto kept = reelType(40, "C", 1, 1, 1, 1, 1);
    n.addCarretelTipo(a);
    n.addCarretelTipo(b);
    n.addCarretelTipo(kept);
    EXPECT_EQ(a->id, 2);
    EXPECT_EQ(b->id, 4);
    EXPECT_EQ(kept->id, 40);
    EXPECT_EQ(n.findCarretelTipo(4), b);
}

// `t` is listed twice in `perm`; both entries go, leaving only `other`.
TEST(ShipModel, RemovingAReelTypeKeepsTheMountedDimensions)
{
    Navio n;
    auto t = reelType(-1, "Big", 11000, 4500, 5000, 90000, 400000);
    auto other = reelType(-1, "Small", 7000, 3000, 4000, 50000, 250000);
    n.addCarretelTipo(t);
    n.addCarretelTipo(other);
    auto reel = std::make_shared<Carretel>();
    reel->nome = "R";
    reel->perm = {t, other, t};
    reel->setCarretelTipo(t);
    n.addContainer(reel);

    // Removal drops the type from the ship and from every `perm`. The reel still mounts `t` and
    // keeps its dimensions, capacity and description.
    n.removeCarretelTipo(t.get());
    EXPECT_EQ(n.numCarretelTipos(), 1);
    ASSERT_EQ(reel->perm.size(), 1u);
    EXPECT_EQ(reel->perm[0], other);
    EXPECT_EQ(reel->carr, t);
    EXPECT_EQ(reel->diamExt, 11000);
    EXPECT_EQ(reel->cap, 400000);
    EXPECT_EQ(reel->descr, "Big");
}

TEST(ShipModel, RemovingAContainerTakesItOutOfEveryGroup)
{
    Navio n;
    n.addContainer(named(std::make_shared<Carretel>(), "A"));
    n.addContainer(named(std::make_shared<Cesta>(), "B"));
    ContainerGroup g1, g2;
    g1.nome = "G1";
    g1.membros = {n.containers[0], n.containers[1]};
    g2.nome = "G2";
    g2.membros = {n.containers[0]};
    n.addGroup(&g1);
    n.addGroup(&g2);
    // Held here so the removed container can still be inspected once the ship has let it go.
    auto keep = n.containers[0];
    n.removeContainer(keep.get());
    EXPECT_EQ(n.numContainers(), 1);
    EXPECT_EQ(n.findGroup("G1")->membros.size(), 1u);
    EXPECT_TRUE(n.findGroup("G2")->membros.empty());
    EXPECT_EQ(keep->nome, "A");  // not destroyed while someone holds it

    // Group lookup for removal ignores case, so "g1" removes "G1".
    n.removeGroup("g1");
    EXPECT_EQ(n.numGrupos(), 1);
    EXPECT_EQ(n.grupoAt(0)->nome, "G2");
}

namespace {

// Every reference inside the ship (a reel's types, a group's members) points at
// that ship's own objects.
void expectReferencesInside(const Navio& n)
{
    // Compares shared pointers, so a type is "own" only if it is the very object in the ship's
    // list.
    const auto ownType = [&n](const std::shared_ptr<CarretelTipo>& t) {
        return std::any_of(n.carretelTipos.begin(), n.carretelTipos.end(), [&t](const auto& o) { return o == t; });
    };
    for (const auto& c : n.containers)
        if (const auto* reel = dynamic_cast<const Carretel*>(c.get())) {
            SCOPED_TRACE(reel->nome);
            EXPECT_TRUE(!reel->carr || ownType(reel->carr));
            for (const auto& p : reel->perm)
                EXPECT_TRUE(ownType(p));
        }
    // A member must be the object the ship finds under that name, not just one with the same name.
    for (const auto& g : n.grupos)
        for (const auto& m : g.membros)
            EXPECT_EQ(m.get(), n.findContainer(m->nome)) << g.nome;
}

// The sample ship with a section on its first reel, so that a copy has sections to copy.
Navio shipWithSection()
{
    Navio n = ship();
    // Container 0 gets section S1 with length 250, giving the copy tests a section to copy.
    auto t = std::make_unique<Tramo>();
    t->num = "S1";
    t->comp = 250;
    n.containerAt(0)->addTramo(std::move(t));
    return n;
}

// The section counts and the length of section 0 are checked explicitly, on top of
// `expectSameShip`.
void expectLikeFresh(const Navio& n)
{
    const Navio fresh = shipWithSection();
    expectSameShip(fresh, n);
    ASSERT_EQ(n.numContainers(), fresh.numContainers());
    for (int i = 0; i < n.numContainers(); ++i)
        EXPECT_EQ(n.containerAt(i)->numTramos(), fresh.containerAt(i)->numTramos()) << i;
    ASSERT_EQ(n.containerAt(0)->numTramos(), 1);
    EXPECT_EQ(n.containerAt(0)->tramoAt(0)->comp, 250);
}

} // namespace

// Covers both copy paths. The assigned copy first holds an old name and a container "gone", which
// must not survive the assignment.
TEST(ShipModel, ACopyIsItsOwn)
{
    const Navio original = shipWithSection();
    for (bool assigned : {false, true}) {
        SCOPED_TRACE(assigned ? "assigned" : "constructed");
        Navio copy;
        if (assigned) {
            copy.nome = "old";
            copy.addContainer(named(std::make_shared<Cesta>(), "gone"));
            copy = original;
        } else {
            // Builds a temporary copy and assigns it, so the copy constructor feeds a move.
            copy = Navio(original);
        }
        expectLikeFresh(copy);
        expectReferencesInside(copy);
        // Containers, types and sections must all be new objects in the copy, not shared with the
        // original.
        for (int i = 0; i < copy.numContainers(); ++i)
            EXPECT_NE(copy.containerAt(i), original.containerAt(i)) << i;
        for (int i = 0; i < copy.numCarretelTipos(); ++i)
            EXPECT_NE(copy.carretelTipoAt(i), original.carretelTipoAt(i)) << i;
        EXPECT_NE(copy.containerAt(0)->tramoAt(0), original.containerAt(0)->tramoAt(0));
        // The kind survives the copy.
        EXPECT_NE(dynamic_cast<Cesta*>(copy.findContainer("Basket")), nullptr);
        EXPECT_NE(dynamic_cast<Carrossel*>(copy.findContainer("Carousel")), nullptr);
    }

    // Self-assignment through a reference must leave the ship whole and its references internal.
    Navio self = shipWithSection();
    Navio& alias = self;
    self = alias;
    expectLikeFresh(self);
    expectReferencesInside(self);
}

// Each change is applied once to the copy and once to the original; the other side must still
// match a freshly built ship.
TEST(ShipModel, ChangingACopyLeavesTheOriginalAsItWas)
{
    const std::vector<std::pair<const char*, std::function<void(Navio&)>>> changes = {
        {"rename a container", [](Navio& n) { n.containerAt(0)->nome = "Renamed"; }},
        {"move a container", [](Navio& n) { n.findContainer("Basket")->x = 99; }},
        {"resize a reel type", [](Navio& n) { n.findCarretelTipo(15)->diamExt = 1; }},
        {"remove a reel type", [](Navio& n) { n.removeCarretelTipo(n.findCarretelTipo(12).get()); }},
        {"remove a container", [](Navio& n) { n.removeContainer(n.containerAt(0)); }},
        {"empty a group", [](Navio& n) { n.findGroup("Aft reels")->membros.clear(); }},
        {"stow a section", [](Navio& n) { n.containerAt(2)->addTramo(std::make_unique<Tramo>()); }},
        {"change a section", [](Navio& n) { n.containerAt(0)->tramoAt(0)->comp = 1; }},
        {"take a section off", [](Navio& n) { n.containerAt(0)->clearTramos(); }},
        {"start afresh", [](Navio& n) { n.reset(); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        {
            const Navio original = shipWithSection();
            Navio copy = original;
            change(copy);
            expectLikeFresh(original);
            expectReferencesInside(original);
        }
        {
            Navio original = shipWithSection();
            const Navio copy = original;
            change(original);
            expectLikeFresh(copy);
            expectReferencesInside(copy);
        }
    }
}

// Both reels mount `loose` and list it in `perm`. The copy must hold a single new object for it,
// reached from both reels and from `perm`.
TEST(ShipModel, AReelTypeOutsideTheListIsCopiedOnceToo)
{
    // A reel may still hold a type the ship no longer lists (removing a type keeps
    // the mounted one); the copy gets one copy of it, shared by its reels as before.
    Navio n;
    auto loose = reelType(7, "Loose", 8000, 3500, 4000, 50000, 200000);
    for (const char* name : {"A", "B"}) {
        auto reel = std::make_shared<Carretel>();
        reel->nome = name;
        reel->setCarretelTipo(loose);
        reel->perm = {loose};
        n.addContainer(reel);
    }
    const Navio copy = n;
    const auto* a = dynamic_cast<const Carretel*>(copy.containerAt(0));
    const auto* b = dynamic_cast<const Carretel*>(copy.containerAt(1));
    ASSERT_TRUE(a && b && a->carr);
    EXPECT_NE(a->carr, loose);
    EXPECT_EQ(a->carr, b->carr);
    EXPECT_EQ(a->perm.front(), a->carr);
    EXPECT_EQ(a->carr->nome, "Loose");
}

// A move keeps the same container and type objects at the same addresses.
TEST(ShipModel, AMoveHandsTheObjectsOver)
{
    Navio from = ship();
    const Container* reel = from.containerAt(0);
    const CarretelTipo* type = from.carretelTipoAt(0);
    const Navio to = std::move(from);
    EXPECT_EQ(to.containerAt(0), reel);
    EXPECT_EQ(to.carretelTipoAt(0), type);
    expectReferencesInside(to);
}

// `vx` is 595 for the left column and 1135 for the right. Negative x goes left and positive x goes
// right. A zero goes left when the left column is shorter, as in the second case, where one
// container is left against two on the right. Three zeros alternate, starting left.
TEST(ShipModel, LabelColumns)
{
    const struct {
        std::vector<double> xs;
        std::vector<int> expectedVx;
    } cases[] = {
        {{0, 0, 0}, {595, 1135, 595}},
        {{-5, 0, 1, 3}, {595, 595, 1135, 1135}},
        {{-2, 2, -2.01, 2.01}, {595, 1135, 595, 1135}},
    };
    // The cases differ in size, which the failure message uses to tell them apart.
    for (const auto& c : cases) {
        Navio n;
        for (size_t i = 0; i < c.xs.size(); ++i)
            n.addContainer(named(std::make_shared<Cesta>(), "C" + std::to_string(i), c.xs[i]));
        const std::vector<spoolmar::LabelPlace> places = spoolmar::labelPlaces(n);
        for (size_t i = 0; i < c.xs.size(); ++i)
            EXPECT_EQ(places[i].vx, c.expectedVx[i]) << "container " << i << " of case " << c.xs.size();
    }
}

// C0 to C3 share x = -8 and fill the left column; C4 alone is on the right.
TEST(ShipModel, LabelsAreStackedFromTheBow)
{
    Navio n;
    const double ys[] = {10, 70, 40, 100, 0};
    const double xs[] = {-8, -8, -8, -8, 8};
    for (int i = 0; i < 5; ++i)
        n.addContainer(named(std::make_shared<Carretel>(), "C" + std::to_string(i), xs[i], ys[i]));
    const std::vector<spoolmar::LabelPlace> places = spoolmar::labelPlaces(n);
    // Left column sorted by y, largest first: C3, C1, C2, C0; 777 / 4 = 194.
    EXPECT_EQ(places[3].vy, 20);
    EXPECT_EQ(places[1].vy, 214);
    EXPECT_EQ(places[2].vy, 408);
    EXPECT_EQ(places[0].vy, 602);
    // A column holding a single label starts at the same top, 20.
    EXPECT_EQ(places[4].vy, 20);
    EXPECT_EQ(places[4].vx, 1135);
}

// `comp` and `largura` come from the points' extents. In the first case y spans 0 to 50 and x
// spans 0 to 10. In the third, y reaches 150.9, giving 150, and x spans -15 to 15, giving 30. An
// empty file gives 20000 for both.
TEST(ShipModel, ShapeFile)
{
    TempDir dir;
    const struct {
        const char* text;
        size_t points;
        int comp, largura;
    } cases[] = {
        {"0 0 0\n10 0 1\n10 50 1\n", 3, 50, 10},
        {"", 0, 20000, 20000},
        // Records are three numbers apart by any white space, not one a line; tabs and
        // CRLF are fine.
        {"-15\t0\t0\r\n15 0 1 0\n150.9 1\n\n0 150.5\n2\n", 4, 150, 30},
    };
    // The same path is rewritten each round; each case loads into a new ship.
    for (const auto& c : cases) {
        writeFile(dir.file("v.shape"), c.text);
        Navio n;
        ASSERT_TRUE(spoolmar::loadShape(n, dir.file("v.shape")));
        EXPECT_EQ(n.shape.size(), c.points) << c.text;
        EXPECT_EQ(n.comp, c.comp) << c.text;
        EXPECT_EQ(n.largura, c.largura) << c.text;
    }
    // This successful load leaves three points and `comp` 50. The refusals below must keep that
    // state.
    Navio n;
    writeFile(dir.file("v.shape"), "0 0 0\n10 0 1\n10 50 1\n");
    spoolmar::loadShape(n, dir.file("v.shape"));
    EXPECT_EQ(n.shape[2], (Coord{10, 50, 1}));

    // Unreadable, or damaged so that the numbers would pair up wrongly (a word that is
    // no number, a record cut short, a decimal comma): refused, the ship stays as it was.
    writeFile(dir.file("header.shape"), "x y cmd\n0 0 0\n10 0 1\n");
    writeFile(dir.file("short.shape"), "0 0 0\n10 0\n");
    writeFile(dir.file("comma.shape"), "0 0 0\n1,5 2 1\n");
    writeFile(dir.file("signs.shape"), "0 0 0\n+-1 2 1\n");
    using spoolmar::ReadFault;
    const struct {
        std::string file;
        ReadFault fault;
        const char* detail;  // what the message's last line says, for a file that is there
    } bad[] = {
        {dir.file("missing.shape"), ReadFault::NotFound, nullptr},
        {dir.path.string(), ReadFault::NotAFile, nullptr},
        {dir.file("header.shape"), ReadFault::BadContent, "'x' is not a number (point 1)"},
        {dir.file("short.shape"), ReadFault::BadContent, "the last point has 2 of its three numbers"},
        {dir.file("comma.shape"), ReadFault::BadContent, "'1,5' is not a number (point 2)"},
        {dir.file("signs.shape"), ReadFault::BadContent, "'+-1' is not a number (point 2)"},
    };
    // Each refusal reports the path it was given. Only files that exist have an exact detail to
    // compare.
    for (const auto& c : bad) {
        const spoolmar::ReadResult r = spoolmar::loadShape(n, c.file);
        EXPECT_EQ(r.fault, c.fault) << c.file;
        EXPECT_EQ(r.path, c.file);
        if (c.detail) {
            EXPECT_EQ(r.detail, c.detail) << c.file;
        }
        EXPECT_EQ(n.shape.size(), 3u);
        EXPECT_EQ(n.comp, 50);
    }
}

// The outline maps x to `cx + x * scale` and y to `cy - y * scale`. The point (0.25, 2.5) becomes
// 102.5, drawn as 102, and 175. Any cmd other than 0, such as 5, draws a line.
TEST(ShipModel, OutlineAndContainers)
{
    Navio n;
    n.shape = {{-1, 0, 0}, {1, 0, 1}, {0.25, 2.5, 5}};
    auto reel = named(std::make_shared<Carretel>(), "R", -2, 4);
    reel->largura = 4000;
    reel->diamExt = 9000;
    reel->diamInt = 3000;
    // Group "Aft" is matched to the ship's group "aft" despite case, giving colour 0xff.
    reel->setGroup("Aft");
    n.addContainer(reel);
    auto basket = named(std::make_shared<Cesta>(), "B", 1.5, -0.5);
    basket->diamExt = 3000;
    n.addContainer(basket);
    // This container's group is absent from the ship, and its 1000 mm diameter gives a radius of 5
    // at scale 10.
    auto lost = named(std::make_shared<Carrossel>(), "C", 0, 0);
    lost->diamExt = 1000;
    lost->setGroup("Nowhere");
    n.addContainer(lost);
    ContainerGroup g;
    g.nome = "aft";
    g.cor = 0x0000FF;
    n.addGroup(&g);

    LogCanvas c;
    spoolmar::drawShipOutline(n, c, 100, 200, 10, false);
    const std::vector<std::string> outline = {"move 90 200", "line 110 200 #0", "line 102 175 #0"};
    EXPECT_EQ(c.log, outline);

    c.log.clear();
    // With containers on, the outline is drawn first, unchanged, and the container shapes follow
    // in list order.
    spoolmar::drawShipOutline(n, c, 100, 200, 10, true);
    std::vector<std::string> all = outline;
    // Reel at (80, 160): half width 20, half flange 45, hub radius 15, in its group's colour.
    all.insert(all.end(), {"move 60 205", "line 60 115 #ff", "move 99 205", "line 99 115 #ff",
                           "rect 60 145 100 175 #ff",
                           // Basket at (115, 205), floor(-5) = -5: radius 15, no group colour.
                           "ellipse 100 190 130 220 #8cb4d2",
                           // A group the ship does not have: the plain colour.
                           "ellipse 95 195 105 205 #8cb4d2"});
    EXPECT_EQ(c.log, all);
    // After drawing, the brush is left clear and the pen at width 2.
    EXPECT_EQ(c.brush.style, BrushStyle::bsClear);
    EXPECT_EQ(c.pen.width, 2);
}

TEST(ShipModel, OutlineUsesFloorForNegativeCoordinates)
{
    Navio n;
    n.shape = {{-0.05, -0.05, 0}};
    LogCanvas c;
    spoolmar::drawShipOutline(n, c, 0, 0, 10, false);
    // floor(-0.5) = -1 across; along, y is flipped: 0 - floor(-0.5) = 1.
    EXPECT_EQ(c.log, std::vector<std::string>{"move -1 1"});
}

// Points and containers far out are drawn off the canvas on their own side: a sum of
// the centre and a huge offset must not wrap round to the other side.
TEST(ShipModel, FarPointsStayOnTheirSide)
{
    Navio n;
    // The third point's y of 1e300 is far beyond any int after scaling.
    n.shape = {{0, 0, 0}, {4000000, 0, 1}, {-4000000, 1e300, 1}};
    auto basket = named(std::make_shared<Cesta>(), "B", 2000000000, -2000000000);
    basket->diamExt = 1e15;
    n.addContainer(basket);
    auto reel = named(std::make_shared<Carretel>(), "R", -2e9, 0);
    reel->largura = 1e18;
    reel->diamExt = 1e18;
    n.addContainer(reel);
    const struct {
        int cx, cy;
        double scale;
    } cases[] = {{2000000000, 100, 1000}, {-2000000000, -2000000000, 1e9}, {100, 200, 10}};
    for (const auto& c : cases) {
        LogCanvas canvas;
        spoolmar::drawShipOutline(n, canvas, c.cx, c.cy, c.scale, true);
        // Entry 0 is the move to the first point; entry 1 is the line to x = 4000000.
        const std::string& far = canvas.log[1];  // line to x = 4000000
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(far.c_str(), "line %d %d", &x, &y), 2) << far;
        // For `cx` 2000000000 at scale 1000, the true x is 6e9, past int range. Any x of at least
        // 536870912 passes, while a sum that wrapped to a negative number fails.
        EXPECT_GE(x, std::min(c.cx, 1 << 29)) << far;
    }
}
