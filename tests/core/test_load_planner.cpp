#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include "CalcFixture.h"
#include "core/support/NumberFormat.h"
#include "core/plan/LoadPlanner.h"
#include "core/plan/PlanBound.h"
#include "core/plan/ScratchEvaluator.h"

using namespace spoolmar;
using namespace spoolmar::plan;

namespace {

// Reels of one geometry with room for several sections; capacities and hubs
// set by each case. A metre of the default structure weighs a tonne, so the
// weight binds before the winding unless a case says.
struct PlanFixture {
    std::deque<Estrutura> structures;
    std::deque<Tramo> tramos;
    std::vector<std::shared_ptr<Container>> owned;
    std::vector<PlanContainer> containers;
    std::vector<PlanSection> sections;
    ScratchEvaluator evaluator;

    Estrutura* structure(double mbr = 0, double kgPerMetre = 1000)
    {
        Estrutura e;
        e.cod = "S" + std::to_string(structures.size());
        e.diamExt = 200;
        e.diamInt = 100;
        e.mbr = mbr;
        e.pVazia = kgPerMetre;
        e.pCheia = kgPerMetre;
        structures.push_back(e);
        return &structures.back();
    }

    Carretel& reel(double capTonnes, double hub = 2000)
    {
        auto r = std::make_shared<Carretel>();
        r->nome = "R" + std::to_string(owned.size());
        r->diamExt = 5000;
        r->diamInt = hub;
        r->largura = 3000;
        r->cap = capTonnes * 1000;
        owned.push_back(r);
        PlanContainer c;
        c.container = r.get();
        containers.push_back(c);
        return *r;
    }

    int section(double metres, int well = -1, int sequence = 0, Estrutura* est = nullptr)
    {
        Tramo t;
        t.est = est ? est : (structures.empty() ? structure() : &structures.front());
        t.comp = metres;
        tramos.push_back(t);
        sections.push_back({&tramos.back(), sequence, well});
        return static_cast<int>(sections.size()) - 1;
    }

    Plan plan(int iterations = 16) { return planLoad(containers, sections, evaluator, {.seed = 7, .seconds = 60, .iterations = iterations, .progress = {}}); }

    // Every container of the plan within its limits, nothing new bent below its mbr.
    void expectSound(const Plan& p)
    {
        for (size_t c = 0; c < containers.size(); ++c) {
            if (!p.stowed[c].empty()) {
                EXPECT_TRUE(holds(containers[c], sections, p.stowed[c], evaluator)) << "container " << c;
                // Sections with a laying order come off in it: the last stowed is laid first.
                int last = INT_MAX;
                for (int s : p.stowed[c])
                    if (const int q = sections[static_cast<size_t>(s)].sequence; q > 0) {
                        EXPECT_LE(q, last) << "container " << c;
                        last = q;
                    }
                for (int s : p.stowed[c])
                    EXPECT_TRUE(orderAllows(containers[c], sections[static_cast<size_t>(s)])) << "container " << c;
            }
        }
    }
};

TEST(LoadPlanner, EachConstraintBindingAlone)
{
    struct Case {
        const char* name;
        std::function<void(PlanFixture&)> setUp;
        std::function<void(const Plan&, PlanFixture&)> check;
    };
    const std::vector<Case> cases{
        {"weight: two 30 t sections on 50 t reels go apart",
         [](PlanFixture& f) {
             f.reel(50);
             f.reel(50);
             f.section(30);
             f.section(30);
         },
         [](const Plan& p, PlanFixture&) {
             EXPECT_TRUE(p.unstowed.empty());
             EXPECT_NE(p.containerOf[0], p.containerOf[1]);
         }},
        {"fewest containers: three light sections share one reel",
         [](PlanFixture& f) {
             for (int i = 0; i < 3; ++i)
                 f.reel(100);
             for (int i = 0; i < 3; ++i)
                 f.section(10);
         },
         [](const Plan& p, PlanFixture&) { EXPECT_EQ(p.containersUsed, 1); }},
        {"bend radius: the small hub is passed over for the large one",
         [](PlanFixture& f) {
             Estrutura* stiff = f.structure(1500);
             f.reel(100, 2000);  // hub radius 1000 mm: below the mbr
             f.reel(100, 3400);  // hub radius 1700 mm
             f.section(5, -1, 0, stiff);
         },
         [](const Plan& p, PlanFixture&) { EXPECT_EQ(p.containerOf[0], 1); }},
        {"rule in force: the ruled reel is left alone",
         [](PlanFixture& f) {
             Carretel& r = f.reel(100);
             r.setRule(formatReal(r.diamExt), "Only with the owner's consent");
             f.reel(100);
             f.containers[0].refusal = containerRefusal(r);
             f.section(10);
         },
         [](const Plan& p, PlanFixture&) { EXPECT_EQ(p.containerOf[0], 1); }},
        {"reel type: a mounted type the position does not allow",
         [](PlanFixture& f) {
             Carretel& r = f.reel(100);
             auto mounted = std::make_shared<CarretelTipo>();
             mounted->id = 1;
             mounted->nome = "Big";
             auto allowed = std::make_shared<CarretelTipo>();
             allowed->id = 2;
             allowed->nome = "Small";
             r.carr = mounted;
             r.perm = {allowed};
             f.containers[0].refusal = containerRefusal(r);
             f.reel(100);
             f.section(10);
         },
         [](const Plan& p, PlanFixture&) { EXPECT_EQ(p.containerOf[0], 1); }},
        {"laying order: the last stowed is laid first",
         [](PlanFixture& f) {
             f.reel(100);
             f.section(5, -1, 2);
             f.section(5, -1, 3);
             f.section(5, -1, 1);
         },
         [](const Plan& p, PlanFixture&) { EXPECT_EQ(p.stowed[0], (std::vector<int>{1, 0, 2})); }},
        {"wells: the two wells' sections are not mixed",
         [](PlanFixture& f) {
             f.reel(45);
             f.reel(45);
             f.section(20, 0);
             f.section(20, 1);
             f.section(20, 0);
             f.section(20, 1);
         },
         [](const Plan& p, PlanFixture&) {
             EXPECT_EQ(p.wellSplits, 0);
             EXPECT_EQ(p.containerOf[0], p.containerOf[2]);
             EXPECT_EQ(p.containerOf[1], p.containerOf[3]);
         }},
        {"fullest bar: 4 x 30 t on two 100 t reels as 60/60, not 90/30",
         [](PlanFixture& f) {
             f.reel(100);
             f.reel(100);
             for (int i = 0; i < 4; ++i)
                 f.section(30);
         },
         [](const Plan& p, PlanFixture&) {
             EXPECT_EQ(p.containersUsed, 2);
             EXPECT_NEAR(p.fullest, 60, 0.5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanFixture f;
        c.setUp(f);
        const Plan p = f.plan();
        c.check(p, f);
        f.expectSound(p);
    }
}

TEST(LoadPlanner, PartialPlanGivesEachLeftOutSectionItsReason)
{
    PlanFixture f;
    Estrutura* stiff = f.structure(9000);  // beyond any hub's radius
    f.structure();
    f.reel(50);
    f.reel(50);
    const int fits = f.section(20, -1, 0, &f.structures[1]);
    const int tooLong = f.section(70, -1, 0, &f.structures[1]);  // 70 t
    const int bent = f.section(5, -1, 0, stiff);
    const int a = f.section(45, -1, 0, &f.structures[1]);
    const int b = f.section(45, -1, 0, &f.structures[1]);  // with a and fits: one of the three has no room
    const Plan p = f.plan();
    f.expectSound(p);
    EXPECT_GE(p.containerOf[fits] + p.containerOf[a] + p.containerOf[b], 0);
    std::map<int, Unstowable> reasons;
    for (const auto& u : p.unstowed)
        reasons[u.section] = u.reason;
    EXPECT_EQ(reasons.at(tooLong), Unstowable::tooLong);
    EXPECT_EQ(reasons.at(bent), Unstowable::belowMbrEverywhere);
    ASSERT_EQ(reasons.size(), 3u);
    const int left = reasons.count(a) ? a : reasons.count(b) ? b : fits;
    EXPECT_EQ(reasons.at(left), Unstowable::noRoom);

    // Every container refused: the rules are the reason.
    for (auto& c : f.containers)
        c.refusal = ContainerRefusal::ruleApplies;
    const Plan none = f.plan();
    EXPECT_EQ(none.unstowed.size(), f.sections.size());
    for (const auto& u : none.unstowed)
        EXPECT_EQ(u.reason, Unstowable::noContainerAllowed);
}

// Counts the planner's questions, answering them as the real calculation does.
class CountingEvaluator : public ContainerEvaluator {
public:
    Evaluation evaluate(const Container& settings, const std::vector<const Tramo*>& sections) override
    {
        ++questions;
        return inner.evaluate(settings, sections);
    }
    Verdict judge(const Container& settings, const std::vector<const Tramo*>& sections, size_t firstNew) override
    {
        ++questions;
        return inner.judge(settings, sections, firstNew);
    }
    long long questions = 0;
    ScratchEvaluator inner;
};

TEST(LoadPlanner, ListFarBeyondTheRoomEndsWhenTheTimeIsOverOrCancelIsAsked)
{
    // Two reels of 100 t and 400 sections of 2 t: three in four have no room. With
    // the time over from the start, or Cancel pressed at once, making room for each
    // left-out section by trying every stowed one grew with the square of the list
    // (minutes for a few thousand sections, with nobody able to stop it); the plan
    // must still end, sound, with every section stowed or listed, after work in
    // proportion to the list.
    struct Case {
        const char* name;
        double seconds;
        bool cancel;
    };
    for (const Case& c : {Case{"time over", 0, false}, Case{"cancel asked", 1000, true}}) {
        SCOPED_TRACE(c.name);
        PlanFixture f;
        f.reel(100);
        f.reel(100);
        for (int i = 0; i < 400; ++i)
            f.section(2);
        CountingEvaluator counting;
        int asked = 0;
        PlanOptions options{.seed = 7, .seconds = c.seconds, .iterations = 16, .progress = {}};
        if (c.cancel)
            options.progress = [&asked](double) { return ++asked, false; };
        const Plan p = planLoad(f.containers, f.sections, counting, options);
        f.expectSound(p);
        size_t stowed = 0;
        for (const auto& list : p.stowed)
            stowed += list.size();
        EXPECT_GT(stowed, 0u);
        EXPECT_EQ(stowed + p.unstowed.size(), f.sections.size());
        for (const auto& u : p.unstowed)
            EXPECT_EQ(u.reason, Unstowable::noRoom);
        EXPECT_LT(counting.questions, 10 * static_cast<long long>(f.sections.size() * f.containers.size()));
        EXPECT_EQ(p.cancelled, c.cancel);
        EXPECT_EQ(p.cut, c.cancel ? PlanCut::cancel : PlanCut::time);
        EXPECT_EQ(asked, c.cancel ? 1 : 0);
    }
}

// A stiff section laid last lies at the bottom of any container, where only
// the wide hub keeps it above its bend radius; the greedy construction has
// filled that reel with another stiff section, which could lie on the narrow
// hub only on top of the flexible sections that fill it. One construction and
// its repairs stow all four: that stiff section moves over one flexible
// section, and the other flexible one opens the third reel.
TEST(LoadPlanner, LeftOutStiffSectionGetsRoomThroughAChainOfMoves)
{
    PlanFixture f;
    Estrutura* flexible = f.structure(0, 100);
    Estrutura* stiff = f.structure(1200, 100);  // above the narrow hub's radius, below the wide one's
    f.reel(55, 2000);
    const int wide = static_cast<int>(f.containers.size());
    f.reel(30, 3000);
    f.reel(55, 2000);
    f.section(250, -1, 2, flexible);  // 25 t each
    f.section(250, -1, 2, flexible);
    const int onTop = f.section(200, -1, 1, stiff);      // laid first: stowed last
    const int atBottom = f.section(150, -1, 3, stiff);  // laid last: stowed first
    const Plan p = f.plan(1);
    EXPECT_TRUE(p.unstowed.empty());
    EXPECT_EQ(p.containerOf[atBottom], wide);
    EXPECT_NE(p.containerOf[onTop], wide);
    EXPECT_EQ(p.containersUsed, 3);
    f.expectSound(p);
}

TEST(LoadPlanner, KeptSectionsStayAndCountAgainstTheirContainer)
{
    PlanFixture f;
    f.reel(100);
    f.reel(100);
    Tramo kept;
    kept.est = f.structure();
    kept.comp = 80;  // 80 t already on the first reel
    f.containers[0].kept = {&kept};
    f.section(30);
    const Plan p = f.plan();
    EXPECT_EQ(p.containerOf[0], 1);
    EXPECT_EQ(p.containersUsed, 2);
    f.expectSound(p);
}

// Every assignment of up to 8 sections to up to 4 containers (or to none): the
// most sections stowed, then the fewest containers.
std::pair<int, int> exhaustive(PlanFixture& f)
{
    const int n = static_cast<int>(f.sections.size());
    const int m = static_cast<int>(f.containers.size());
    std::vector<std::vector<int>> ok(static_cast<size_t>(m), std::vector<int>(1u << n, -1));
    auto holdsMask = [&](int c, unsigned mask) {
        int& v = ok[static_cast<size_t>(c)][mask];
        if (v < 0) {
            std::vector<int> members;
            for (int s = 0; s < n; ++s)
                if (mask & (1u << s))
                    members.push_back(s);
            v = f.containers[static_cast<size_t>(c)].refusal == ContainerRefusal::none &&
                holdsSet(f.containers[static_cast<size_t>(c)], f.sections, members, f.evaluator);
        }
        return v == 1;
    };
    std::pair<int, int> best{-1, 0};  // (stowed, -used)
    std::vector<unsigned> masks(static_cast<size_t>(m), 0);
    std::function<void(int, int)> walk = [&](int s, int stowed) {
        if (s == n) {
            int used = 0;
            for (int c = 0; c < m; ++c)
                if (masks[static_cast<size_t>(c)]) {
                    if (!holdsMask(c, masks[static_cast<size_t>(c)]))
                        return;
                    ++used;
                }
            best = std::max(best, std::pair{stowed, -used});
            return;
        }
        walk(s + 1, stowed);
        for (int c = 0; c < m; ++c) {
            masks[static_cast<size_t>(c)] |= 1u << s;
            // No pruning: a section bent on its own may lie well over others.
            walk(s + 1, stowed + 1);
            masks[static_cast<size_t>(c)] &= ~(1u << s);
        }
    };
    walk(0, 0);
    return {best.first, -best.second};
}

TEST(LoadPlanner, SmallListsUseAsFewContainersAsAnExhaustiveSearch)
{
    std::mt19937 rng(2024);
    double boundRatio = 0;
    int wholeLists = 0;
    // Sixty lists with a laying order, then thirty without, where the order
    // within each container is the planner's to choose.
    for (int round = 0; round < 90; ++round) {
        SCOPED_TRACE(round);
        const bool ordered = round < 60;
        if (round == 60)
            rng.seed(37);
        PlanFixture f;
        const int m = 2 + static_cast<int>(rng() % 3);
        const int n = 4 + static_cast<int>(rng() % 5);
        for (int c = 0; c < m; ++c)
            f.reel(40 + static_cast<double>(rng() % 80), rng() % 2 ? 2000 : 3000);
        f.structure(1200);
        f.structure(0, 1500);
        for (int s = 0; s < n; ++s)
            f.section(5 + static_cast<double>(rng() % 45), static_cast<int>(rng() % 3),
                      ordered ? static_cast<int>(rng() % 4) : 0, &f.structures[rng() % 2]);
        const auto [stowed, used] = exhaustive(f);
        const Plan p = f.plan(64);  // the default number of iterations
        EXPECT_EQ(n - static_cast<int>(p.unstowed.size()), stowed);
        EXPECT_EQ(p.containersUsed, used);
        // The proven bound never promises less than the best plan achieves.
        if (stowed == n) {
            std::vector<int> all(static_cast<size_t>(n));
            std::iota(all.begin(), all.end(), 0);
            const int bound = containersLowerBound(f.containers, f.sections, all);
            EXPECT_LE(bound, used);
            EXPECT_GE(bound, 1);
            boundRatio += static_cast<double>(used) / bound;
            ++wholeLists;
        }
        f.expectSound(p);
    }
    // The bound is no empty promise either: near the optimum on these lists.
    ASSERT_GT(wholeLists, 20);
    EXPECT_LT(boundRatio / wholeLists, 1.5);
}

// The planner's judgement winds from where a list parts from the last one
// judged on the container and stops once the answer is known: along a walk of
// lists that add, drop and swap sections (stiff ones bent on the hub, long ones
// over the height, one of an impossible diameter), on each kind of container,
// with a kept section and with its geometry changed half way, it answers as a
// full calculation of each list would.
TEST(ScratchEvaluator, JudgementEqualsAFullCalculation)
{
    std::deque<Estrutura> structures;
    auto structure = [&](double diam, double mbr) {
        Estrutura e;
        e.cod = "J" + std::to_string(structures.size());
        e.diamExt = diam;
        e.diamInt = diam / 2;
        e.mbr = mbr;
        e.pVazia = 50;
        e.pCheia = 80;
        structures.push_back(e);
        return &structures.back();
    };
    const std::vector<Estrutura*> kinds{structure(200, 0), structure(300, 2600), structure(150, 1000),
                                        structure(400, 3500), structure(-50, 0)};
    std::deque<Tramo> pool;
    std::mt19937 rng(99);
    for (int i = 0; i < 40; ++i) {
        Tramo t;
        t.est = kinds[rng() % kinds.size()];
        t.comp = 20 + static_cast<double>(rng() % (i % 7 == 0 ? 4000 : 250));
        t.fLaps = static_cast<int32_t>(rng() % 3);
        t.tLaps = static_cast<int32_t>(rng() % 2);
        pool.push_back(t);
    }
    Tramo kept;
    kept.est = kinds[0];
    kept.comp = 150;

    auto reel = std::make_shared<Carretel>();
    reel->diamExt = 9000;
    reel->diamInt = 4400;
    reel->largura = 3000;
    auto basket = std::make_shared<Cesta>();
    auto carousel = std::make_shared<Carrossel>();
    for (Container* c : {static_cast<Container*>(basket.get()), static_cast<Container*>(carousel.get())}) {
        c->diamExt = 12000;
        c->diamInt = 6000;
        c->largura = 2500;
    }
    for (Container* c : {static_cast<Container*>(reel.get()), static_cast<Container*>(basket.get()),
                         static_cast<Container*>(carousel.get())}) {
        c->cap = 400000;
        c->fSegVol = 1.05;
        c->fSegPeso = 1.05;
        for (const bool withKept : {false, true}) {
            SCOPED_TRACE(testing::Message() << "kind " << c->tipo << (withKept ? ", kept section" : ""));
            ScratchEvaluator judging, full;
            std::vector<const Tramo*> list;
            if (withKept)
                list.push_back(&kept);
            const size_t firstNew = list.size();
            int holding = 0, refused = 0;
            for (int step = 0; step < 400; ++step) {
                if (step == 200)
                    c->diamExt *= 0.9;  // the same container, other inputs: nothing wound before counts
                const size_t n = list.size() - firstNew;
                const unsigned move = rng() % 4;
                const Tramo* pick = &pool[rng() % pool.size()];
                if (move == 0 || n == 0) {
                    list.push_back(pick);
                }
                else if (move == 1) {
                    list.insert(list.begin() + static_cast<long>(firstNew + rng() % n), pick);
                } else if (move == 2 && n > 1) {
                    list.erase(list.begin() + static_cast<long>(firstNew + rng() % n));
                } else {
                    list[firstNew + rng() % n] = pick;
                }
                if (list.size() - firstNew > 8)
                    list.resize(firstNew + 3);

                const Evaluation e = full.evaluate(*c, list);
                bool expected = e.withinLimits();
                for (size_t i = firstNew; i < e.mbrExcedido.size(); ++i)
                    expected = expected && !e.mbrExcedido[i];
                const Verdict v = judging.judge(*c, list, firstNew);
                ASSERT_EQ(v.holds, expected) << "step " << step;
                if (expected) {
                    EXPECT_EQ(v.fullest, e.fullest()) << "step " << step;
                }
                ++(expected ? holding : refused);
            }
            // The walk met both answers often enough to mean something.
            EXPECT_GT(holding, 25);
            EXPECT_GT(refused, 25);
        }
    }
}

// The planner keeps the better of its own search and first-fit-decreasing, on
// lists where a single greedy construction often does worse; and one section
// that no container takes leaves the others as they were.
TEST(LoadPlanner, NeverWorseThanFirstFitDecreasing)
{
    std::mt19937 rng(37);
    int ffdBetterThanGreedy = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        PlanFixture f;
        const int m = 4 + static_cast<int>(rng() % 4);
        for (int c = 0; c < m; ++c)
            f.reel(30 + static_cast<double>(rng() % 90), rng() % 2 ? 2000 : 3000);
        f.structure(1200, 400);
        f.structure(0, 900);
        const int n = 8 + static_cast<int>(rng() % 10);
        for (int s = 0; s < n; ++s)
            f.section(5 + static_cast<double>(rng() % 60), static_cast<int>(rng() % 3), 0,
                      &f.structures[rng() % 2]);
        const Plan ffd = firstFitDecreasing(f.containers, f.sections, f.evaluator);
        for (const int iterations : {1, 64}) {
            const Plan p = f.plan(iterations);
            f.expectSound(p);
            EXPECT_LE(p.unstowed.size(), ffd.unstowed.size()) << iterations;
            if (p.unstowed.size() == ffd.unstowed.size()) {
                EXPECT_LE(p.containersUsed, ffd.containersUsed) << iterations;
            }
            if (iterations == 1 && p.firstFitKept)
                ++ffdBetterThanGreedy;
        }
        // The same list with one section far longer than any reel takes.
        const Plan before = f.plan();
        f.section(5000, 0, 0, &f.structures[1]);
        const Plan after = f.plan();
        EXPECT_EQ(after.unstowed.size(), before.unstowed.size() + 1);
        EXPECT_EQ(after.unstowed.back().reason, Unstowable::tooLong);
    }
    // The lists are hard enough for the yardstick to matter now and then.
    EXPECT_GT(ffdBetterThanGreedy, 0);
}

// The search is spent in counted calculations: bounds on the time that are
// never reached give the same plan, said to be whole; a bound that is reached
// says so.
TEST(LoadPlanner, TheTimeBoundOnlyCutsAndSaysSo)
{
    auto make = [](PlanFixture& f) {
        std::mt19937 rng(5);
        for (int c = 0; c < 5; ++c)
            f.reel(40 + 10 * c);
        for (int s = 0; s < 30; ++s)
            f.section(3 + static_cast<double>(rng() % 25), s % 4);
    };
    PlanFixture a, b, c;
    make(a);
    make(b);
    make(c);
    const PlanOptions base{.seed = 3, .seconds = 120, .iterations = 64, .progress = {}};
    PlanOptions longer = base;
    longer.seconds = 3600;
    const Plan pa = planLoad(a.containers, a.sections, a.evaluator, base);
    const Plan pb = planLoad(b.containers, b.sections, b.evaluator, longer);
    EXPECT_EQ(pa.stowed, pb.stowed);
    EXPECT_EQ(pa.calculations, pb.calculations);
    EXPECT_EQ(pa.cut, PlanCut::none);
    EXPECT_EQ(pb.cut, PlanCut::none);
    PlanOptions none = base;
    none.seconds = 0;
    const Plan pc = planLoad(c.containers, c.sections, c.evaluator, none);
    EXPECT_EQ(pc.cut, PlanCut::time);
    c.expectSound(pc);
}

// Without a laying order the order within a container is the planner's: a
// stiff section bent on the hub lies well on top of the flexible ones.
TEST(LoadPlanner, WithoutLayingOrderThePlannerChoosesTheOrder)
{
    // Hub radius 1000 mm: a 200 mm pipe lies at 1300 mm on it, below the stiff
    // one's 1500, and well above it over three layers of the flexible ones.
    auto make = [](PlanFixture& f, int stiffSequence) {
        f.structure(1500, 100);
        f.structure(0, 100);
        f.reel(100, 2000);
        f.section(100, -1, stiffSequence, &f.structures[0]);  // first in the list
        for (int i = 0; i < 3; ++i)
            f.section(100, -1, stiffSequence > 0 ? 1 + i : 0, &f.structures[1]);
    };
    PlanFixture f;
    make(f, 0);
    const Plan p = f.plan();
    EXPECT_TRUE(p.unstowed.empty());
    ASSERT_EQ(p.stowed[0].size(), 4u);
    EXPECT_EQ(p.stowed[0].back(), 0);  // on top
    f.expectSound(p);

    // With a laying order that puts it at the bottom it stays out: the order is the list's.
    PlanFixture g;
    make(g, 4);  // laid last: stowed first
    const Plan q = g.plan();
    ASSERT_EQ(q.unstowed.size(), 1u);
    EXPECT_EQ(q.unstowed[0].section, 0);
    g.expectSound(q);
}

// Sections already stowed are laid in their order: a new section laid after a
// kept one never lies above it.
TEST(LoadPlanner, NewSectionsAreNeverBuriedAboveOnesLaidBefore)
{
    struct Case {
        const char* name;
        int kept;      // laying order of the kept section on reel 0
        int added;     // of the new section
        bool secondReel;
        int expected;  // its container, -1 left out
    };
    const Case cases[] = {
        {"laid after the kept one: to the other reel", 1, 61, true, 1},
        {"laid before the kept one: on top of it", 5, 3, true, 0},
        {"no laying order: anywhere", 5, 0, true, 0},
        {"kept one has none: anywhere", 0, 61, true, 0},
        {"no other reel: left out, saying why", 1, 61, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanFixture f;
        f.reel(100);
        if (c.secondReel)
            f.reel(100);
        Tramo kept;
        kept.est = f.structure();
        kept.comp = 10;
        kept.num = "K1";
        f.containers[0].kept = {&kept};
        f.containers[0].keptFirstLaid = c.kept;
        f.containers[0].keptFirstLaidName = "K1";
        f.section(10, -1, c.added);
        const Plan p = f.plan();
        EXPECT_EQ(p.containerOf[0], c.expected);
        f.expectSound(p);
        if (c.expected < 0) {
            ASSERT_EQ(p.unstowed.size(), 1u);
            EXPECT_EQ(p.unstowed[0].reason, Unstowable::layingOrder);
            ASSERT_EQ(p.unstowed[0].notes.size(), 1u);
            EXPECT_EQ(p.unstowed[0].notes[0].obstacle, Obstacle::order);
            EXPECT_EQ(p.unstowed[0].notes[0].keptSection, "K1");
            EXPECT_EQ(p.unstowed[0].notes[0].keptSequence, 1);
        }
    }
}

// Each left-out section says, container by container, what keeps it out and
// how much of it would fit.
TEST(LoadPlanner, ReasonsNameTheLimitHitPerContainer)
{
    PlanFixture f;
    Carretel& ruled = f.reel(100);
    ruled.setRule(formatReal(ruled.diamExt), "Only with the owner's consent");
    f.containers[0].refusal = containerRefusal(ruled);
    f.reel(50);
    f.reel(80);
    f.section(45);  // only reel 1 or 2 take each of these, and reel 2 only one of the two
    f.section(70);
    f.section(60);
    const Plan p = f.plan();
    f.expectSound(p);
    ASSERT_EQ(p.unstowed.size(), 1u);
    const UnstowedSection& u = p.unstowed[0];
    EXPECT_NE(u.section, 0);
    ASSERT_EQ(p.stowed[2].size(), 1u);
    const double onReel2 = f.sections[static_cast<size_t>(p.stowed[2][0])].tramo->comp;
    EXPECT_EQ(u.reason, Unstowable::noRoom);  // not "longer than any container takes"
    ASSERT_EQ(u.notes.size(), 3u);
    EXPECT_EQ(u.notes[0].obstacle, Obstacle::refused);
    EXPECT_EQ(u.notes[0].refusal, ContainerRefusal::ruleApplies);
    // Reel 1 takes 50 t: at a tonne a metre, 50 m even empty.
    EXPECT_EQ(u.notes[1].obstacle, Obstacle::limit);
    EXPECT_EQ(u.notes[1].limit, FillLimit::weight);
    EXPECT_NEAR(u.notes[1].room, 50, 0.2);
    // Reel 2 has what is left of its 80 t beside the section stowed there.
    EXPECT_EQ(u.notes[2].obstacle, Obstacle::full);
    EXPECT_EQ(u.notes[2].limit, FillLimit::weight);
    EXPECT_NEAR(u.notes[2].room, 80 - onReel2, 0.2);
}

TEST(LoadPlanner, SameSeedSamePlan)
{
    auto make = [](PlanFixture& f) {
        for (int c = 0; c < 4; ++c)
            f.reel(60 + 10 * c);
        for (int s = 0; s < 10; ++s)
            f.section(10 + 37 * s % 30, s % 3);
    };
    PlanFixture a, b;
    make(a);
    make(b);
    EXPECT_EQ(a.plan().stowed, b.plan().stowed);
}

} // namespace

// Which containers the planner may fill: one whose values break a validity rule is
// left alone like one whose diameter rule is in force.
TEST(ContainerRules, RefusedContainers)
{
    struct Case {
        const char* what;
        std::function<void(Carretel&)> change;
        ContainerRefusal expected;
    };
    const Case cases[] = {
        {"plausible reel", [](Carretel&) {}, ContainerRefusal::none},
        {"no outer diameter", [](Carretel& r) { r.diamExt = 0; }, ContainerRefusal::invalid},
        {"hub wider than the flange", [](Carretel& r) { r.diamInt = 6000; }, ContainerRefusal::invalid},
        {"volume factor of 2", [](Carretel& r) { r.fSegVol = 2; }, ContainerRefusal::invalid},
        {"rule in force", [](Carretel& r) {
             r.rule.rule_set = true;
             r.rule.rule_tag = formatReal(r.diamExt);
         }, ContainerRefusal::ruleApplies},
    };
    for (const Case& c : cases) {
        PlanFixture f;
        Carretel& reel = f.reel(100);
        c.change(reel);
        EXPECT_EQ(containerRefusal(reel), c.expected) << c.what;
    }
}

// A bound on the list moment is a constraint of the search: the sections go
// to the other side where they fit, and only what no move mends is left out,
// with that reason; without a bound the plan does not change.
TEST(LoadPlanner, KeepsTheListMomentWithinItsBound)
{
    struct Case {
        const char* name;
        std::vector<double> across;  // the reels' positions, m
        double bound;                // kg·m
        size_t unstowed;
    };
    const Case cases[] = {
        {"moves mend it: two sections a side", {10, -10}, 0, 0},
        {"within 100 t·m", {10, -10}, 100e3, 0},
        // 90 t at 10 m, 35 t may stay: the 30 t and the 25 t go.
        {"one reel to starboard: two sections left out", {10}, 350e3, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PlanFixture f;
        for (double x : k.across)
            f.reel(100).x = x;
        for (int i = 0; i < 4; ++i)
            f.section(i == 0 ? 30 : 10 + 5 * i);  // 30, 15, 20, 25 t
        const Plan free = f.plan();
        const Plan p =
            planLoad(f.containers, f.sections, f.evaluator,
                     {.seed = 7, .seconds = 60, .iterations = 16, .maxListMoment = k.bound, .progress = {}});
        EXPECT_LE(std::fabs(p.balance.listMoment), k.bound + 1e-6);
        EXPECT_EQ(p.listMomentExcess, 0);
        ASSERT_EQ(p.unstowed.size(), k.unstowed);
        for (const UnstowedSection& u : p.unstowed)
            EXPECT_EQ(u.reason, Unstowable::listMoment);
        // Without the bound the first reel takes everything it can.
        EXPECT_TRUE(free.unstowed.empty());
        EXPECT_GT(std::fabs(free.balance.listMoment), k.bound);
        f.expectSound(p);
    }
}

// A pinned section goes to its container or nowhere, and says so; the bound
// knows the pin too.
TEST(LoadPlanner, APinnedSectionGoesToItsContainerOrNowhere)
{
    PlanFixture f;
    f.reel(100);
    f.reel(100);
    f.section(30);
    f.section(30);
    f.sections[1].pinned = 1;
    Plan p = f.plan();
    EXPECT_TRUE(p.unstowed.empty());
    EXPECT_EQ(p.containerOf[1], 1);
    EXPECT_EQ(p.containersUsed, 1 + (p.containerOf[0] != 1));
    // Both pinned where together they are over the weight: one is left out.
    f.sections[0].pinned = 1;
    f.section(50);
    f.sections[2].pinned = 1;
    p = f.plan();
    ASSERT_EQ(p.unstowed.size(), 1u);
    std::vector<int> stowed;
    for (int s = 0; s < 3; ++s)
        if (p.containerOf[static_cast<size_t>(s)] >= 0) {
            EXPECT_EQ(p.containerOf[static_cast<size_t>(s)], 1);
            stowed.push_back(s);
        }
    EXPECT_EQ(containersLowerBound(f.containers, f.sections, stowed), 1);
    // Pinned to a container its rules keep the planner from: nowhere, with that reason.
    f.containers[1].refusal = ContainerRefusal::ruleApplies;
    p = f.plan();
    ASSERT_EQ(p.unstowed.size(), 3u);
    for (const UnstowedSection& u : p.unstowed)
        EXPECT_EQ(u.reason, Unstowable::pinnedContainer);
    f.expectSound(p);
}

// A preference is kept where it costs no container: a section moves onto the
// reel it prefers when that reel is in use or its own empties, or changes
// places with one there; where keeping it would open a reel, it is missed.
TEST(LoadPlanner, PreferencesKeptOnlyWhereTheyCostNoContainer)
{
    struct Case {
        const char* name;
        std::vector<double> reels;            // capacities, t
        std::vector<double> sections;         // t each
        std::vector<std::vector<int>> prefer; // per section
        std::vector<int> where;               // per section, -1: anywhere
        int missed;
        std::vector<int> pins = {};           // per section, -1: none
    };
    const std::vector<Case> cases{
        {"alone: onto the reel it prefers", {100, 100}, {30}, {{1}}, {1}, 0},
        {"beside a pinned one: one reel, the preference missed", {100, 100}, {30, 30}, {{1}, {}}, {0, 0}, 1, {-1, 0}},
        {"apart anyway: each exchanged onto its own", {50, 50}, {30, 30}, {{1}, {0}}, {1, 0}, 0},
        {"a group: any reel of it", {50, 50, 50}, {30, 30}, {{1, 2}, {1, 2}}, {-1, -1}, 0},
        {"the preferred reel is full: missed", {50, 50}, {30, 30}, {{1}, {1}}, {-1, -1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanFixture f;
        for (double cap : c.reels)
            f.reel(cap);
        for (double t : c.sections)
            f.section(t);
        for (size_t s = 0; s < c.pins.size(); ++s)
            f.sections[s].pinned = c.pins[s];
        const Plan without = f.plan();
        for (size_t s = 0; s < c.prefer.size(); ++s)
            f.sections[s].preferred = c.prefer[s];
        const Plan with = f.plan();
        EXPECT_EQ(with.containersUsed, without.containersUsed);
        EXPECT_EQ(with.unstowed.size(), without.unstowed.size());
        EXPECT_EQ(with.preferencesMissed, c.missed);
        for (size_t s = 0; s < c.where.size(); ++s) {
            if (c.where[s] >= 0) {
                EXPECT_EQ(with.containerOf[s], c.where[s]) << "section " << s;
            } else if (!c.prefer[s].empty() && c.missed == 0) {
                EXPECT_NE(std::find(c.prefer[s].begin(), c.prefer[s].end(), with.containerOf[s]), c.prefer[s].end());
            }
        }
        f.expectSound(with);
    }
}

// Preferences never cost a container nor a section, on lists of every kind:
// the plan with them uses as many containers as the same list without.
TEST(LoadPlanner, PreferencesNeverCostAContainer)
{
    std::mt19937 rng(41);
    int kept = 0, asked = 0;
    for (int list = 0; list < 24; ++list) {
        SCOPED_TRACE(list);
        PlanFixture f;
        const int reels = 2 + static_cast<int>(rng() % 3);
        for (int r = 0; r < reels; ++r)
            f.reel(40 + static_cast<double>(rng() % 5) * 10);
        const int sections = 3 + static_cast<int>(rng() % 5);
        for (int s = 0; s < sections; ++s)
            f.section(5 + static_cast<double>(rng() % 30), static_cast<int>(rng() % 3) - 1);
        const Plan without = f.plan();
        for (PlanSection& s : f.sections)
            if (rng() % 2)
                s.preferred = {static_cast<int>(rng() % static_cast<unsigned>(reels))};
        const Plan with = f.plan();
        EXPECT_EQ(with.containersUsed, without.containersUsed);
        EXPECT_EQ(with.unstowed.size(), without.unstowed.size());
        f.expectSound(with);
        for (size_t s = 0; s < f.sections.size(); ++s)
            if (!f.sections[s].preferred.empty() && with.containerOf[s] >= 0) {
                ++asked;
                kept += with.containerOf[s] == f.sections[s].preferred.front() ? 1 : 0;
            }
        // The same input, the same plan.
        EXPECT_EQ(f.plan().containerOf, with.containerOf);
    }
    // Not a promise per section, but a plan that kept none would be ignoring them.
    EXPECT_GT(kept, asked / 3) << kept << " of " << asked;
}
