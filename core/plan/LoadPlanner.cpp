// The planner is a GRASP: each iteration builds a plan greedily with some
// randomness in its choices, then improves it with moves between containers
// (PlanMoves); the best plan of all iterations is kept. The working state and
// its remembered judgements are PlanState's.
#include "core/plan/LoadPlanner.h"

#include "core/plan/PlanBound.h"
#include "core/plan/PlanMoves.h"
#include "core/plan/PlanState.h"
#include "core/records/Estrutura.h"
#include "core/records/Tramo.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <random>
#include <tuple>

namespace spoolmar::plan {
namespace {

using Clock = PlanClock;

Clock::time_point deadlineAfter(double seconds)
{
    const double s = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 86400.0) : 86400.0;
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

} // namespace

std::vector<int> stowingOrder(const std::vector<PlanSection>& sections, std::vector<int> members)
{
    auto key = [&](int i) {
        const PlanSection& s = sections[static_cast<size_t>(i)];
        return std::tuple(s.sequence > 0 ? s.sequence : INT_MAX, -s.well, -i);
    };
    std::sort(members.begin(), members.end(), [&](int a, int b) { return key(a) > key(b); });
    return members;
}

std::vector<std::vector<int>> stowingOrders(const std::vector<PlanSection>& sections, const std::vector<int>& members)
{
    std::vector<std::vector<int>> orders;
    orders.push_back(stowingOrder(sections, members));
    const std::vector<int> first = orders.front();  // a copy: orders grows
    // The sections without a laying order stand first in stowing order.
    size_t free = 0;
    while (free < first.size() && sections[static_cast<size_t>(first[free])].sequence <= 0)
        ++free;
    if (free < 2)
        return orders;
    auto mbr = [&](int i) {
        const Tramo* t = sections[static_cast<size_t>(i)].tramo;
        return t && t->est ? t->est->mbr : 0.0;
    };
    auto diameter = [&](int i) {
        const Tramo* t = sections[static_cast<size_t>(i)].tramo;
        return t && t->est ? t->est->diamExt : 0.0;
    };
    auto add = [&](auto less) {
        std::vector<int> o = first;
        std::stable_sort(o.begin(), o.begin() + static_cast<std::ptrdiff_t>(free), less);
        if (std::find(orders.begin(), orders.end(), o) == orders.end())
            orders.push_back(std::move(o));
    };
    // The stiffest on top, where the winding's radius is largest.
    add([&](int a, int b) { return mbr(a) < mbr(b); });
    // The thickest at the bottom, the stiffest on top among equals.
    add([&](int a, int b) {
        if (diameter(a) != diameter(b))
            return diameter(a) > diameter(b);
        return mbr(a) < mbr(b);
    });
    return orders;
}

bool orderAllows(const PlanContainer& c, const PlanSection& s)
{
    return s.sequence <= 0 || c.keptFirstLaid <= 0 || s.sequence < c.keptFirstLaid;
}

bool holdsSet(const PlanContainer& c, const std::vector<PlanSection>& sections, const std::vector<int>& members,
              ContainerEvaluator& evaluator, std::vector<int>* order)
{
    for (const std::vector<int>& o : stowingOrders(sections, members))
        if (holds(c, sections, o, evaluator)) {
            if (order)
                *order = o;
            return true;
        }
    return false;
}

bool holds(const PlanContainer& c, const std::vector<PlanSection>& sections, const std::vector<int>& ordered,
           ContainerEvaluator& evaluator, double* fullest)
{
    if (!c.container)
        return false;
    std::vector<const Tramo*> list = c.kept;
    for (int s : ordered)
        list.push_back(sections[static_cast<size_t>(s)].tramo);
    const Verdict v = evaluator.judge(*c.container, list, c.kept.size());
    if (fullest)
        *fullest = v.fullest;
    return v.holds;
}

Plan planLoad(const std::vector<PlanContainer>& containers, const std::vector<PlanSection>& sections,
              ContainerEvaluator& evaluator, const PlanOptions& options)
{
    PlanState search(containers, sections, evaluator, deadlineAfter(options.seconds), &options.progress);
    search.limitListMoment(options.maxListMoment);
    PlanMoves moves(search);
    // A plan that stows everything it can is found within a few dozen
    // calculations a section; one that leaves sections out for want of room
    // gets a much larger budget before the search gives up on them.
    const long long n = static_cast<long long>(sections.size());
    const long long budget = options.calculations > 0 ? options.calculations : 24 * n + 500;
    const long long extended = options.calculations > 0 ? options.calculations : 400 * n + 4000;
    std::mt19937 rng(options.seed);
    const int iterations = std::max(1, options.iterations);
    PlanState::Snapshot best;
    PlanScore bestScore;
    bool haveBest = false, cancelled = false;
    int lastGain = 0;
    int done = 0;
    auto keep = [&] {
        const PlanScore s = search.score();
        if (!haveBest || s.betterThan(bestScore)) {
            best = search.snapshot();
            bestScore = s;
            haveBest = true;
            return true;
        }
        return false;
    };
    // The improving moves of one start; they stow no fewer sections, and use
    // no more containers, than the start had.
    auto improve = [&] {
        moves.reduceContainers();
        moves.placeLeftOut(rng);
        moves.clearRoomForLeftOut(rng);
        moves.ejectForLeftOut();
        moves.reduceContainers();
        // Evening out the bars and gathering wells stow nothing more: a plan
        // that leaves out more than the best cannot become the best.
        if (!haveBest || search.score().unstowed <= bestScore.unstowed) {
            moves.balance();
            moves.gatherWells();
        }
        search.keepListMoment();
    };
    // First-fit-decreasing is the first start, always completed: the plan is
    // never worse than it. The budget is counted from its end.
    search.putFirstFitDecreasing();
    ++done;
    bool firstFitKept = keep();
    const long long spent = search.calculations();
    search.limitCalculations(spent + budget);
    if (!search.timeUp()) {
        improve();
        keep();
    }
    for (int it = 0; it < iterations; ++it) {
        // The first construction is the plain greedy one, always completed.
        if (it > 0 && haveBest)
            search.limitCalculations(spent + (bestScore.unstowed > search.unplaceable() ? extended : budget));
        if (it > 0 && search.timeUp())
            break;
        if (search.stopAsked()) {
            cancelled = true;
            break;
        }
        moves.construct(rng, it == 0 ? 0.0 : 0.35);
        improve();
        ++done;
        if (keep()) {
            lastGain = it;
            firstFitKept = false;
        }
        // Many constructions in a row that found nothing better: the rest
        // rarely do either.
        if (search.stopAsked()) {
            cancelled = true;
            break;
        }
        if (it - lastGain >= std::max(16, iterations / 2))
            break;
        search.setShareDone(0.1 + 0.8 * (it + 1) / iterations);
        if (!search.tell(0.1 + 0.8 * (it + 1) / iterations)) {
            cancelled = true;
            break;
        }
    }
    search.restore(best);
    // A start cut short by the budget may still be over the bound.
    search.keepListMoment();
    // Preferences are weighed on the best plan alone, after the search: the
    // search is the same with or without them, so they never cost a container.
    long long preferring = 0;
    for (const PlanSection& s : sections)
        preferring += s.preferred.empty() ? 0 : 1;
    if (preferring > 0 && !cancelled)
        moves.keepPreferences(64 * preferring + 256);
    Plan plan = search.result(cancelled, done);
    plan.firstFitKept = firstFitKept;
    std::vector<int> stowed;
    for (size_t s = 0; s < plan.containerOf.size(); ++s)
        if (plan.containerOf[s] >= 0)
            stowed.push_back(static_cast<int>(s));
    plan.lowerBound = containersLowerBound(containers, sections, stowed);
    search.explain(plan);
    return plan;
}

Plan firstFitDecreasing(const std::vector<PlanContainer>& containers, const std::vector<PlanSection>& sections,
                        ContainerEvaluator& evaluator)
{
    PlanState search(containers, sections, evaluator, Clock::time_point::max());
    search.putFirstFitDecreasing();
    return search.result(false, 1);
}

} // namespace spoolmar::plan
