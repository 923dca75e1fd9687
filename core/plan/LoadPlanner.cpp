// The planner is a GRASP: each iteration builds a plan greedily with some
// randomness in its choices, then improves it with moves between containers
// (PlanMoves); the best plan of all iterations is kept. The working state and
// its remembered judgements are PlanState's.
#include "core/plan/LoadPlanner.h"

#include "core/plan/PlanMoves.h"
#include "core/plan/PlanState.h"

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
    PlanState search(containers, sections, evaluator, deadlineAfter(options.seconds));
    search.askWhileWorking(&options.progress);
    PlanMoves moves(search);
    // A plan that stows everything it can is found within a few dozen
    // calculations a section; one that leaves sections out for want of room
    // gets a much larger budget before the search gives up on them.
    const long long n = static_cast<long long>(sections.size());
    const long long budget = options.calculations > 0 ? options.calculations : 24 * n + 500;
    const long long extended = options.calculations > 0 ? options.calculations : 400 * n + 4000;
    search.limitCalculations(budget);
    std::mt19937 rng(options.seed);
    const int iterations = std::max(1, options.iterations);
    PlanState::Snapshot best;
    PlanScore bestScore;
    bool haveBest = false, cancelled = false;
    int lastGain = 0;
    int done = 0;
    for (int it = 0; it < iterations; ++it) {
        // The first construction is the plain greedy one, always completed.
        if (it > 0 && haveBest)
            search.limitCalculations(bestScore.unstowed > search.unplaceable() ? extended : budget);
        if (it > 0 && search.timeUp())
            break;
        moves.construct(rng, it == 0 ? 0.0 : 0.35);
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
        ++done;
        const PlanScore s = search.score();
        if (!haveBest || s.betterThan(bestScore)) {
            best = search.snapshot();
            bestScore = s;
            haveBest = true;
            lastGain = it;
        }
        // Many constructions in a row that found nothing better: the rest
        // rarely do either.
        if (search.stopAsked()) {
            cancelled = true;
            break;
        }
        if (it - lastGain >= std::max(16, iterations / 2))
            break;
        search.setShareDone(static_cast<double>(it + 1) / iterations);
        if (options.progress && !options.progress(static_cast<double>(it + 1) / iterations)) {
            cancelled = true;
            break;
        }
    }
    search.restore(best);
    return search.result(cancelled, done);
}

Plan firstFitDecreasing(const std::vector<PlanContainer>& containers, const std::vector<PlanSection>& sections,
                        ContainerEvaluator& evaluator)
{
    PlanState search(containers, sections, evaluator, Clock::time_point::max());
    std::vector<int> order;
    for (size_t s = 0; s < sections.size(); ++s)
        if (!search.candidates(static_cast<int>(s)).empty())
            order.push_back(static_cast<int>(s));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return search.size(a) > search.size(b);
    });
    for (int s : order)
        search.putFirstFit(s);
    return search.result(false, 1);
}

} // namespace spoolmar::plan
