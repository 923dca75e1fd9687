#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "core/containers/Carretel.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "core/plan/LoadPlanner.h"
#include "core/plan/PlanBound.h"
#include "core/plan/ScratchEvaluator.h"
#include "core/records/Estrutura.h"
#include "core/records/Tramo.h"

using namespace spoolmar;
using namespace spoolmar::plan;

namespace {

// Small vessels whose windings, not their weights, decide how many containers
// a list needs: light pipe of three diameters, some stiff, on reels, baskets
// and carousels of random sizes.
struct WindingLists {
    std::deque<Estrutura> structures;
    std::deque<Tramo> tramos;
    std::vector<std::shared_ptr<Container>> owned;
    std::vector<PlanContainer> containers;
    std::vector<PlanSection> sections;
    ScratchEvaluator evaluator;

    // oneDiameter: every new section of the same, randomly chosen, structure.
    explicit WindingLists(std::mt19937& rng, bool ordered, bool kept, bool reelsOnly = false, bool oneDiameter = false)
    {
        const double kinds[][3] = {{120, 0, 8}, {200, 1200, 20}, {330, 1900, 45}};  // diameter, mbr, kg/m
        for (const auto& k : kinds) {
            Estrutura e;
            e.cod = "D" + std::to_string(static_cast<int>(k[0]));
            e.diamExt = k[0];
            e.diamInt = k[0] / 2;
            e.mbr = k[1];
            e.pVazia = e.pCheia = k[2];
            structures.push_back(e);
        }
        const int m = 2 + static_cast<int>(rng() % 3);
        for (int c = 0; c < m; ++c) {
            std::shared_ptr<Container> box;
            const double size = 0.7 + 0.1 * static_cast<double>(rng() % 6);
            const unsigned kind = static_cast<unsigned>(rng() % 3);
            switch (reelsOnly ? 0 : kind) {
            case 0:
                box = std::make_shared<Carretel>();
                box->diamExt = 5000 * size;
                box->diamInt = 2000;
                box->largura = 2500 * size;
                break;
            case 1:
                box = std::make_shared<Cesta>();
                box->diamExt = 7000 * size;
                box->diamInt = 3000;
                box->largura = 1500 * size;
                box->diamExtRed = 100;
                break;
            default:
                box = std::make_shared<Carrossel>();
                box->diamExt = 7000 * size;
                box->diamInt = 3000;
                box->largura = 1500 * size;
                box->diamIntRed = 50;
                break;
            }
            box->nome = "C" + std::to_string(c);
            box->cap = 60000 + 20000 * static_cast<double>(rng() % 4);
            box->fSegVol = rng() % 2 ? 1.0 : 1.1;
            box->fSegPeso = 1.05;
            owned.push_back(box);
            PlanContainer pc;
            pc.container = box.get();
            containers.push_back(pc);
        }
        if (kept) {
            Tramo t;
            t.est = &structures[0];
            t.comp = 150 + static_cast<double>(rng() % 300);
            tramos.push_back(t);
            containers[0].kept = {&tramos.back()};
            containers[0].keptFirstLaid = ordered ? 3 : 0;
            containers[0].keptFirstLaidName = "K";
        }
        const int n = 3 + static_cast<int>(rng() % 4);
        for (int s = 0; s < n; ++s) {
            Tramo t;
            t.est = &structures[oneDiameter ? 2 - static_cast<size_t>(n % 2) : rng() % structures.size()];
            t.comp = 30 + static_cast<double>(rng() % 400);
            t.fLaps = static_cast<int>(rng() % 3);
            tramos.push_back(t);
            sections.push_back({&tramos.back(), ordered ? 1 + static_cast<int>(rng() % 6) : 0, -1});
        }
    }

    // The fewest containers of any plan that stows every section, trying every
    // assignment and, per container, the orders the planner tries; -1 when
    // none stows them all.
    int fewestContainers()
    {
        const int n = static_cast<int>(sections.size());
        const int m = static_cast<int>(containers.size());
        std::vector<std::vector<int>> ok(static_cast<size_t>(m), std::vector<int>(1u << n, -1));
        auto holdsMask = [&](int c, unsigned mask) {
            int& v = ok[static_cast<size_t>(c)][mask];
            if (v < 0) {
                std::vector<int> members;
                for (int s = 0; s < n; ++s)
                    if (mask & (1u << s))
                        members.push_back(s);
                const PlanContainer& pc = containers[static_cast<size_t>(c)];
                v = std::all_of(members.begin(), members.end(),
                                [&](int s) { return orderAllows(pc, sections[static_cast<size_t>(s)]); }) &&
                    holdsSet(pc, sections, members, evaluator);
            }
            return v == 1;
        };
        int best = -1;
        std::vector<unsigned> masks(static_cast<size_t>(m), 0);
        std::function<void(int)> walk = [&](int s) {
            if (s == n) {
                int used = 0;
                for (int c = 0; c < m; ++c) {
                    const unsigned mask = masks[static_cast<size_t>(c)];
                    if (mask && !holdsMask(c, mask))
                        return;
                    used += mask || !containers[static_cast<size_t>(c)].kept.empty();
                }
                if (best < 0 || used < best)
                    best = used;
                return;
            }
            for (int c = 0; c < m; ++c) {
                masks[static_cast<size_t>(c)] |= 1u << s;
                walk(s + 1);
                masks[static_cast<size_t>(c)] &= ~(1u << s);
            }
        };
        walk(0);
        return best;
    }
};

} // namespace

// The bound never promises fewer containers than the best plan needs, on
// lists the windings decide (with and without a laying order, with a kept
// section below, on reels alone where stiff pipe must lie high); and it says
// more than the weights alone on them.
TEST(PlanBound, NeverAboveTheFewestContainersOfAnExhaustiveSearch)
{
    std::mt19937 rng(3701);
    int whole = 0, tight = 0, aboveWeight = 0;
    for (int round = 0; round < 180; ++round) {
        SCOPED_TRACE(round);
        WindingLists f(rng, round % 2 == 0, round % 3 == 0, round >= 120);
        const int optimum = f.fewestContainers();
        if (optimum < 0)
            continue;
        ++whole;
        std::vector<int> all(f.sections.size());
        std::iota(all.begin(), all.end(), 0);
        const int bound = containersLowerBound(f.containers, f.sections, all);
        EXPECT_LE(bound, optimum);
        EXPECT_GE(bound, 1);
        tight += bound == optimum;
        // The weights alone: a programme without the winding would give this.
        double weight = 0, largest = 0;
        for (int s : all)
            weight += f.sections[static_cast<size_t>(s)].tramo->peso();
        for (const PlanContainer& c : f.containers)
            largest = std::max(largest, c.container->cap / c.container->fSegPeso);
        aboveWeight += bound > 1 && weight <= largest;
    }
    std::printf("whole %d tight %d above weight %d\n", whole, tight, aboveWeight);
    ASSERT_GT(whole, 60);
    EXPECT_GT(tight, whole / 2);
    EXPECT_GT(aboveWeight, 5);
}

// Lists of one diameter, where whole layers and rows decide: the bound still
// never promises fewer containers than the best plan needs, and reaches it on
// most of them.
TEST(PlanBound, OneDiameterListsNeverAboveTheFewestContainers)
{
    std::mt19937 rng(3702);
    int whole = 0, tight = 0;
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        WindingLists f(rng, round % 2 == 0, round % 3 == 0, round >= 100, true);
        const int optimum = f.fewestContainers();
        if (optimum < 0)
            continue;
        ++whole;
        std::vector<int> all(f.sections.size());
        std::iota(all.begin(), all.end(), 0);
        const int bound = containersLowerBound(f.containers, f.sections, all);
        EXPECT_LE(bound, optimum);
        tight += bound == optimum;
    }
    std::printf("one diameter: whole %d tight %d\n", whole, tight);
    ASSERT_GT(whole, 30);
    EXPECT_GT(tight, whole / 2);
}

// Kept sections count against their container, the laying order keeps new
// sections off a container whose kept section is laid before them, and a
// refused container takes nothing.
TEST(PlanBound, KeptSectionsOrderAndRulesNarrowTheContainers)
{
    std::mt19937 rng(5);
    WindingLists f(rng, true, false);
    f.containers.resize(2);
    for (PlanContainer& c : f.containers)
        c.kept.clear();
    for (PlanSection& s : f.sections)
        const_cast<Tramo*>(s.tramo)->comp = 20;  // each fits anywhere
    std::vector<int> all(f.sections.size());
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(containersLowerBound(f.containers, f.sections, {}), 0);
    // Every section laid after the kept one: both containers are in use, the
    // first takes nothing new.
    Tramo kept;
    kept.est = &f.structures[0];
    kept.comp = 10;
    f.containers[0].kept = {&kept};
    f.containers[0].keptFirstLaid = 1;
    EXPECT_EQ(containersLowerBound(f.containers, f.sections, all), 2);
    f.containers[0].kept.clear();
    f.containers[0].keptFirstLaid = 0;
    f.containers[0].refusal = ContainerRefusal::ruleApplies;
    EXPECT_EQ(containersLowerBound(f.containers, f.sections, all), 1);
}

// Stiff pipe on a reel may only lie on layers high enough for its bend: the
// sections that fill the reel's measure but not the layers above their bend
// radius need a second reel, where pipe as long but supple needs one.
TEST(PlanBound, StiffPipeCountsOnlyTheLayersHighEnoughForIt)
{
    std::deque<Estrutura> structures;
    std::deque<Tramo> tramos;
    std::vector<std::shared_ptr<Container>> reels;
    std::vector<PlanContainer> containers;
    for (int c = 0; c < 2; ++c) {
        auto reel = std::make_shared<Carretel>();
        reel->nome = "R" + std::to_string(c);
        reel->diamExt = 5000;
        reel->diamInt = 2000;
        reel->largura = 2500;
        reel->cap = 1e9;
        reel->fSegVol = 1.0;
        reel->fSegPeso = 1.0;
        reels.push_back(reel);
        PlanContainer pc;
        pc.container = reel.get();
        containers.push_back(pc);
    }
    for (const double mbr : {0.0, 2000.0}) {
        SCOPED_TRACE(mbr);
        Estrutura e;
        e.cod = "P";
        e.diamExt = 200;
        e.diamInt = 100;
        e.mbr = mbr;
        e.pVazia = e.pCheia = 10;
        structures.push_back(e);
        std::vector<PlanSection> sections;
        // Seven sections: within the whole reel's room, over the room of the
        // layers starting 1900 mm out.
        for (int s = 0; s < 7; ++s) {
            Tramo t;
            t.est = &structures.back();
            t.comp = 100;
            tramos.push_back(t);
            sections.push_back({&tramos.back(), 0, -1});
        }
        std::vector<int> all(sections.size());
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(containersLowerBound(containers, sections, all), mbr > 0 ? 2 : 1);
    }
}

// Thick pipe: whole layers (a reel's) or rows (a carousel's) of whole
// positions hold less than the winding's area suggests. Two containers of one
// size, lists of 370 mm pipe (with a short thin section beside it in one
// case): the bound is the fewest containers that hold the list, where the
// area alone said one for every list of two.
TEST(PlanBound, LayersRowsAndPositionsCountWhole)
{
    std::deque<Estrutura> structures;
    std::deque<Tramo> tramos;
    for (const double d : {370.0, 120.0}) {
        Estrutura e;
        e.cod = "P" + std::to_string(static_cast<int>(d));
        e.diamExt = d;
        e.diamInt = d / 2;
        e.pVazia = e.pCheia = 10;
        structures.push_back(e);
    }
    struct Case {
        bool reel;
        std::vector<double> thick;  // lengths of 370 mm pipe
        double thin;                // length of 120 mm pipe, 0 for none
        int fewest;
    };
    const Case cases[] = {
        {true, {60, 60, 60}, 0, 1},
        {true, {105, 105, 105}, 0, 2},
        {true, {150, 150}, 0, 2},
        {true, {150, 150}, 10, 2},
        {false, {100}, 0, 1},
        {false, {110, 110}, 0, 2},
    };
    ScratchEvaluator evaluator;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reel) + " " + std::to_string(c.thick.size()) + " x " +
                     std::to_string(c.thick.front()));
        std::vector<std::shared_ptr<Container>> boxes;
        std::vector<PlanContainer> containers;
        for (int k = 0; k < 2; ++k) {
            std::shared_ptr<Container> box;
            if (c.reel) {
                box = std::make_shared<Carretel>();
                box->diamExt = 5000;
                box->diamInt = 2000;
                box->largura = 2500;
            } else {
                // Room for two rows of the thick pipe, not three.
                box = std::make_shared<Carrossel>();
                box->diamExt = 7000;
                box->diamInt = 3000;
                box->largura = 1100;
            }
            box->nome = "C" + std::to_string(k);
            box->cap = 1e9;
            box->fSegVol = 1.0;
            box->fSegPeso = 1.0;
            boxes.push_back(box);
            PlanContainer pc;
            pc.container = box.get();
            containers.push_back(pc);
        }
        std::vector<PlanSection> sections;
        for (double length : c.thick) {
            Tramo t;
            t.est = &structures[0];
            t.comp = length;
            tramos.push_back(t);
            sections.push_back({&tramos.back(), 0, -1});
        }
        if (c.thin > 0) {
            Tramo t;
            t.est = &structures[1];
            t.comp = c.thin;
            tramos.push_back(t);
            sections.push_back({&tramos.back(), 0, -1});
        }
        std::vector<int> all(sections.size());
        std::iota(all.begin(), all.end(), 0);
        // The case's count, by the calculation itself.
        ASSERT_EQ(holdsSet(containers[0], sections, all, evaluator), c.fewest == 1);
        EXPECT_EQ(containersLowerBound(containers, sections, all), c.fewest);
    }
}
