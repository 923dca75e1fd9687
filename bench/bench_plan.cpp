// Planning the load against first-fit-decreasing on the same judgement of a
// container and against the proven lower bound, over generated vessels (10 to
// 40 containers) and packing lists (20 to 300 sections): containers used and
// their ratios, fullest bar, sections left out and time, side by side. Then the planning time of 150 sections on 20 containers
// against one calculation of the finished shipment.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <numeric>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/calc/ShipmentFigures.h"
#include "core/containers/Carretel.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "core/plan/LoadPlanner.h"
#include "core/plan/PlanBound.h"
#include "core/plan/ScratchEvaluator.h"
#include "core/plan/ShipmentPlanning.h"
#include "core/records/Estrutura.h"
#include "core/records/Tramo.h"
#include "core/shipment/Carregamento.h"

namespace {

using namespace spoolmar::plan;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }
double processorSeconds(std::clock_t from) { return static_cast<double>(std::clock() - from) / CLOCKS_PER_SEC; }

// A vessel of m containers: reels, baskets and carousels of several sizes.
Navio vessel(int m, std::mt19937& rng)
{
    Navio ship;
    ship.nome = "Bench";
    for (int i = 0; i < m; ++i) {
        std::shared_ptr<Container> c;
        const int kind = i % 4 == 3 ? (i % 8 == 3 ? kCarousel : kBasket) : kReel;
        const double scale = 0.8 + 0.4 * std::uniform_real_distribution<double>(0, 1)(rng);
        if (kind == kReel) {
            c = std::make_shared<Carretel>();
            c->diamExt = 9000 * scale;
            c->diamInt = 4000;
            c->largura = 4500 * scale;
            c->cap = 300000 * scale;
        } else {
            c = kind == kBasket ? std::shared_ptr<Container>(std::make_shared<Cesta>())
                                : std::shared_ptr<Container>(std::make_shared<Carrossel>());
            c->diamExt = 14000 * scale;
            c->diamInt = 6000;
            c->largura = 4000 * scale;
            c->cap = 800000 * scale;
        }
        c->nome = "C" + std::to_string(i);
        c->fSegPeso = 1.05;
        c->fSegVol = 1.05;
        ship.addContainer(c);
    }
    return ship;
}

// A shipment of the vessel with n sections waiting for a plan, about `load`
// of the vessel's weight capacity in all.
struct Instance {
    std::unique_ptr<Carregamento> shipment;
    std::unique_ptr<ShipmentPlanning> planning;
    double weight = 0;
};

Instance instance(int m, int n, double load, unsigned seed)
{
    std::mt19937 rng(seed);
    Instance in;
    in.shipment = std::make_unique<Carregamento>(vessel(m, rng));
    Carregamento& s = *in.shipment;
    for (int w = 0; w < 6; ++w)
        s.pocos[static_cast<size_t>(w)].nome = "W" + std::to_string(w);
    s.tipos[0].nome = "Flowline";
    const double kinds[][4] = {{178, 40, 48, 1250}, {245, 65, 83, 1800}, {290, 100, 118, 2200},
                               {320, 105, 137, 2400}, {145, 28, 28, 1800}, {370, 150, 182, 2900}};
    std::vector<Estrutura*> structures;
    for (const auto& k : kinds) {
        Estrutura e;
        e.cod = "E" + std::to_string(structures.size());
        e.diamExt = k[0];
        e.diamInt = k[0] * 0.6;
        e.pVazia = k[1];
        e.pCheia = k[2];
        e.mbr = k[3];
        structures.push_back(s.addEstrutura(e));
    }
    double capacity = 0;
    for (const auto& c : s.navio.containers)
        capacity += c->cap / c->fSegPeso;
    // Lengths drawn first, then scaled to the load asked for.
    std::vector<std::unique_ptr<Tramo>> sections;
    std::vector<int> sequences;
    double total = 0;
    for (int i = 0; i < n; ++i) {
        auto t = std::make_unique<Tramo>();
        t->est = structures[rng() % structures.size()];
        t->comp = 200 + static_cast<double>(rng() % 1800);
        t->cheia = rng() % 4 == 0;
        t->poco = &s.pocos[static_cast<size_t>(i * 6 / n)];
        t->tipo = &s.tipos[0];
        t->num = "S" + std::to_string(i);
        total += t->peso();
        sections.push_back(std::move(t));
        sequences.push_back(i + 1);
    }
    const double factor = load * capacity / total;
    in.weight = 0;
    for (auto& t : sections) {
        t->comp = std::max(10.0, std::round(t->comp * factor));
        in.weight += t->peso();
    }
    in.planning = std::make_unique<ShipmentPlanning>(s, std::move(sections), sequences, false);
    return in;
}

// Fewest containers the total weight needs, taking the largest capacities first.
int weightBound(const Carregamento& s, double weight)
{
    std::vector<double> caps;
    for (const auto& c : s.navio.containers)
        caps.push_back(c->cap / c->fSegPeso);
    std::sort(caps.rbegin(), caps.rend());
    double sum = 0;
    for (size_t i = 0; i < caps.size(); ++i) {
        sum += caps[i];
        if (sum >= weight)
            return static_cast<int>(i) + 1;
    }
    return static_cast<int>(caps.size());
}

// The fewest containers any plan stowing every section can use, found by
// trying every set of `from` to `to` containers and every assignment to it,
// each container stowing its sections in laying order (the bench's lists give
// every section one, so that order is the only one). A winding only grows, so
// an assignment whose container is over the weight or height bar, or bends a
// section where it starts, already is not extended; the whole verdict is
// asked of each complete one. Returns `to` + 1 when no set up to `to` holds
// them, -1 when the search ran out of its nodes first.
int fewestContainers(const Instance& in, int from, int to, long long nodeLimit)
{
    const auto& containers = in.planning->containers();
    const auto& sections = in.planning->sections();
    std::vector<int> all(sections.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    const std::vector<int> order = stowingOrder(sections, all);
    ScratchEvaluator evaluator;
    long long nodes = 0;
    std::vector<int> chosen;
    std::vector<std::vector<const Tramo*>> lists;
    auto open = [&](size_t k) {
        const Evaluation e = evaluator.evaluate(*containers[static_cast<size_t>(chosen[k])].container, lists[k]);
        return !spoolmar::overLimit(e.weight) && !spoolmar::overLimit(e.height) &&
               std::none_of(e.mbrExcedido.begin(), e.mbrExcedido.end(), [](bool b) { return b; });
    };
    std::function<bool(size_t)> assign = [&](size_t i) {
        if (++nodes > nodeLimit)
            return false;
        if (i == order.size()) {
            for (size_t k = 0; k < chosen.size(); ++k)
                if (!evaluator.judge(*containers[static_cast<size_t>(chosen[k])].container, lists[k], 0).holds)
                    return false;
            return true;
        }
        for (size_t k = 0; k < chosen.size(); ++k) {
            lists[k].push_back(sections[static_cast<size_t>(order[i])].tramo);
            if (open(k) && assign(i + 1))
                return true;
            lists[k].pop_back();
        }
        return false;
    };
    const int m = static_cast<int>(containers.size());
    for (int k = std::max(1, from); k <= to && k <= m; ++k) {
        // Every set of k containers, in ship order.
        std::vector<int> pick(static_cast<size_t>(k));
        std::iota(pick.begin(), pick.end(), 0);
        while (true) {
            chosen = pick;
            lists.assign(static_cast<size_t>(k), {});
            if (assign(0))
                return k;
            if (nodes > nodeLimit)
                return -1;
            int j = k - 1;
            while (j >= 0 && pick[static_cast<size_t>(j)] == m - k + j)
                --j;
            if (j < 0)
                break;
            ++pick[static_cast<size_t>(j)];
            for (int l = j + 1; l < k; ++l)
                pick[static_cast<size_t>(l)] = pick[static_cast<size_t>(l - 1)] + 1;
        }
    }
    return to + 1;
}

// Lists up to this many sections get the exhaustive search, within this many
// assignments tried: a few seconds at most.
constexpr size_t kExhaustiveSections = 20;
constexpr long long kExhaustiveNodes = 5'000'000;

// Each container the plan uses: its kind, sections and bars, to see which
// limit fills it.
void printContainers(const Instance& in, const Plan& plan, ContainerEvaluator& evaluator)
{
    const auto& containers = in.planning->containers();
    const auto& sections = in.planning->sections();
    for (size_t c = 0; c < plan.stowed.size(); ++c) {
        if (plan.stowed[c].empty())
            continue;
        std::vector<const Tramo*> list;
        double mbr = 0;
        for (int s : plan.stowed[c]) {
            list.push_back(sections[static_cast<size_t>(s)].tramo);
            mbr = std::max(mbr, list.back()->est->mbr);
        }
        const Container& k = *containers[c].container;
        const Evaluation e = evaluator.evaluate(k, list);
        std::printf("    %-4s %s %2zu sections, weight %5.1f %%, volume %5.1f %%, height %5.1f %%, largest MBR %.0f\n",
                    k.nome.c_str(), k.tipo == kReel ? "reel    " : k.tipo == kBasket ? "basket  " : "carousel",
                    list.size(), e.weight, e.volume, e.height, mbr);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // --ratio: only the planning-time ratio.
    const bool ratioOnly = argc > 1 && std::string(argv[1]) == "--ratio";
    // --detail: each list's containers used, with their bars.
    const bool detail = argc > 1 && std::string(argv[1]) == "--detail";
    struct Size {
        int m, n;
        double load;
    };
    const Size sizes[] = {{10, 20, 0.35}, {10, 60, 0.4}, {15, 100, 0.4}, {20, 150, 0.4},
                          {30, 200, 0.4}, {40, 300, 0.35}};
    std::printf("%-4s %-4s %-5s | %-5s %-5s | %-9s %-9s | %-6s %-6s | %-9s %-9s | %-7s %-7s | %-8s %-8s %-8s %-7s\n", "cont",
                "sec", "seed", "wght", "bound", "ffd used", "plan used", "p/ffd", "p/bnd", "ffd full", "plan full",
                "ffd out", "plan out", "ffd s", "plan s", "bound s", "optimum");
    int rows = 0, worse = 0, roomRows = 0, wholeRows = 0, exactRows = 0;
    double planOptimum = 0, boundOptimum = 0;
    double boundRatio = 0, ffdBoundRatio = 0;
    double savedShare = 0;
    for (const Size& size : sizes)
        for (unsigned seed = 1; seed <= 2 && !ratioOnly; ++seed) {
            Instance in = instance(size.m, size.n, size.load, seed * 7919 + static_cast<unsigned>(size.n));
            const int bound = weightBound(*in.shipment, in.weight);
            ScratchEvaluator ffdEval;
            auto t0 = Clock::now();
            const Plan ffd = firstFitDecreasing(in.planning->containers(), in.planning->sections(), ffdEval);
            const double ffdTime = seconds(t0);
            ScratchEvaluator planEval;
            t0 = Clock::now();
            const Plan plan = in.planning->run(planEval, {.seed = 1, .seconds = 60, .iterations = 64, .progress = {}});
            const double planTime = seconds(t0);
            // The bound alone, as the plan computed it.
            std::vector<int> stowed;
            for (size_t s = 0; s < plan.containerOf.size(); ++s)
                if (plan.containerOf[s] >= 0)
                    stowed.push_back(static_cast<int>(s));
            t0 = Clock::now();
            containersLowerBound(in.planning->containers(), in.planning->sections(), stowed);
            const double boundTime = seconds(t0);
            // Small lists: the fewest containers of any plan, by trying them
            // all (the bound is at most that; the plan at least).
            std::string optimum = "-";
            if (plan.unstowed.empty() && in.planning->sections().size() <= kExhaustiveSections) {
                const int fewest = fewestContainers(in, plan.lowerBound, plan.containersUsed - 1, kExhaustiveNodes);
                if (fewest > 0) {
                    optimum = std::to_string(fewest);
                    ++exactRows;
                    planOptimum += static_cast<double>(plan.containersUsed) / fewest;
                    boundOptimum += static_cast<double>(plan.lowerBound) / fewest;
                }
            }
            std::printf("%-4d %-4d %-5u | %-5d %-5d | %-9d %-9d | %-6.3f %-6.3f | %-9.1f %-9.1f | %-7zu %-8zu | "
                        "%-8.2f %-8.2f %-8.2f %-7s\n",
                        size.m, size.n, seed, bound, plan.lowerBound, ffd.containersUsed, plan.containersUsed,
                        static_cast<double>(plan.containersUsed) / std::max(1, ffd.containersUsed),
                        static_cast<double>(plan.containersUsed) / std::max(1, plan.lowerBound), ffd.fullest,
                        plan.fullest, ffd.unstowed.size(), plan.unstowed.size(), ffdTime, planTime, boundTime,
                        optimum.c_str());
            if (ffd.unstowed.empty() && plan.unstowed.empty()) {
                ++wholeRows;
                boundRatio += static_cast<double>(plan.containersUsed) / std::max(1, plan.lowerBound);
                ffdBoundRatio += static_cast<double>(ffd.containersUsed) / std::max(1, plan.lowerBound);
            }
            if (detail)
                printContainers(in, plan, planEval);
            std::fflush(stdout);
            ++rows;
            if (plan.unstowed.size() > ffd.unstowed.size() ||
                (plan.unstowed.size() == ffd.unstowed.size() && plan.containersUsed > ffd.containersUsed))
                ++worse;
            // Containers compare only where both stowed everything.
            if (bound < ffd.containersUsed && ffd.unstowed.empty() && plan.unstowed.empty()) {
                ++roomRows;
                savedShare += 1.0 - static_cast<double>(plan.containersUsed) / ffd.containersUsed;
            }
        }
    std::printf("\nlists: %d; planner worse than first-fit-decreasing: %d; containers saved on the %d lists that "
                "both stow whole and where the weight bound leaves room: %.1f %% on average\n",
                rows, worse, roomRows, roomRows ? 100 * savedShare / roomRows : 0.0);
    std::printf("mean containers used / proven bound on the %d lists both stow whole: planner %.3f (target at most "
                "1.15), first-fit-decreasing %.3f\n",
                wholeRows, wholeRows ? boundRatio / wholeRows : 0.0, wholeRows ? ffdBoundRatio / wholeRows : 0.0);
    std::printf("on the %d lists small enough to try every plan: mean containers used / fewest possible %.3f, "
                "proven bound / fewest possible %.3f\n",
                exactRows, exactRows ? planOptimum / exactRows : 0.0, exactRows ? boundOptimum / exactRows : 0.0);

    // 150 sections on 20 containers: planning against one calculation of the
    // result, with the default budget and with one of 20 calculations a section.
    for (const long long budget : {0LL, 20LL * 150}) {
        Instance in = instance(20, 150, 0.4, 150);
        ScratchEvaluator ffdEval;
        const Plan ffd = firstFitDecreasing(in.planning->containers(), in.planning->sections(), ffdEval);
        // The plan is the same each time: the quickest of five runs is the
        // planning's own time, as the quickest batch is the calculation's.
        // Processor time, not the wall's: on a machine busy with other work a
        // run of tens of milliseconds is interrupted where a calculation of
        // tens of microseconds is not, and the wall's ratio says more about
        // the machine than about the planner (both are shown).
        long long calculations = 0;
        Plan plan;
        double planTime = HUGE_VAL, planWall = HUGE_VAL;
        for (int i = 0; i < 5; ++i) {
            ScratchEvaluator evaluator;
            const auto t0 = Clock::now();
            const std::clock_t c0 = std::clock();
            plan = in.planning->run(
                evaluator, {.seed = 1, .seconds = 60, .iterations = 64, .calculations = budget, .progress = {}});
            planTime = std::min(planTime, processorSeconds(c0));
            planWall = std::min(planWall, seconds(t0));
            calculations = evaluator.calculations();
        }
        in.planning->apply(plan);
        constexpr int kBatch = 50;
        double calcTime = HUGE_VAL, calcWall = HUGE_VAL;
        for (int i = 0; i < 15; ++i) {
            const auto t0 = Clock::now();
            const std::clock_t c0 = std::clock();
            for (int k = 0; k < kBatch; ++k) {
                const spoolmar::ShipmentFigures figures =
                    spoolmar::shipmentFigures(*in.shipment, spoolmar::FillDetail::figures);
                if (figures.containers.empty())
                    std::printf("no containers\n");
            }
            calcTime = std::min(calcTime, processorSeconds(c0) / kBatch);
            calcWall = std::min(calcWall, seconds(t0) / kBatch);
        }
        std::printf("\n150 sections on 20 containers, %s: %d containers, fullest %.1f %%, %zu left out "
                    "(first-fit-decreasing: %d containers, fullest %.1f %%, %zu left out); planning "
                    "%.3f s of processor time (%lld container calculations), one calculation of the finished "
                    "shipment %.6f s: ratio %.0f (target at most 2000; by the wall's clock %.0f)\n",
                    budget ? "20 calculations a section" : "default budget", plan.containersUsed, plan.fullest,
                    plan.unstowed.size(), ffd.containersUsed, ffd.fullest, ffd.unstowed.size(), planTime, calculations,
                    calcTime, planTime / calcTime, planWall / calcWall);
    }
    return 0;
}
