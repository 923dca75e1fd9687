#include "core/plan/PlanMoves.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace spoolmar::plan {
namespace {

constexpr double kEps = kSameFullest;

} // namespace

// Places one section: best fit among the used containers (its well's
// first), else the container with most room for it. randomness 0 takes the
// best choice; above it, sometimes the second.
bool PlanMoves::place(int s, std::mt19937& rng, double randomness)
{
    struct Option {
        int c;
        double score;
        double load;
    };
    std::vector<Option> options;
    for (int c : state_.candidates(s)) {
        if (!state_.used(c))
            continue;
        const Judged j = state_.judge(c, PlanState::with(state_.members(c), s));
        if (j.ok)
            options.push_back({c, j.fullest + (state_.wellIn(c, s) ? 25.0 : 0.0), j.fullest});
    }
    if (options.empty())
        for (int c : state_.candidates(s)) {
            if (state_.used(c))
                continue;
            const Judged j = state_.judge(c, {s});
            if (j.ok)
                options.push_back({c, -j.fullest, j.fullest});
        }
    if (options.empty())
        return false;
    std::stable_sort(options.begin(), options.end(),
                     [](const Option& a, const Option& b) { return a.score > b.score; });
    size_t pick = 0;
    if (randomness > 0 && options.size() > 1 && std::uniform_real_distribution<double>(0, 1)(rng) < randomness)
        pick = 1 + rng() % std::min<size_t>(options.size() - 1, 3);
    const Option& o = options[pick];
    state_.put(s, o.c, PlanState::with(state_.members(o.c), s), o.load);
    return true;
}

void PlanMoves::construct(std::mt19937& rng, double randomness)
{
    state_.reset();
    std::vector<std::pair<double, int>> order;
    for (size_t s = 0; s < state_.sectionCount(); ++s) {
        if (state_.candidates(static_cast<int>(s)).empty())
            continue;
        double key = state_.size(static_cast<int>(s));
        if (randomness > 0)
            key *= 1 + std::uniform_real_distribution<double>(-0.5, 0.5)(rng);
        order.push_back({key, static_cast<int>(s)});
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [key, s] : order)
        if (!place(s, rng, randomness) && !state_.pastDeadline())
            makeRoomFor(s, -1);
}

// Tries to take every new section out of container c into the other used
// containers; commits only when all found room.
bool PlanMoves::emptyInto(int c)
{
    if (!state_.kept(c).empty() || state_.members(c).empty())
        return false;
    // The largest first; failing that, the smallest first: a stiff section may
    // find its place only once flexible ones lie under it.
    for (const bool largestFirst : {true, false})
        if (emptyInto(c, largestFirst))
            return true;
    return false;
}

bool PlanMoves::emptyInto(int c, bool largestFirst)
{
    const PlanState::Snapshot saved = state_.snapshot();
    std::vector<int> moving = state_.members(c);
    std::sort(moving.begin(), moving.end(), [&](int a, int b) {
        return largestFirst ? state_.size(a) > state_.size(b) : state_.size(a) < state_.size(b);
    });
    state_.setContainer(c, {}, state_.base(c));
    bool all = true;
    for (int s : moving) {
        int best = -1;
        double bestScore = -HUGE_VAL, bestLoad = 0;
        for (int t : state_.candidates(s)) {
            if (t == c || !state_.used(t))
                continue;
            const Judged j = state_.judge(t, PlanState::with(state_.members(t), s));
            const double sc = j.fullest + (state_.wellIn(t, s) ? 25.0 : 0.0);
            if (j.ok && sc > bestScore) {
                best = t;
                bestScore = sc;
                bestLoad = j.fullest;
            }
        }
        if (best < 0 && !makeRoomFor(s, c)) {
            all = false;
            break;
        }
        if (best >= 0)
            state_.put(s, best, PlanState::with(state_.members(best), s), bestLoad);
    }
    if (!all)
        state_.restore(saved);
    return all;
}

// Empties container c into the other used ones, a section that finds no room
// taking the place of one there; then the sections left out, the traded ones
// among them, go wherever the used containers take them. Kept only when as
// many sections are stowed as before: one container fewer.
bool PlanMoves::emptyByTrading(int c)
{
    if (!state_.kept(c).empty() || state_.members(c).empty() || state_.timeUp())
        return false;
    const int unstowedBefore = state_.score().unstowed;
    const PlanState::Snapshot saved = state_.snapshot();
    std::vector<int> moving = state_.members(c);
    std::sort(moving.begin(), moving.end(), [&](int a, int b) { return state_.size(a) > state_.size(b); });
    state_.setContainer(c, {}, state_.base(c));
    for (int s : moving) {
        state_.unassign(s);
        bool placed = false;
        for (int t : state_.candidates(s)) {
            if (t == c || !state_.used(t))
                continue;
            const std::vector<int> with = PlanState::with(state_.members(t), s);
            if (const Judged j = state_.judge(t, with); j.ok) {
                state_.setContainer(t, with, j.fullest);
                placed = true;
                break;
            }
        }
        for (size_t k = 0; !placed && k < state_.candidates(s).size(); ++k) {
            const int t = state_.candidates(s)[k];
            if (t == c || !state_.used(t))
                continue;
            // The heaviest that lets it in: it frees the most room for the left-out ones.
            std::vector<int> members = state_.members(t);
            std::stable_sort(members.begin(), members.end(),
                             [&](int a, int b) { return state_.sectionWeight(a) > state_.sectionWeight(b); });
            for (int u : members) {
                const std::vector<int> traded = PlanState::with(PlanState::without(state_.members(t), u), s);
                if (const Judged j = state_.judge(t, traded); j.ok) {
                    state_.unassign(u);
                    state_.setContainer(t, traded, j.fullest);
                    placed = true;
                    break;
                }
            }
        }
        if (!placed || state_.timeUp()) {
            state_.restore(saved);
            return false;
        }
    }
    // The smallest left-out ones first: most of them find room.
    std::vector<int> out;
    for (size_t s = 0; s < state_.sectionCount(); ++s)
        if (state_.containerOf(static_cast<int>(s)) < 0 && !state_.candidates(static_cast<int>(s)).empty())
            out.push_back(static_cast<int>(s));
    std::sort(out.begin(), out.end(), [&](int a, int b) { return state_.size(a) < state_.size(b); });
    for (int s : out)
        for (int t : state_.candidates(s)) {
            if (t == c || !state_.used(t))
                continue;
            const std::vector<int> with = PlanState::with(state_.members(t), s);
            if (const Judged j = state_.judge(t, with); j.ok) {
                state_.setContainer(t, with, j.fullest);
                break;
            }
        }
    if (state_.score().unstowed > unstowedBefore) {
        state_.restore(saved);
        return false;
    }
    return true;
}

// Puts s into a used container (not `away`) by moving one of that
// container's sections on to a third used one, or to an empty one when
// opening one is allowed.
bool PlanMoves::makeRoomFor(int s, int away, bool open)
{
    for (int t : state_.candidates(s)) {
        if (t == away || !state_.used(t))
            continue;
        for (int u : state_.members(t)) {
            if (state_.pastDeadline())
                return false;
            const std::vector<int> newT = PlanState::with(PlanState::without(state_.members(t), u), s);
            const Judged jt = state_.judge(t, newT);
            if (!jt.ok)
                continue;
            // A used container first: a new one only when none takes it.
            for (int pass = 0; pass < (open ? 2 : 1); ++pass)
                for (int w : state_.candidates(u)) {
                    if (w == away || w == t || state_.used(w) != (pass == 0))
                        continue;
                    const std::vector<int> newW = PlanState::with(state_.members(w), u);
                    const Judged jw = state_.judge(w, newW);
                    if (!jw.ok)
                        continue;
                    state_.setContainer(w, newW, jw.fullest);
                    state_.setContainer(t, newT, jt.fullest);
                    return true;
                }
        }
    }
    return false;
}

void PlanMoves::reduceContainers()
{
    for (bool again = true; again && !state_.timeUp();) {
        again = false;
        std::vector<int> order;
        for (size_t c = 0; c < state_.containerCount(); ++c)
            if (state_.used(static_cast<int>(c)))
                order.push_back(static_cast<int>(c));
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return state_.load(a) < state_.load(b); });
        for (int c : order)
            if (emptyInto(c) || emptyByTrading(c)) {
                again = true;
                break;
            }
    }
}

// A section left out: any container with room, used ones first; else
// room made for it by moving one section on, to a new container if need be.
void PlanMoves::placeLeftOut(std::mt19937& rng)
{
    for (size_t s = 0; s < state_.sectionCount() && !state_.pastDeadline(); ++s)
        if (state_.containerOf(static_cast<int>(s)) < 0 && !state_.candidates(static_cast<int>(s)).empty() && !place(static_cast<int>(s), rng, 0))
            makeRoomFor(static_cast<int>(s), -1, true);
}

// A left-out section gets room in a used container by moving out of it
// the few sections that block it, each to another used container or a
// new one. The containers that take it alone without bending it come
// first: a stiff section that would lie at the bottom of the stowing
// order fits nowhere else.
void PlanMoves::clearRoomForLeftOut(std::mt19937& rng)
{
    for (size_t s = 0; s < state_.sectionCount() && !state_.timeUp(); ++s)
        if (state_.containerOf(static_cast<int>(s)) < 0)
            clearRoomFor(static_cast<int>(s), rng);
}

// Room for s in a used container other than `away`; a section moved out
// that finds no room itself may clear room for itself in turn, `depth`
// times. Undone unless every section ends stowed.
bool PlanMoves::clearRoomFor(int s, std::mt19937& rng, int depth, int away)
{
    // At most this many sections move out of one container: more is no
    // longer a repair but a new plan.
    constexpr size_t kMostMoved = 3;
    std::vector<int> where;
    for (const bool bent : {false, true})
        for (int c : state_.candidates(s))
            if (c != away && state_.used(c) && state_.bentAlone(s, c) == bent)
                where.push_back(c);
    for (int c : where) {
        if (state_.timeUp())
            return false;
        // The sections with most other places go first, the heaviest of
        // them first: they free the most room and are the likeliest to
        // find another place.
        std::vector<int> movable;
        for (int u : state_.members(c))
            if (state_.candidates(u).size() > 1)
                movable.push_back(u);
        std::stable_sort(movable.begin(), movable.end(), [&](int a, int b) {
            if (state_.unbent(a) != state_.unbent(b))
                return state_.unbent(a) > state_.unbent(b);
            return state_.sectionWeight(a) > state_.sectionWeight(b);
        });
        std::vector<int> rest = PlanState::with(state_.members(c), s);
        double kg = state_.weightOf(c) + state_.sectionWeight(s);
        std::vector<int> moved;
        Judged j;
        for (int u : movable) {
            if (moved.size() >= kMostMoved)
                break;
            rest = PlanState::without(rest, u);
            kg -= state_.sectionWeight(u);
            moved.push_back(u);
            if (state_.overWeight(c, kg))
                continue;
            j = state_.judge(c, rest);
            if (j.ok)
                break;
        }
        if (!j.ok)
            continue;
        const PlanState::Snapshot saved = state_.snapshot();
        for (int u : moved)
            state_.unassign(u);
        state_.setContainer(c, rest, j.fullest);
        std::stable_sort(moved.begin(), moved.end(),
                         [&](int a, int b) { return state_.size(a) > state_.size(b); });
        bool all = true;
        for (int u : moved)
            if (!place(u, rng, 0) && !(depth > 0 && clearRoomFor(u, rng, depth - 1, c))) {
                all = false;
                break;
            }
        if (all)
            return true;
        state_.restore(saved);
    }
    return false;
}

// A section left out takes the place of one already stowed, which finds
// room in another container.
void PlanMoves::ejectForLeftOut()
{
    for (size_t s = 0; s < state_.sectionCount() && !state_.timeUp(); ++s) {
        if (state_.containerOf(static_cast<int>(s)) >= 0)
            continue;
        const int si = static_cast<int>(s);
        bool done = false;
        for (int c : state_.candidates(static_cast<int>(s))) {
            for (int u : state_.members(c)) {
                const std::vector<int> newC = PlanState::with(PlanState::without(state_.members(c), u), si);
                const Judged jc = state_.judge(c, newC);
                if (!jc.ok)
                    continue;
                // Where the ejected one goes: a used container first, else a new one.
                int target = -1;
                double targetLoad = 0;
                for (int pass = 0; pass < 2 && target < 0; ++pass)
                    for (int t : state_.candidates(u)) {
                        if (t == c || state_.used(t) != (pass == 0))
                            continue;
                        const Judged jt = state_.judge(t, PlanState::with(state_.members(t), u));
                        if (jt.ok) {
                            target = t;
                            targetLoad = jt.fullest;
                            break;
                        }
                    }
                if (target < 0) {
                    // Nowhere for it: worth it only when a second left-out one fits beside s.
                    for (size_t s2 = 0; s2 < state_.sectionCount() && target < 0; ++s2) {
                        if (s2 == s || state_.containerOf(static_cast<int>(s2)) >= 0)
                            continue;
                        const auto& c2 = state_.candidates(static_cast<int>(s2));
                        if (std::find(c2.begin(), c2.end(), c) == c2.end())
                            continue;
                        const std::vector<int> both = PlanState::with(newC, static_cast<int>(s2));
                        const Judged jb = state_.judge(c, both);
                        if (!jb.ok)
                            continue;
                        state_.unassign(u);
                        state_.setContainer(c, both, jb.fullest);
                        target = c;
                    }
                    if (target < 0)
                        continue;
                    done = true;
                    break;
                }
                state_.put(u, target, PlanState::with(state_.members(target), u), targetLoad);
                state_.setContainer(c, newC, jc.fullest);
                done = true;
                break;
            }
            if (done)
                break;
        }
        if (!done)
            bringCompanion(si);
    }
}

// A section that no container takes as it stands may lie well on top of
// another one (a stiff pipe over a layer that widens its radius): brings a
// section from elsewhere, or another left-out one, to lie with it.
void PlanMoves::bringCompanion(int s)
{
    for (int c : state_.candidates(s)) {
        for (size_t u = 0; u < state_.sectionCount(); ++u) {
            const int ui = static_cast<int>(u);
            const int from = state_.containerOf(static_cast<int>(u));
            if (ui == s || from == c)
                continue;
            const auto& cu = state_.candidates(static_cast<int>(u));
            if (std::find(cu.begin(), cu.end(), c) == cu.end())
                continue;
            const std::vector<int> newC = PlanState::with(PlanState::with(state_.members(c), ui), s);
            const Judged jc = state_.judge(c, newC);
            if (!jc.ok)
                continue;
            if (from >= 0) {
                const std::vector<int> rest = PlanState::without(state_.members(from), ui);
                const Judged jf = state_.judge(from, rest);
                if (!jf.ok)
                    continue;
                state_.setContainer(from, rest, rest.empty() ? state_.base(from) : jf.fullest);
            }
            state_.setContainer(c, newC, jc.fullest);
            return;
        }
        if (state_.timeUp())
            return;
    }
}

// Lowers the fullest bar: moves a section, else swaps two, out of the
// fullest container while both containers end below its old figure.
void PlanMoves::balance()
{
    for (int round = 0; round < 1000 && !state_.timeUp(); ++round) {
        int m = -1;
        for (size_t c = 0; c < state_.containerCount(); ++c)
            if (!state_.members(static_cast<int>(c)).empty() && (m < 0 || state_.load(static_cast<int>(c)) > state_.load(m)))
                m = static_cast<int>(c);
        if (m < 0)
            return;
        const double top = state_.load(m);
        if (top < state_.globalFullest() - kEps)
            return;  // the fullest holds only kept sections
        const auto& mm = state_.members(m);
        double best = top - kEps;
        std::vector<int> bestM, bestT;
        int bestTarget = -1;
        double loadM = 0, loadT = 0;
        for (int s : mm) {
            const std::vector<int> restM = PlanState::without(mm, s);
            if (state_.ruledOut(m, state_.weightOf(m) - state_.sectionWeight(s), best))
                continue;
            for (int t : state_.candidates(s)) {
                // Another section never makes a container less full.
                if (t == m || !state_.used(t) || state_.load(t) >= best ||
                    state_.ruledOut(t, state_.weightOf(t) + state_.sectionWeight(s), best))
                    continue;
                const Judged jt = state_.judge(t, PlanState::with(state_.members(t), s));
                if (!jt.ok || jt.fullest >= best)
                    continue;
                const Judged jm = state_.judge(m, restM);
                if (!jm.ok || std::max(jm.fullest, jt.fullest) >= best)
                    continue;
                best = std::max(jm.fullest, jt.fullest);
                bestM = restM;
                bestT = PlanState::with(state_.members(t), s);
                bestTarget = t;
                loadM = jm.fullest;
                loadT = jt.fullest;
            }
        }
        if (bestTarget < 0 && !state_.timeUp()) {
            for (int s : mm) {
                for (int t : state_.candidates(s)) {
                    // t takes a larger section than it gives.
                    if (t == m || !state_.used(t) || state_.load(t) >= best)
                        continue;
                    for (int u : state_.members(t)) {
                        if (state_.size(u) >= state_.size(s))
                            continue;  // only a smaller one makes room
                        const auto& cu = state_.candidates(u);
                        if (std::find(cu.begin(), cu.end(), m) == cu.end())
                            continue;
                        const double change = state_.sectionWeight(s) - state_.sectionWeight(u);
                        if (state_.ruledOut(t, state_.weightOf(t) + change, best) || state_.ruledOut(m, state_.weightOf(m) - change, best))
                            continue;
                        const std::vector<int> newT = PlanState::with(PlanState::without(state_.members(t), u), s);
                        const Judged jt = state_.judge(t, newT);
                        if (!jt.ok || jt.fullest >= best)
                            continue;
                        const std::vector<int> newM = PlanState::with(PlanState::without(mm, s), u);
                        const Judged jm = state_.judge(m, newM);
                        if (!jm.ok || std::max(jm.fullest, jt.fullest) >= best)
                            continue;
                        best = std::max(jm.fullest, jt.fullest);
                        bestM = newM;
                        bestT = newT;
                        bestTarget = t;
                        loadM = jm.fullest;
                        loadT = jt.fullest;
                    }
                }
                if (state_.timeUp())
                    break;
            }
        }
        if (bestTarget < 0)
            return;
        for (int s : state_.members(bestTarget))
            state_.unassign(s);
        for (int s : state_.members(m))
            state_.unassign(s);
        state_.setContainer(m, bestM, loadM);
        state_.setContainer(bestTarget, bestT, loadT);
    }
}

// Brings a well's sections of one container over to another container of
// the same well when that keeps every bar at or below the fullest.
void PlanMoves::gatherWells()
{
    const double limit = state_.globalFullest() + kEps;
    std::map<int, std::vector<int>> byWell;  // a's sections by well
    std::vector<int> wellsOfB;
    for (size_t a = 0; a < state_.containerCount() && !state_.timeUp(); ++a) {
        bool changed = true;
        for (size_t b = 0; b < state_.containerCount(); ++b) {
            if (a == b || state_.members(static_cast<int>(a)).empty() || state_.members(static_cast<int>(b)).empty())
                continue;
            if (changed) {
                byWell.clear();
                for (int s : state_.members(static_cast<int>(a)))
                    if (state_.section(s).well >= 0)
                        byWell[state_.section(s).well].push_back(s);
                changed = false;
            }
            wellsOfB.clear();
            for (int s : state_.members(static_cast<int>(b)))
                wellsOfB.push_back(state_.section(s).well);
            for (const auto& [w, group] : byWell) {
                if (std::find(wellsOfB.begin(), wellsOfB.end(), w) == wellsOfB.end())
                    continue;
                double kg = 0;
                for (int s : group)
                    kg += state_.sectionWeight(s);
                if (state_.ruledOut(static_cast<int>(b), state_.weightOf(static_cast<int>(b)) + kg, limit + kEps))
                    continue;
                bool allowed = true;
                for (int s : group) {
                    const auto& cs = state_.candidates(s);
                    allowed = allowed && std::find(cs.begin(), cs.end(), static_cast<int>(b)) != cs.end();
                }
                if (!allowed)
                    continue;
                std::vector<int> newA = state_.members(static_cast<int>(a)), newB = state_.members(static_cast<int>(b));
                for (int s : group) {
                    newA = PlanState::without(newA, s);
                    newB = PlanState::with(newB, s);
                }
                const Judged jb = state_.judge(static_cast<int>(b), newB);
                if (!jb.ok || jb.fullest > limit)
                    continue;
                const Judged ja = state_.judge(static_cast<int>(a), newA);
                if (!ja.ok || ja.fullest > limit)
                    continue;
                state_.setContainer(static_cast<int>(a), newA, newA.empty() ? state_.base(static_cast<int>(a)) : ja.fullest);
                state_.setContainer(static_cast<int>(b), newB, jb.fullest);
                changed = true;
                break;  // a's members changed: look again from the next pair
            }
        }
    }
    swapWells(limit);
}

// Per container, how many of its sections belong to each well.
std::vector<std::vector<int>> PlanMoves::wellCounts() const
{
    std::vector<std::vector<int>> counts(state_.containerCount(), std::vector<int>(static_cast<size_t>(state_.wellCount()), 0));
    for (size_t c = 0; c < state_.containerCount(); ++c)
        for (int s : state_.members(static_cast<int>(c)))
            if (const int w = state_.section(s).well; w >= 0)
                ++counts[c][static_cast<size_t>(w)];
    return counts;
}

// How many more wells are split once x (in a) and y (in b) change places;
// x and y belong to different wells.
int PlanMoves::splitChange(const std::vector<std::vector<int>>& counts, int a, int x, int b, int y) const
{
    int change = 0;
    // One section of a well leaves `from` for `to`.
    auto leave = [&](int well, int from, int to) {
        if (well < 0)
            return;
        if (counts[static_cast<size_t>(from)][static_cast<size_t>(well)] == 1)
            --change;  // `from` holds the well no more
        if (counts[static_cast<size_t>(to)][static_cast<size_t>(well)] == 0)
            ++change;  // `to` holds it now
    };
    leave(state_.section(x).well, a, b);
    leave(state_.section(y).well, b, a);
    return change;
}

// Exchanges two sections of different wells between two containers when
// that splits fewer wells and keeps every bar at or below the limit.
void PlanMoves::swapWells(double limit)
{
    if (state_.splits() == 0)
        return;
    for (bool again = true; again && !state_.timeUp();) {
        again = false;
        // Counted once a sweep: most exchanges split no fewer wells and
        // are passed by before any calculation.
        const auto counts = wellCounts();
        for (size_t a = 0; a < state_.containerCount() && !again; ++a)
            for (size_t b = a + 1; b < state_.containerCount() && !again; ++b)
                for (const int x : std::vector<int>(state_.members(static_cast<int>(a)))) {
                    for (const int y : std::vector<int>(state_.members(static_cast<int>(b)))) {
                        if (state_.section(x).well == state_.section(y).well)
                            continue;
                        if (splitChange(counts, static_cast<int>(a), x, static_cast<int>(b), y) >= 0)
                            continue;
                        const auto& cx = state_.candidates(x);
                        const auto& cy = state_.candidates(y);
                        if (std::find(cx.begin(), cx.end(), static_cast<int>(b)) == cx.end() ||
                            std::find(cy.begin(), cy.end(), static_cast<int>(a)) == cy.end())
                            continue;
                        const double change = state_.sectionWeight(y) - state_.sectionWeight(x);
                        if (state_.ruledOut(static_cast<int>(a), state_.weightOf(static_cast<int>(a)) + change, limit + kEps) ||
                            state_.ruledOut(static_cast<int>(b), state_.weightOf(static_cast<int>(b)) - change, limit + kEps))
                            continue;
                        const std::vector<int> newA = PlanState::with(PlanState::without(state_.members(static_cast<int>(a)), x), y);
                        const Judged ja = state_.judge(static_cast<int>(a), newA);
                        if (!ja.ok || ja.fullest > limit)
                            continue;
                        const std::vector<int> newB = PlanState::with(PlanState::without(state_.members(static_cast<int>(b)), y), x);
                        const Judged jb = state_.judge(static_cast<int>(b), newB);
                        if (!jb.ok || jb.fullest > limit)
                            continue;
                        state_.setContainer(static_cast<int>(a), newA, ja.fullest);
                        state_.setContainer(static_cast<int>(b), newB, jb.fullest);
                        again = true;
                        break;
                    }
                    if (again)
                        break;
                }
    }
}

void PlanMoves::keepPreferences(long long calculations)
{
    const long long stop = state_.calculations() + calculations;
    auto prefers = [&](int s, int c) {
        const std::vector<int>& p = state_.section(s).preferred;
        return std::find(p.begin(), p.end(), c) != p.end();
    };
    auto takes = [&](int s, int c) {
        const std::vector<int>& k = state_.candidates(s);
        return std::find(k.begin(), k.end(), c) != k.end();
    };
    // Two containers take new members together, or neither does.
    auto trade = [&](int a, std::vector<int> intoA, int b, std::vector<int> intoB) {
        const double excess = state_.listMomentExcess();
        const Judged ja = state_.judge(a, intoA);
        if (!ja.ok)
            return false;
        const Judged jb = state_.judge(b, intoB);
        if (!jb.ok)
            return false;
        const PlanState::Snapshot saved = state_.snapshot();
        state_.setContainer(a, std::move(intoA), ja.fullest);
        state_.setContainer(b, std::move(intoB), jb.fullest);
        if (state_.listMomentExcess() > excess + kSameMoment) {
            state_.restore(saved);
            return false;
        }
        return true;
    };
    for (int s = 0; s < static_cast<int>(state_.sectionCount()); ++s) {
        const int c = state_.containerOf(s);
        if (c < 0 || state_.section(s).preferred.empty() || prefers(s, c))
            continue;
        // Leaving c empties it: then one other container may take its place.
        const bool emptiesC = state_.kept(c).empty() && state_.members(c).size() == 1;
        bool moved = false;
        for (int t : state_.section(s).preferred) {
            if (state_.calculations() >= stop || state_.pastDeadline())
                return;
            if (t == c || !takes(s, t) || (!state_.used(t) && !emptiesC))
                continue;
            if (trade(t, PlanState::with(state_.members(t), s), c, PlanState::without(state_.members(c), s))) {
                moved = true;
                break;
            }
        }
        // Else an exchange with a section that keeps what it prefers.
        for (int t : state_.section(s).preferred) {
            if (moved)
                break;
            if (t == c || !takes(s, t) || !state_.used(t))
                continue;
            const std::vector<int> there = state_.members(t);
            for (int x : there) {
                if (state_.calculations() >= stop || state_.pastDeadline())
                    return;
                if (!takes(x, c) || (prefers(x, t) && !prefers(x, c)))
                    continue;
                if (trade(t, PlanState::with(PlanState::without(there, x), s), c,
                          PlanState::with(PlanState::without(state_.members(c), s), x))) {
                    moved = true;
                    break;
                }
            }
        }
    }
}

} // namespace spoolmar::plan
