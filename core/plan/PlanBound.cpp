#include "core/plan/PlanBound.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "core/calc/FillCalculation.h"
#include "core/containers/Container.h"
#include "core/plan/AssignmentBound.h"
#include "core/records/Estrutura.h"
#include "core/records/Tramo.h"

namespace spoolmar::plan {

namespace {

// The fewest containers by the weights alone.
int weightLowerBound(const std::vector<PlanContainer>& containers, const std::vector<PlanSection>& sections,
                         const std::vector<int>& stowed)
{
    // Free weight room of each container the planner may fill, in kg before
    // the safety factor.
    int keptUsed = 0;
    double keptRoom = 0;
    std::vector<double> freeRooms;
    for (const PlanContainer& c : containers) {
        if (!c.kept.empty())
            ++keptUsed;
        if (!c.container || c.refusal != ContainerRefusal::none || !(c.container->cap > 0) ||
            !(c.container->fSegPeso > 0))
            continue;
        double kept = 0;
        for (const Tramo* t : c.kept)
            kept += t ? t->peso() : 0;
        const double room = std::max(0.0, c.container->cap / c.container->fSegPeso - kept);
        if (c.kept.empty())
            freeRooms.push_back(room);
        else
            keptRoom += room;
    }
    double weight = 0;
    std::vector<double> weights;
    for (int s : stowed) {
        const Tramo* t = sections[static_cast<size_t>(s)].tramo;
        const double w = t ? t->peso() : 0;
        weight += w;
        weights.push_back(w);
    }
    if (weights.empty())
        return keptUsed;
    // The weight not taken by containers in use already needs the largest
    // empty ones.
    std::sort(freeRooms.begin(), freeRooms.end(), std::greater<>());
    int fresh = 0;
    double room = keptRoom;
    // The margins keep the bound on the safe side of rounding.
    while (room < weight * (1 - 1e-9) && fresh < static_cast<int>(freeRooms.size()))
        room += freeRooms[static_cast<size_t>(fresh++)];
    const int byWeight = keptUsed + fresh;
    // Sections over half the largest room: no two of them share a container.
    double largest = 0;
    for (const PlanContainer& c : containers)
        if (c.container && c.refusal == ContainerRefusal::none && c.container->cap > 0 && c.container->fSegPeso > 0)
            largest = std::max(largest, c.container->cap / c.container->fSegPeso);
    const int heavy = static_cast<int>(
        std::count_if(weights.begin(), weights.end(), [&](double w) { return 2 * w > largest * (1 + 1e-9); }));
    return std::max(byWeight, heavy);
}


// What a winding can hold, in one measure that adds up section by section
// whatever the order: a position (turn or lost lap) of diameter H at running
// radius R takes R·(H-1)·H. A section of length L takes at least
// L/(2π)·(H-1)·H, since each of its turns winds at most 2πR; lost laps take
// at least the lowest radius. (H-1) because the width used is truncated once
// per position; a position wider than the usable width takes at most that width.
//
// Reel: the positions of one layer of thickness E fill at most the usable width
// w, so they take at most R·w·E with R the layer's outer radius, and each layer
// change raises R by at least the layer's thickness: the layers take at most
// w·((Rmax²-Rfirst²)/2 - Hmin·(Rmax-Rfirst)/2 + Rmax·Hmax), Rmax below the hub radius plus the usable
// depth (else the height bar is red), Rfirst the hub radius plus the increase
// and the thinnest diameter.
// Basket and carousel: rows stack to at most the usable height (plus the one
// row thickness the stacked height may lag behind), and the positions of a row
// walk across the usable radial width w, so a row of thickness E takes at most
// E·S·(Rtop - S/2 + Hmax/2), S = w plus the truncations. Rtop: the outer end
// of the usable width and one diameter beyond, the running radius staying
// within a diameter of the width a row walks across.
struct Room {
    bool limited = false;      // false: the winding has no limit to hold against
    double capacity = 0;       // in the measure above
    double width = 0;          // usable width of a layer or row
    double lapRadius = 0;      // the lowest radius a lost lap takes
    double bendRadius = 0;     // no new section starts beyond this radius
    // Reel: the hub radius (with its increase), the outer radius the winding
    // stays within, and the thinnest and thickest diameters, for bandRoom.
    bool reel = false;
    double hub = 0, outer = 0, thinnest = 0, thickest = 0;
    // Basket and carousel: what one row holds per millimetre of its
    // thickness, the radius no position passes, and the stacked height the
    // rows stay below, for rowStackRoom.
    bool coil = false;
    double perRow = 0, top = 0, stackLimit = 0;
};

struct Diameters {
    double smallest = HUGE_VAL, largest = 0;
};

Room roomOf(const Container& container, const Diameters& d)
{
    const ContainerInputs in = inputsOf(container);
    Room room;
    const double g = (in.diamExt - in.diamInt) / 2;
    const double depthShare = 2 - in.fSegVol;
    // Without depth no bar rises; a factor above 2 turns the shares negative.
    if (!(g > 0) || !(depthShare >= 0) || !(d.largest > 0) || !std::isfinite(d.smallest))
        return room;
    room.limited = true;
    const double hmax = d.largest, hmin = d.smallest;
    if (in.tipo == kReel) {
        const double depth = g * depthShare;
        const double r0 = in.diamInt / 2 + in.diamIntRed;
        const double rmax = in.diamInt / 2 + depth;
        room.width = std::trunc(in.largura - in.leftRed - in.rightRed);
        room.lapRadius = std::max(0.0, r0);
        room.bendRadius = rmax;
        // Without a usable width every position is a layer of its own: the
        // measure says nothing then.
        if (room.width <= 0) {
            room.limited = false;
            return room;
        }
        if (depth <= 0 || rmax <= 0)
            return room;  // nothing of any length fits
        room.reel = true;
        room.hub = r0;
        room.outer = rmax;
        room.thinnest = hmin;
        room.thickest = hmax;
        const double rfirst = std::max(0.0, std::min(rmax, r0 + hmin));
        // Each layer below the last lies at most at its outer radius, and the
        // next starts at least its thickness (at least the thinnest diameter)
        // further out: the sum of radius times thickness stays below the area
        // up to Rmax less half a thinnest diameter along it.
        room.capacity = room.width * ((rmax * rmax - rfirst * rfirst) / 2 - hmin * (rmax - rfirst) / 2 + rmax * hmax);
        return room;
    }
    // The stacked height is kept in whole millimetres, truncated at each row
    // and each raise: up to two millimetres a row more.
    const double stacked = depthShare * in.largura;
    const double height = stacked + (hmax - hmin) + 2 * (stacked / std::max(1.0, hmin - 1) + 2);
    double inner = 0;
    if (in.tipo == kBasket) {
        room.width = std::trunc(g - in.diamIntRed - in.diamExtRed);
        inner = in.diamExt / 2 - in.diamExtRed - room.width;
    } else {
        room.width = std::trunc(g - in.diamIntRed);
        inner = in.diamInt / 2 + in.diamIntRed;
    }
    const double top = inner + room.width + hmax;
    room.lapRadius = 0;
    room.bendRadius = top;
    if (room.width <= 0) {
        room.limited = false;
        return room;
    }
    if (depthShare * in.largura <= 0)
        return room;
    // Positions per row: each takes at least H-1 of the width.
    const double positions = std::floor(room.width / std::max(1.0, hmin - 1)) + 1;
    const double walked = room.width + positions;
    room.capacity = height * walked * std::max(0.0, top - walked / 2 + hmax / 2);
    room.coil = true;
    room.perRow = walked * std::max(0.0, top - walked / 2 + hmax / 2);
    room.top = top;
    room.stackLimit = stacked;
    return room;
}

// The measure a section takes in a container of this kind.
double measureOf(const SectionInput& s, const Room& room)
{
    if (!s.hasStructure || !(s.diamExt > 1))
        return 0;
    const double across = std::min(s.diamExt - 1, room.width);
    if (!(across > 0))
        return 0;
    const double length = std::max(0.0, std::trunc(s.comp * 1000));
    const double laps = std::max(0, s.fLaps) + std::max(0, s.tLaps);
    return (length / (2 * std::numbers::pi) + laps * room.lapRadius) * across * s.diamExt;
}

// The least radius the layers holding a section may start at on a reel: a
// turn whose layer starts lower has its centreline below the section's
// minimum bend radius, and the planner never leaves a section bent.
double layerBaseNeeded(const SectionInput& s)
{
    return s.hasStructure ? s.mbr - s.diamExt / 2 : 0;
}

// What the layers of a reel starting at radius b or beyond hold, in the same
// measure: the bound of roomOf with the first of them ending at least a
// thinnest diameter beyond b. 0 when the reel has no such band to limit.
double bandRoom(const Room& room, double b)
{
    if (!room.reel || !room.limited || !(b > room.hub))
        return 0;
    const double rmax = room.outer, hmin = room.thinnest;
    const double rfirst = std::max(0.0, std::min(rmax, b + hmin));
    return room.width * ((rmax * rmax - rfirst * rfirst) / 2 - hmin * (rmax - rfirst) / 2 + rmax * room.thickest);
}

// A reel's layers, counted whole. Each layer's thickness E is the thickest
// pipe in it (a thicker section raises the layer it starts in), so every
// position lies in a layer at least as thick as its pipe, at most at the
// radius the layer ends at. A new layer starts one previous thickness further
// out, so with n layers the winding ends at least 2·E1 + E2 + ... + E(n-1)
// beyond the hub (E1 alone for one layer), which stays below the usable
// depth; and layer j ends at most the thicknesses of layers j..n-1 below the
// outer radius the winding stays within. The largest sum of a layer's end
// radius times g(its thickness) over such stacks of the thicknesses in use
// bounds what a winding holds in a measure that charges a position g(H) times
// its radius, for any g that grows with the thickness. Thicknesses are taken
// in whole millimetres down, which only allows more stacks. Here g is the
// thickness from `from` on and 0 below: the thicker pipe's room alone, the
// thinner layers only taking depth.
double layerStackRoom(const Room& room, const std::vector<double>& thicknesses, double from)
{
    const double depth = room.outer - room.hub;
    if (!room.reel || !(depth > 0) || thicknesses.empty() || depth > 1e6)
        return HUGE_VAL;
    // A whole-millimetre stack within the depth (at it, too: the bar's
    // percentage may round either way there).
    const int most = static_cast<int>(std::floor(depth));
    std::vector<int> cost;
    for (double e : thicknesses)
        cost.push_back(static_cast<int>(std::floor(e)));
    if (most < 0)
        return 0;
    // below[u]: the most the layers under the top one hold, u millimetres of
    // them already stacked between the top layer and the next one down.
    std::vector<double> below(static_cast<size_t>(most) + 1, -HUGE_VAL);
    for (int u = most; u >= 0; --u) {
        double best = -HUGE_VAL;
        for (size_t k = 0; k < thicknesses.size(); ++k) {
            const int c = cost[k];
            if (c < 1 || u + c > most)
                continue;
            const double held = (room.outer - u - c) * (thicknesses[k] >= from ? thicknesses[k] : 0);
            if (u + 2 * c <= most)
                best = std::max(best, held);  // the first layer
            if (below[static_cast<size_t>(u + c)] > -HUGE_VAL)
                best = std::max(best, held + below[static_cast<size_t>(u + c)]);
        }
        below[static_cast<size_t>(u)] = best;
    }
    double best = 0;
    for (size_t k = 0; k < thicknesses.size(); ++k) {
        if (cost[k] < 1)
            return HUGE_VAL;  // sub-millimetre pipe: no count of layers holds
        const double g = thicknesses[k] >= from ? thicknesses[k] : 0;
        if (cost[k] <= most)
            best = std::max(best, std::min(room.outer, room.hub + thicknesses[k]) * g);
        if (below[0] > -HUGE_VAL)
            best = std::max(best, room.outer * g + below[0]);
    }
    return best;
}

// The rows of a basket or carousel, counted whole. A row's thickness E is
// the thickest pipe in it but for at most one position, its last, which
// starts a thicker section just filling the row (the row is not raised for
// it). A new row stacks one previous thickness higher, so n rows stand at
// least 2·E1 + E2 + ... + E(n-1) high (E1 alone for one row), below the usable
// height. In the measure of measureOf, charged only for pipe from `from` on
// (g the thickness from there, 0 below), a row holds at most g(E) times what a
// row holds per millimetre, plus for that last position the difference to
// the thickest pipe's g, at the radius no position passes. The most any
// stack of the thicknesses in use holds bounds the winding. Thicknesses in
// whole millimetres down, and pipe as wide as the row leaves it unbounded.
double rowStackRoom(const Room& room, const std::vector<double>& thicknesses, double from)
{
    if (!room.coil || !room.limited || thicknesses.empty() || !(room.stackLimit > 0) || room.stackLimit > 1e6)
        return HUGE_VAL;
    const int most = static_cast<int>(std::floor(room.stackLimit));
    auto g = [&](double e) { return e >= from ? e : 0.0; };
    std::vector<int> cost;
    std::vector<double> held;
    for (double e : thicknesses) {
        const int c = static_cast<int>(std::floor(e));
        if (c < 1 || e >= room.width)
            return HUGE_VAL;
        cost.push_back(c);
        double last = 0;
        for (double h : thicknesses)
            if (h > e)
                last = std::max(last, (g(h) - g(e)) * std::min(h - 1, room.width) * room.top);
        held.push_back(room.perRow * g(e) + last);
    }
    if (most < 0)
        return 0;
    // middle[b]: the most rows between the first and the top one hold in a
    // height of b, any number of them.
    std::vector<double> middle(static_cast<size_t>(most) + 1, 0);
    for (int b = 1; b <= most; ++b) {
        double best = middle[static_cast<size_t>(b - 1)];
        for (size_t k = 0; k < cost.size(); ++k)
            if (cost[k] <= b)
                best = std::max(best, held[k] + middle[static_cast<size_t>(b - cost[k])]);
        middle[static_cast<size_t>(b)] = best;
    }
    double best = 0, withFirst = -HUGE_VAL;
    for (size_t k = 0; k < cost.size(); ++k) {
        if (cost[k] <= most)
            best = std::max(best, held[k]);  // one row
        if (2 * cost[k] <= most)
            withFirst = std::max(withFirst, held[k] + middle[static_cast<size_t>(most - 2 * cost[k])]);
    }
    if (withFirst > -HUGE_VAL)
        for (size_t k = 0; k < cost.size(); ++k)
            best = std::max(best, held[k] + withFirst);  // the top row's thickness takes no height
    return best;
}

// A position of width a in a layer of width w takes the share a/w, and the
// shares of one layer sum to at most 1. Rounded up by a dual feasible function
// (the shares of a layer rounded by it still sum to at most 1): with k + 1
// times the share whole it stays, else it becomes the whole part of k + 1
// times it over k. With k the positions of one width a layer takes, that
// width's share becomes 1/k: the room the layer loses at its end counted.
double roundedShare(double across, double width, int k)
{
    if (!(width > 0) || !(across > 0))
        return 0;
    const double a = std::min(std::floor(across), width);
    if (k < 1)
        return a / width;
    const double scaled = (k + 1) * a;
    const double whole = std::floor(scaled / width);
    if (whole * width == scaled)
        return a / width;
    return whole / k;
}

// The measure of a section for the layer count: its radii summed (at least
// the length over 2π, the lost laps at least the hub) times its thickness
// times its share of a layer's width rounded by k.
double layeredMeasureOf(const SectionInput& s, const Room& room, int k, double from)
{
    if (!s.hasStructure || !(s.diamExt > 0) || s.diamExt < from)
        return 0;
    const double length = std::max(0.0, std::trunc(s.comp * 1000));
    const double laps = std::max(0, s.fLaps) + std::max(0, s.tLaps);
    return (length / (2 * std::numbers::pi) + laps * room.lapRadius) * s.diamExt *
           roundedShare(s.diamExt, room.width, k);
}

// The measure of measureOf for the rows of a basket or carousel, pipe from
// `from` on alone.
double coilMeasureOf(const SectionInput& s, const Room& room, double from)
{
    return s.hasStructure && s.diamExt >= from ? measureOf(s, room) : 0;
}

// Whether the section could start a winding in the container unbent: its bend
// radius within reach of the winding's largest start radius.
bool bendAllows(const SectionInput& s, const Container& c, const Room& room)
{
    if (!room.limited || !s.hasStructure)
        return true;
    const double needed = s.mbr - s.diamExt / 2;
    return c.tipo == kReel ? needed < room.bendRadius : needed <= room.bendRadius;
}

// Branch-and-bound nodes of the assignment programme: enough to close the
// small lists; larger ones get the relaxation alone (a search fifty times as
// deep proved nothing more on lists of 60 to 150 sections). Up to 12,000 pairs
// (300 sections on 40 containers) the relaxation costs a fraction of the
// planning and raises the bound on such lists; beyond, the two sums stand
// alone.
constexpr int kNodeLimit = 100;
constexpr size_t kSearchedPairs = 400;
constexpr size_t kRelaxedPairs = 12000;
// Reel bands in the programme, each a row per reel.
constexpr size_t kBands = 4;
// Diameters whose pipe alone gets rows of the reels' layer count.
constexpr size_t kClasses = 4;

} // namespace

int containersLowerBound(const std::vector<PlanContainer>& containers, const std::vector<PlanSection>& sections,
                         const std::vector<int>& stowed)
{
    const int byWeight = weightLowerBound(containers, sections, stowed);
    if (stowed.empty())
        return byWeight;
    Diameters d;
    auto note = [&](const Tramo* t) {
        if (t && t->est && t->est->diamExt > 0) {
            d.smallest = std::min(d.smallest, t->est->diamExt);
            d.largest = std::max(d.largest, t->est->diamExt);
        }
    };
    for (const PlanContainer& c : containers)
        for (const Tramo* t : c.kept)
            note(t);
    for (int s : stowed)
        note(sections[static_cast<size_t>(s)].tramo);

    AssignmentModel model;
    model.containers = static_cast<int>(containers.size());
    model.resources = 2;
    std::vector<Room> rooms;
    std::vector<double> weightRoom, measureRoom;
    for (const PlanContainer& c : containers) {
        model.open.push_back(!c.kept.empty());
        Room room;
        double wr = 0, mr = 0;
        if (c.container) {
            room = roomOf(*c.container, d);
            if (c.container->cap > 0 && c.container->fSegPeso > 0)
                wr = c.container->cap / c.container->fSegPeso;
            mr = room.capacity;
            for (const Tramo* t : c.kept)
                if (t) {
                    const SectionInput in = sectionInputOf(*t);
                    wr -= in.peso;
                    mr -= measureOf(in, room);
                }
        }
        rooms.push_back(room);
        weightRoom.push_back(wr);
        measureRoom.push_back(mr);
    }
    // Bands of the reels: the sections whose layers may not start below b
    // share what the layers from b on hold. A few thresholds among the
    // sections' own, each a valid limit on its own.
    std::vector<double> bands;
    {
        double lowestHub = HUGE_VAL;
        for (const Room& r : rooms)
            if (r.reel && r.limited)
                lowestHub = std::min(lowestHub, r.hub);
        std::vector<double> needs;
        for (int sIndex : stowed) {
            const Tramo* t = sections[static_cast<size_t>(sIndex)].tramo;
            const double need = t ? layerBaseNeeded(sectionInputOf(*t)) : 0;
            if (need > lowestHub && std::isfinite(need))
                needs.push_back(need);
        }
        std::sort(needs.begin(), needs.end());
        needs.erase(std::unique(needs.begin(), needs.end()), needs.end());
        for (size_t k = 0; k < kBands && k < needs.size(); ++k)
            bands.push_back(needs[needs.size() <= kBands ? k : k * (needs.size() - 1) / (kBands - 1)]);
        bands.erase(std::unique(bands.begin(), bands.end()), bands.end());
    }
    // The reels' layers counted whole: one room per reel, measured with the
    // positions' shares of a layer as they are and rounded for each count of
    // positions a layer takes of one of the diameters in use.
    std::vector<double> thicknesses;
    for (const PlanContainer& c : containers)
        for (const Tramo* t : c.kept)
            if (t && t->est)
                thicknesses.push_back(t->est->diamExt);
    for (int sIndex : stowed)
        if (const Tramo* t = sections[static_cast<size_t>(sIndex)].tramo; t && t->est)
            thicknesses.push_back(t->est->diamExt);
    std::sort(thicknesses.begin(), thicknesses.end());
    thicknesses.erase(std::unique(thicknesses.begin(), thicknesses.end()), thicknesses.end());
    // Per reel, rows of the programme: all pipe with its shares as they are,
    // and the pipe of each of the thickest few diameters and up alone, its
    // shares rounded for the count of positions a layer takes of it.
    struct Layered {
        double from = 0;
        int k = 0;
        double room = 0;
    };
    std::vector<double> froms;
    for (size_t i = thicknesses.size() > kClasses ? thicknesses.size() - kClasses : 0; i < thicknesses.size(); ++i)
        froms.push_back(thicknesses[i]);
    std::vector<std::vector<Layered>> layered(containers.size());
    size_t mostRoundings = 0;
    for (size_t c = 0; c < containers.size(); ++c) {
        const Room& room = rooms[c];
        if (!room.limited || !(room.width > 0) || thicknesses.empty() || !(thicknesses.front() > 0))
            continue;
        std::vector<Layered>& rows = layered[c];
        if (room.coil) {
            std::vector<double> coilFroms{0};
            coilFroms.insert(coilFroms.end(), froms.begin(), froms.end());
            for (double from : coilFroms) {
                rows.push_back({from, -1, rowStackRoom(room, thicknesses, from)});
                for (const Tramo* t : containers[c].kept)
                    if (t)
                        rows.back().room -= coilMeasureOf(sectionInputOf(*t), room, from);
            }
            if (!std::all_of(rows.begin(), rows.end(), [](const Layered& r) { return std::isfinite(r.room); }))
                rows.clear();
            mostRoundings = std::max(mostRoundings, rows.size());
            continue;
        }
        if (!room.reel)
            continue;
        rows.push_back({0, 0, layerStackRoom(room, thicknesses, 0)});
        for (double from : froms)
            if (from <= room.width)
                rows.push_back({from, static_cast<int>(room.width / std::floor(from)),
                                layerStackRoom(room, thicknesses, from)});
        bool finite = true;
        for (Layered& row : rows) {
            finite = finite && std::isfinite(row.room);
            for (const Tramo* t : containers[c].kept)
                if (t)
                    row.room -= layeredMeasureOf(sectionInputOf(*t), room, row.k, row.from);
        }
        if (!finite)
            rows.clear();
        mostRoundings = std::max(mostRoundings, rows.size());
    }
    model.resources = 2 + static_cast<int>(bands.size() + mostRoundings);
    size_t pairs = 0;
    // The least measure each section takes wherever it goes; infinite rooms
    // (a container whose winding has no limit) make the sum say nothing.
    double leastMeasures = 0;
    bool measureBinds = true;
    for (int s : stowed) {
        const PlanSection& section = sections[static_cast<size_t>(s)];
        if (!section.tramo)
            continue;
        const SectionInput in = sectionInputOf(*section.tramo);
        AssignmentItem item;
        double least = HUGE_VAL;
        for (size_t c = 0; c < containers.size(); ++c) {
            const PlanContainer& pc = containers[c];
            if (!pc.container || pc.refusal != ContainerRefusal::none || !orderAllows(pc, section))
                continue;
            if (section.pinned >= 0 && section.pinned != static_cast<int>(c))
                continue;
            if (!bendAllows(in, *pc.container, rooms[c]))
                continue;
            AssignmentItem::Option o;
            o.container = static_cast<int>(c);
            const double w = std::max(0.0, in.peso);
            const double m = rooms[c].limited ? measureOf(in, rooms[c]) : 0;
            // A share over the whole room rules the pair out; the weight bar
            // may stand at 99 %, so a share just below it still counts.
            auto share = [](double need, double room) {
                if (need <= 0)
                    return 0.0;
                return room > 0 ? need / room : HUGE_VAL;
            };
            const double ws = pc.container->cap > 0 && pc.container->fSegPeso > 0 ? share(w, weightRoom[c]) : 0;
            const double ms = rooms[c].limited ? share(m, measureRoom[c]) : 0;
            if (ws > 1 + 1e-9 || ms > 1 + 1e-9)
                continue;
            o.use = {ws, ms};
            const double base = layerBaseNeeded(in);
            bool fits = true;
            for (double b : bands) {
                // A hair below b: the calculation compares the other way round.
                const double band = bandRoom(rooms[c], b - 1e-3);
                const double bs = base >= b && band > 0 ? share(m, band) : 0;
                fits = fits && bs <= 1 + 1e-9;
                o.use.push_back(bs);
            }
            for (size_t r = 0; r < mostRoundings; ++r) {
                double ls = 0;
                if (r < layered[c].size()) {
                    const Layered& row = layered[c][r];
                    ls = share(row.k < 0 ? coilMeasureOf(in, rooms[c], row.from)
                                         : layeredMeasureOf(in, rooms[c], row.k, row.from),
                               row.room);
                }
                fits = fits && ls <= 1 + 1e-9;
                o.use.push_back(ls);
            }
            if (!fits)
                continue;
            item.options.push_back(std::move(o));
            if (rooms[c].limited)
                least = std::min(least, m);
            else
                measureBinds = false;
        }
        if (std::isfinite(least))
            leastMeasures += least;
        pairs += item.options.size();
        // A section the bound cannot place anywhere proves the bound's model
        // short of the calculation (it was stowed): keep the simpler bound.
        if (item.options.empty())
            return byWeight;
        model.items.push_back(std::move(item));
    }
    // The containers used hold the least measures in their rooms: the largest
    // rooms first, as for the weights.
    int byMeasure = 0;
    if (measureBinds) {
        double keptRoom = 0;
        std::vector<double> freshRooms;
        for (size_t c = 0; c < containers.size(); ++c) {
            const PlanContainer& pc = containers[c];
            if (!pc.container || pc.refusal != ContainerRefusal::none)
                continue;
            const double room = std::max(0.0, measureRoom[c]);
            if (pc.kept.empty())
                freshRooms.push_back(room);
            else
                keptRoom += room;
        }
        std::sort(freshRooms.begin(), freshRooms.end(), std::greater<>());
        int opened = 0;
        for (const PlanContainer& pc : containers)
            opened += !pc.kept.empty();
        double room = keptRoom;
        size_t fresh = 0;
        while (room < leastMeasures * (1 - 1e-9) && fresh < freshRooms.size())
            room += freshRooms[fresh++];
        byMeasure = opened + static_cast<int>(fresh);
    }
    // Past kRelaxedPairs the relaxation would cost as much as the planning.
    const int proven = pairs > kRelaxedPairs ? 0 : assignmentLowerBound(model, pairs <= kSearchedPairs ? kNodeLimit : 0);
    return std::max({byWeight, byMeasure, proven});
}

} // namespace spoolmar::plan

