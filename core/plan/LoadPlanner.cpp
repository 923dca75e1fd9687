// The planner is a GRASP: each iteration builds a plan greedily with some
// randomness in its choices, then improves it with moves between containers;
// the best plan of all iterations is kept. Every judgement of a container goes
// through the evaluator and is remembered by the set of sections it holds (the
// order within a container follows from the set), so the local search pays for
// a calculation only once per distinct load.
#include "core/plan/LoadPlanner.h"

#include "core/containers/Container.h"
#include "core/records/Tramo.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <unordered_map>

namespace spoolmar::plan {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kEps = 1e-9;
// Percent: far above the rounding of a sum of weights, far below a bar's step.
constexpr double kWeightMargin = 1e-6;

struct Judged {
    bool ok = false;
    double fullest = HUGE_VAL;
};

struct Score {
    int unstowed = 0;
    int used = 0;
    double fullest = 0;
    int splits = 0;

    bool betterThan(const Score& o) const
    {
        if (unstowed != o.unstowed)
            return unstowed < o.unstowed;
        if (used != o.used)
            return used < o.used;
        if (std::fabs(fullest - o.fullest) > kEps)
            return fullest < o.fullest;
        return splits < o.splits;
    }
};

class Search {
public:
    Search(const std::vector<PlanContainer>& containers, const std::vector<PlanSection>& sections,
           ContainerEvaluator& evaluator, Clock::time_point deadline)
        : containers_(containers), sections_(sections), evaluator_(evaluator), deadline_(deadline),
          members_(containers.size()), load_(containers.size(), 0.0), containerOf_(sections.size(), -1),
          candidates_(sections.size()), size_(sections.size(), 0.0), reason_(sections.size(), Unstowable::noRoom)
    {
        std::mt19937_64 words(0x5eed);
        for (size_t c = 0; c < containers.size(); ++c)
            containerKey_.push_back(words());
        for (size_t i = 0; i < sections.size(); ++i)
            sectionKey_.push_back(words());
        usable_.assign(containers.size(), false);
        base_.assign(containers.size(), 0.0);
        for (const PlanSection& s : sections)
            weight_.push_back(s.tramo ? s.tramo->peso() : 0.0);
        keptWeight_.assign(containers.size(), 0.0);
        weightSum_.assign(containers.size(), 0.0);
        for (size_t c = 0; c < containers.size(); ++c)
            for (const Tramo* t : containers[c].kept)
                keptWeight_[c] += t ? t->peso() : 0.0;
        for (size_t c = 0; c < containers.size(); ++c) {
            if (!containers[c].container || containers[c].refusal != ContainerRefusal::none)
                continue;
            const Judged j = judge(static_cast<int>(c), {});
            usable_[c] = j.ok;  // a container already over a limit takes nothing more
            base_[c] = j.ok ? j.fullest : 0;
            load_[c] = base_[c];
        }
        bentAlone_.assign(sections.size(), std::vector<bool>(containers.size(), false));
        unbent_.assign(sections.size(), 0);
        for (const PlanSection& s : sections)
            wells_ = std::max(wells_, s.well + 1);
        std::vector<int> all(sections.size());
        for (size_t s = 0; s < all.size(); ++s)
            all[s] = static_cast<int>(s);
        all = stowingOrder(sections, std::move(all));
        rank_.resize(sections.size());
        for (size_t r = 0; r < all.size(); ++r)
            rank_[static_cast<size_t>(all[r])] = static_cast<int>(r);
        for (size_t s = 0; s < sections.size(); ++s)
            classify(static_cast<int>(s));
    }

    // --- state -----------------------------------------------------------

    void reset()
    {
        for (auto& m : members_)
            m.clear();
        std::fill(containerOf_.begin(), containerOf_.end(), -1);
        for (size_t c = 0; c < containers_.size(); ++c)
            load_[c] = base_[c];
        sumWeights();
    }

    bool used(int c) const
    {
        return !members_[static_cast<size_t>(c)].empty() || !containers_[static_cast<size_t>(c)].kept.empty();
    }

    Score score() const
    {
        Score s;
        for (size_t i = 0; i < sections_.size(); ++i)
            if (containerOf_[i] < 0)
                ++s.unstowed;
        for (size_t c = 0; c < containers_.size(); ++c)
            if (used(static_cast<int>(c))) {
                ++s.used;
                s.fullest = std::max(s.fullest, load_[c]);
            }
        s.splits = splits();
        return s;
    }

    int splits() const
    {
        std::map<int, int> count;
        for (size_t c = 0; c < containers_.size(); ++c) {
            std::vector<int> wells;
            for (int s : members_[c])
                if (sections_[static_cast<size_t>(s)].well >= 0)
                    wells.push_back(sections_[static_cast<size_t>(s)].well);
            std::sort(wells.begin(), wells.end());
            wells.erase(std::unique(wells.begin(), wells.end()), wells.end());
            for (int w : wells)
                ++count[w];
        }
        int n = 0;
        for (const auto& [w, k] : count)
            n += k - 1;
        return n;
    }

    // --- judgement --------------------------------------------------------

    // members sorted ascending.
    Judged judge(int c, const std::vector<int>& members)
    {
        // A set's key: the container's and its sections' random words combined,
        // the same in any order; two sets meet on one key with odds of 2^-64.
        std::uint64_t key = containerKey_[static_cast<size_t>(c)];
        for (int m : members)
            key ^= sectionKey_[static_cast<size_t>(m)];
        if (const auto it = cache_.find(key); it != cache_.end())
            return it->second;
        Judged j;
        // The weight adds up without a calculation: a load over the capacity
        // needs none.
        double kg = 0;
        for (int m : members)
            kg += weight_[static_cast<size_t>(m)];
        if (overWeight(c, kg)) {
            cache_.emplace(key, j);
            return j;
        }
        // In stowing order, by the rank each section has in it.
        ordered_.assign(members.begin(), members.end());
        std::sort(ordered_.begin(), ordered_.end(), [&](int a, int b) {
            return rank_[static_cast<size_t>(a)] < rank_[static_cast<size_t>(b)];
        });
        // The first new section lies where it lay when tried alone: bent
        // there, it is bent in any load it begins.
        if (!ordered_.empty() && bentAlone_[static_cast<size_t>(ordered_.front())][static_cast<size_t>(c)]) {
            cache_.emplace(key, j);
            return j;
        }
        ++calculations_;
        const PlanContainer& pc = containers_[static_cast<size_t>(c)];
        list_.assign(pc.kept.begin(), pc.kept.end());
        for (int s : ordered_)
            list_.push_back(sections_[static_cast<size_t>(s)].tramo);
        const Verdict v = evaluator_.judge(*pc.container, list_, pc.kept.size());
        j.ok = v.holds;
        j.fullest = v.fullest;
        cache_.emplace(key, j);
        return j;
    }

    // The weight bar of container c holding its kept sections and new ones of
    // kg, in percent: a lower bound of its fullest bar known without a
    // calculation. The calculation adds the same weights in another order, so
    // the comparisons below leave a margin far above the rounding.
    double weightShare(int c, double kg) const
    {
        const Container* k = containers_[static_cast<size_t>(c)].container;
        if (!k || !(k->cap > 0))
            return 0;
        return (keptWeight_[static_cast<size_t>(c)] + kg) * k->fSegPeso * 100 / k->cap;
    }
    bool overWeight(int c, double kg) const { return weightShare(c, kg) > 100 + kWeightMargin; }
    // Whether the load of kg in container c is surely over the weight limit or
    // at least as full as `bound`: no calculation can make it a better choice.
    bool ruledOut(int c, double kg, double bound) const
    {
        const double w = weightShare(c, kg);
        return w > 100 + kWeightMargin || w - kWeightMargin >= bound;
    }
    double weightOf(int c) const { return weightSum_[static_cast<size_t>(c)]; }
    double sectionWeight(int s) const { return weight_[static_cast<size_t>(s)]; }

    static std::vector<int> with(std::vector<int> v, int s)
    {
        v.insert(std::lower_bound(v.begin(), v.end(), s), s);
        return v;
    }
    static std::vector<int> without(std::vector<int> v, int s)
    {
        v.erase(std::remove(v.begin(), v.end(), s), v.end());
        return v;
    }

    // The time or the calculations allowed are spent.
    bool timeUp() const { return calculations_ >= maxCalculations_ || Clock::now() >= deadline_; }
    void limitCalculations(long long n) { maxCalculations_ = n; }

    // --- moves ------------------------------------------------------------

    void put(int s, int c, const std::vector<int>& members, double load)
    {
        members_[static_cast<size_t>(c)] = members;
        sumWeight(c);
        load_[static_cast<size_t>(c)] = load;
        containerOf_[static_cast<size_t>(s)] = c;
    }

    void setContainer(int c, std::vector<int> members, double load)
    {
        for (int s : members)
            containerOf_[static_cast<size_t>(s)] = c;
        members_[static_cast<size_t>(c)] = std::move(members);
        load_[static_cast<size_t>(c)] = load;
        sumWeight(c);
    }

    void sumWeight(int c)
    {
        double kg = 0;
        for (int s : members_[static_cast<size_t>(c)])
            kg += weight_[static_cast<size_t>(s)];
        weightSum_[static_cast<size_t>(c)] = kg;
    }
    void sumWeights()
    {
        for (size_t c = 0; c < containers_.size(); ++c)
            sumWeight(static_cast<int>(c));
    }

    bool wellIn(int c, int s) const
    {
        const int w = sections_[static_cast<size_t>(s)].well;
        if (w < 0)
            return false;
        for (int o : members_[static_cast<size_t>(c)])
            if (sections_[static_cast<size_t>(o)].well == w)
                return true;
        return false;
    }

    // Places one section: best fit among the used containers (its well's
    // first), else the container with most room for it. randomness 0 takes the
    // best choice; above it, sometimes the second.
    bool place(int s, std::mt19937& rng, double randomness)
    {
        struct Option {
            int c;
            double score;
            double load;
        };
        std::vector<Option> options;
        for (int c : candidates_[static_cast<size_t>(s)]) {
            if (!used(c))
                continue;
            const Judged j = judge(c, with(members_[static_cast<size_t>(c)], s));
            if (j.ok)
                options.push_back({c, j.fullest + (wellIn(c, s) ? 25.0 : 0.0), j.fullest});
        }
        if (options.empty())
            for (int c : candidates_[static_cast<size_t>(s)]) {
                if (used(c))
                    continue;
                const Judged j = judge(c, {s});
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
        put(s, o.c, with(members_[static_cast<size_t>(o.c)], s), o.load);
        return true;
    }

    void construct(std::mt19937& rng, double randomness)
    {
        reset();
        std::vector<std::pair<double, int>> order;
        for (size_t s = 0; s < sections_.size(); ++s) {
            if (candidates_[s].empty())
                continue;
            double key = size_[s];
            if (randomness > 0)
                key *= 1 + std::uniform_real_distribution<double>(-0.5, 0.5)(rng);
            order.push_back({key, static_cast<int>(s)});
        }
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [key, s] : order)
            if (!place(s, rng, randomness))
                makeRoomFor(s, -1);
    }

    // Tries to take every new section out of container c into the other used
    // containers; commits only when all found room.
    bool emptyInto(int c)
    {
        if (!containers_[static_cast<size_t>(c)].kept.empty() || members_[static_cast<size_t>(c)].empty())
            return false;
        const auto savedMembers = members_;
        const auto savedLoad = load_;
        const auto savedOf = containerOf_;
        std::vector<int> moving = members_[static_cast<size_t>(c)];
        std::sort(moving.begin(), moving.end(),
                  [&](int a, int b) { return size_[static_cast<size_t>(a)] > size_[static_cast<size_t>(b)]; });
        members_[static_cast<size_t>(c)].clear();
        load_[static_cast<size_t>(c)] = base_[static_cast<size_t>(c)];
        sumWeight(c);
        bool all = true;
        for (int s : moving) {
            int best = -1;
            double bestScore = -HUGE_VAL, bestLoad = 0;
            for (int t : candidates_[static_cast<size_t>(s)]) {
                if (t == c || !used(t))
                    continue;
                const Judged j = judge(t, with(members_[static_cast<size_t>(t)], s));
                const double sc = j.fullest + (wellIn(t, s) ? 25.0 : 0.0);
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
                put(s, best, with(members_[static_cast<size_t>(best)], s), bestLoad);
        }
        if (!all) {
            members_ = savedMembers;
            load_ = savedLoad;
            containerOf_ = savedOf;
            sumWeights();
        }
        return all;
    }

    // Puts s into a used container (not `away`) by moving one of that
    // container's sections on to a third used one, or to an empty one when
    // opening one is allowed.
    bool makeRoomFor(int s, int away, bool open = false)
    {
        for (int t : candidates_[static_cast<size_t>(s)]) {
            if (t == away || !used(t))
                continue;
            for (int u : members_[static_cast<size_t>(t)]) {
                const std::vector<int> newT = with(without(members_[static_cast<size_t>(t)], u), s);
                const Judged jt = judge(t, newT);
                if (!jt.ok)
                    continue;
                // A used container first: a new one only when none takes it.
                for (int pass = 0; pass < (open ? 2 : 1); ++pass)
                    for (int w : candidates_[static_cast<size_t>(u)]) {
                        if (w == away || w == t || used(w) != (pass == 0))
                            continue;
                        const std::vector<int> newW = with(members_[static_cast<size_t>(w)], u);
                        const Judged jw = judge(w, newW);
                        if (!jw.ok)
                            continue;
                        setContainer(w, newW, jw.fullest);
                        setContainer(t, newT, jt.fullest);
                        return true;
                    }
            }
        }
        return false;
    }

    void reduceContainers()
    {
        for (bool again = true; again && !timeUp();) {
            again = false;
            std::vector<int> order;
            for (size_t c = 0; c < containers_.size(); ++c)
                if (used(static_cast<int>(c)))
                    order.push_back(static_cast<int>(c));
            std::sort(order.begin(), order.end(),
                      [&](int a, int b) { return load_[static_cast<size_t>(a)] < load_[static_cast<size_t>(b)]; });
            for (int c : order)
                if (emptyInto(c)) {
                    again = true;
                    break;
                }
        }
    }

    // A section left out: any container with room, used ones first; else
    // room made for it by moving one section on, to a new container if need be.
    void placeLeftOut(std::mt19937& rng)
    {
        for (size_t s = 0; s < sections_.size(); ++s)
            if (containerOf_[s] < 0 && !candidates_[s].empty() && !place(static_cast<int>(s), rng, 0))
                makeRoomFor(static_cast<int>(s), -1, true);
    }

    // A left-out section gets room in a used container by moving out of it
    // the few sections that block it, each to another used container or a
    // new one. The containers that take it alone without bending it come
    // first: a stiff section that would lie at the bottom of the stowing
    // order fits nowhere else.
    void clearRoomForLeftOut(std::mt19937& rng)
    {
        for (size_t s = 0; s < sections_.size() && !timeUp(); ++s)
            if (containerOf_[s] < 0)
                clearRoomFor(static_cast<int>(s), rng);
    }

    // Room for s in a used container other than `away`; a section moved out
    // that finds no room itself may clear room for itself in turn, `depth`
    // times. Undone unless every section ends stowed.
    bool clearRoomFor(int s, std::mt19937& rng, int depth = 1, int away = -1)
    {
        // At most this many sections move out of one container: more is no
        // longer a repair but a new plan.
        constexpr size_t kMostMoved = 3;
        std::vector<int> where;
        for (const bool bent : {false, true})
            for (int c : candidates_[static_cast<size_t>(s)])
                if (c != away && used(c) && bentAlone_[static_cast<size_t>(s)][static_cast<size_t>(c)] == bent)
                    where.push_back(c);
        for (int c : where) {
            if (timeUp())
                return false;
            // The sections with most other places go first, the heaviest of
            // them first: they free the most room and are the likeliest to
            // find another place.
            std::vector<int> movable;
            for (int u : members_[static_cast<size_t>(c)])
                if (candidates_[static_cast<size_t>(u)].size() > 1)
                    movable.push_back(u);
            std::stable_sort(movable.begin(), movable.end(), [&](int a, int b) {
                if (unbent_[static_cast<size_t>(a)] != unbent_[static_cast<size_t>(b)])
                    return unbent_[static_cast<size_t>(a)] > unbent_[static_cast<size_t>(b)];
                return weight_[static_cast<size_t>(a)] > weight_[static_cast<size_t>(b)];
            });
            std::vector<int> rest = with(members_[static_cast<size_t>(c)], s);
            double kg = weightOf(c) + sectionWeight(s);
            std::vector<int> moved;
            Judged j;
            for (int u : movable) {
                if (moved.size() >= kMostMoved)
                    break;
                rest = without(rest, u);
                kg -= sectionWeight(u);
                moved.push_back(u);
                if (overWeight(c, kg))
                    continue;
                j = judge(c, rest);
                if (j.ok)
                    break;
            }
            if (!j.ok)
                continue;
            const Snapshot saved = snapshot();
            for (int u : moved)
                containerOf_[static_cast<size_t>(u)] = -1;
            setContainer(c, rest, j.fullest);
            std::stable_sort(moved.begin(), moved.end(),
                             [&](int a, int b) { return size_[static_cast<size_t>(a)] > size_[static_cast<size_t>(b)]; });
            bool all = true;
            for (int u : moved)
                if (!place(u, rng, 0) && !(depth > 0 && clearRoomFor(u, rng, depth - 1, c))) {
                    all = false;
                    break;
                }
            if (all)
                return true;
            restore(saved);
        }
        return false;
    }

    // A section left out takes the place of one already stowed, which finds
    // room in another container.
    void ejectForLeftOut()
    {
        for (size_t s = 0; s < sections_.size() && !timeUp(); ++s) {
            if (containerOf_[s] >= 0)
                continue;
            const int si = static_cast<int>(s);
            bool done = false;
            for (int c : candidates_[s]) {
                for (int u : members_[static_cast<size_t>(c)]) {
                    const std::vector<int> newC = with(without(members_[static_cast<size_t>(c)], u), si);
                    const Judged jc = judge(c, newC);
                    if (!jc.ok)
                        continue;
                    // Where the ejected one goes: a used container first, else a new one.
                    int target = -1;
                    double targetLoad = 0;
                    for (int pass = 0; pass < 2 && target < 0; ++pass)
                        for (int t : candidates_[static_cast<size_t>(u)]) {
                            if (t == c || used(t) != (pass == 0))
                                continue;
                            const Judged jt = judge(t, with(members_[static_cast<size_t>(t)], u));
                            if (jt.ok) {
                                target = t;
                                targetLoad = jt.fullest;
                                break;
                            }
                        }
                    if (target < 0) {
                        // Nowhere for it: worth it only when a second left-out one fits beside s.
                        for (size_t s2 = 0; s2 < sections_.size() && target < 0; ++s2) {
                            if (s2 == s || containerOf_[s2] >= 0)
                                continue;
                            const auto& c2 = candidates_[s2];
                            if (std::find(c2.begin(), c2.end(), c) == c2.end())
                                continue;
                            const std::vector<int> both = with(newC, static_cast<int>(s2));
                            const Judged jb = judge(c, both);
                            if (!jb.ok)
                                continue;
                            containerOf_[static_cast<size_t>(u)] = -1;
                            setContainer(c, both, jb.fullest);
                            target = c;
                        }
                        if (target < 0)
                            continue;
                        done = true;
                        break;
                    }
                    put(u, target, with(members_[static_cast<size_t>(target)], u), targetLoad);
                    setContainer(c, newC, jc.fullest);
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
    void bringCompanion(int s)
    {
        for (int c : candidates_[static_cast<size_t>(s)]) {
            for (size_t u = 0; u < sections_.size(); ++u) {
                const int ui = static_cast<int>(u);
                const int from = containerOf_[u];
                if (ui == s || from == c)
                    continue;
                const auto& cu = candidates_[u];
                if (std::find(cu.begin(), cu.end(), c) == cu.end())
                    continue;
                const std::vector<int> newC = with(with(members_[static_cast<size_t>(c)], ui), s);
                const Judged jc = judge(c, newC);
                if (!jc.ok)
                    continue;
                if (from >= 0) {
                    const std::vector<int> rest = without(members_[static_cast<size_t>(from)], ui);
                    const Judged jf = judge(from, rest);
                    if (!jf.ok)
                        continue;
                    setContainer(from, rest, rest.empty() ? base_[static_cast<size_t>(from)] : jf.fullest);
                }
                setContainer(c, newC, jc.fullest);
                return;
            }
            if (timeUp())
                return;
        }
    }

    double globalFullest() const
    {
        double f = 0;
        for (size_t c = 0; c < containers_.size(); ++c)
            if (used(static_cast<int>(c)))
                f = std::max(f, load_[c]);
        return f;
    }

    // Lowers the fullest bar: moves a section, else swaps two, out of the
    // fullest container while both containers end below its old figure.
    void balance()
    {
        for (int round = 0; round < 1000 && !timeUp(); ++round) {
            int m = -1;
            for (size_t c = 0; c < containers_.size(); ++c)
                if (!members_[c].empty() && (m < 0 || load_[c] > load_[static_cast<size_t>(m)]))
                    m = static_cast<int>(c);
            if (m < 0)
                return;
            const double top = load_[static_cast<size_t>(m)];
            if (top < globalFullest() - kEps)
                return;  // the fullest holds only kept sections
            const auto& mm = members_[static_cast<size_t>(m)];
            double best = top - kEps;
            std::vector<int> bestM, bestT;
            int bestTarget = -1;
            double loadM = 0, loadT = 0;
            for (int s : mm) {
                const std::vector<int> restM = without(mm, s);
                if (ruledOut(m, weightOf(m) - sectionWeight(s), best))
                    continue;
                for (int t : candidates_[static_cast<size_t>(s)]) {
                    // Another section never makes a container less full.
                    if (t == m || !used(t) || load_[static_cast<size_t>(t)] >= best ||
                        ruledOut(t, weightOf(t) + sectionWeight(s), best))
                        continue;
                    const Judged jt = judge(t, with(members_[static_cast<size_t>(t)], s));
                    if (!jt.ok || jt.fullest >= best)
                        continue;
                    const Judged jm = judge(m, restM);
                    if (!jm.ok || std::max(jm.fullest, jt.fullest) >= best)
                        continue;
                    best = std::max(jm.fullest, jt.fullest);
                    bestM = restM;
                    bestT = with(members_[static_cast<size_t>(t)], s);
                    bestTarget = t;
                    loadM = jm.fullest;
                    loadT = jt.fullest;
                }
            }
            if (bestTarget < 0 && !timeUp()) {
                for (int s : mm) {
                    for (int t : candidates_[static_cast<size_t>(s)]) {
                        // t takes a larger section than it gives.
                        if (t == m || !used(t) || load_[static_cast<size_t>(t)] >= best)
                            continue;
                        for (int u : members_[static_cast<size_t>(t)]) {
                            if (size_[static_cast<size_t>(u)] >= size_[static_cast<size_t>(s)])
                                continue;  // only a smaller one makes room
                            const auto& cu = candidates_[static_cast<size_t>(u)];
                            if (std::find(cu.begin(), cu.end(), m) == cu.end())
                                continue;
                            const double change = sectionWeight(s) - sectionWeight(u);
                            if (ruledOut(t, weightOf(t) + change, best) || ruledOut(m, weightOf(m) - change, best))
                                continue;
                            const std::vector<int> newT = with(without(members_[static_cast<size_t>(t)], u), s);
                            const Judged jt = judge(t, newT);
                            if (!jt.ok || jt.fullest >= best)
                                continue;
                            const std::vector<int> newM = with(without(mm, s), u);
                            const Judged jm = judge(m, newM);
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
                    if (timeUp())
                        break;
                }
            }
            if (bestTarget < 0)
                return;
            for (int s : members_[static_cast<size_t>(bestTarget)])
                containerOf_[static_cast<size_t>(s)] = -1;
            for (int s : members_[static_cast<size_t>(m)])
                containerOf_[static_cast<size_t>(s)] = -1;
            setContainer(m, bestM, loadM);
            setContainer(bestTarget, bestT, loadT);
        }
    }

    // Brings a well's sections of one container over to another container of
    // the same well when that keeps every bar at or below the fullest.
    void gatherWells()
    {
        const double limit = globalFullest() + kEps;
        std::map<int, std::vector<int>> byWell;  // a's sections by well
        std::vector<int> wellsOfB;
        for (size_t a = 0; a < containers_.size() && !timeUp(); ++a) {
            bool changed = true;
            for (size_t b = 0; b < containers_.size(); ++b) {
                if (a == b || members_[a].empty() || members_[b].empty())
                    continue;
                if (changed) {
                    byWell.clear();
                    for (int s : members_[a])
                        if (sections_[static_cast<size_t>(s)].well >= 0)
                            byWell[sections_[static_cast<size_t>(s)].well].push_back(s);
                    changed = false;
                }
                wellsOfB.clear();
                for (int s : members_[b])
                    wellsOfB.push_back(sections_[static_cast<size_t>(s)].well);
                for (const auto& [w, group] : byWell) {
                    if (std::find(wellsOfB.begin(), wellsOfB.end(), w) == wellsOfB.end())
                        continue;
                    double kg = 0;
                    for (int s : group)
                        kg += sectionWeight(s);
                    if (ruledOut(static_cast<int>(b), weightOf(static_cast<int>(b)) + kg, limit + kEps))
                        continue;
                    bool allowed = true;
                    for (int s : group) {
                        const auto& cs = candidates_[static_cast<size_t>(s)];
                        allowed = allowed && std::find(cs.begin(), cs.end(), static_cast<int>(b)) != cs.end();
                    }
                    if (!allowed)
                        continue;
                    std::vector<int> newA = members_[a], newB = members_[b];
                    for (int s : group) {
                        newA = without(newA, s);
                        newB = with(newB, s);
                    }
                    const Judged jb = judge(static_cast<int>(b), newB);
                    if (!jb.ok || jb.fullest > limit)
                        continue;
                    const Judged ja = judge(static_cast<int>(a), newA);
                    if (!ja.ok || ja.fullest > limit)
                        continue;
                    setContainer(static_cast<int>(a), newA, newA.empty() ? base_[a] : ja.fullest);
                    setContainer(static_cast<int>(b), newB, jb.fullest);
                    changed = true;
                    break;  // a's members changed: look again from the next pair
                }
            }
        }
        swapWells(limit);
    }

    // Per container, how many of its sections belong to each well.
    std::vector<std::vector<int>> wellCounts() const
    {
        std::vector<std::vector<int>> counts(containers_.size(), std::vector<int>(static_cast<size_t>(wells_), 0));
        for (size_t c = 0; c < containers_.size(); ++c)
            for (int s : members_[c])
                if (const int w = sections_[static_cast<size_t>(s)].well; w >= 0)
                    ++counts[c][static_cast<size_t>(w)];
        return counts;
    }

    // How many more wells are split once x (in a) and y (in b) change places;
    // x and y belong to different wells.
    int splitChange(const std::vector<std::vector<int>>& counts, int a, int x, int b, int y) const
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
        leave(sections_[static_cast<size_t>(x)].well, a, b);
        leave(sections_[static_cast<size_t>(y)].well, b, a);
        return change;
    }

    // Exchanges two sections of different wells between two containers when
    // that splits fewer wells and keeps every bar at or below the limit.
    void swapWells(double limit)
    {
        if (splits() == 0)
            return;
        for (bool again = true; again && !timeUp();) {
            again = false;
            // Counted once a sweep: most exchanges split no fewer wells and
            // are passed by before any calculation.
            const auto counts = wellCounts();
            for (size_t a = 0; a < containers_.size() && !again; ++a)
                for (size_t b = a + 1; b < containers_.size() && !again; ++b)
                    for (const int x : std::vector<int>(members_[a])) {
                        for (const int y : std::vector<int>(members_[b])) {
                            if (sections_[static_cast<size_t>(x)].well == sections_[static_cast<size_t>(y)].well)
                                continue;
                            if (splitChange(counts, static_cast<int>(a), x, static_cast<int>(b), y) >= 0)
                                continue;
                            const auto& cx = candidates_[static_cast<size_t>(x)];
                            const auto& cy = candidates_[static_cast<size_t>(y)];
                            if (std::find(cx.begin(), cx.end(), static_cast<int>(b)) == cx.end() ||
                                std::find(cy.begin(), cy.end(), static_cast<int>(a)) == cy.end())
                                continue;
                            const double change = sectionWeight(y) - sectionWeight(x);
                            if (ruledOut(static_cast<int>(a), weightOf(static_cast<int>(a)) + change, limit + kEps) ||
                                ruledOut(static_cast<int>(b), weightOf(static_cast<int>(b)) - change, limit + kEps))
                                continue;
                            const std::vector<int> newA = with(without(members_[a], x), y);
                            const Judged ja = judge(static_cast<int>(a), newA);
                            if (!ja.ok || ja.fullest > limit)
                                continue;
                            const std::vector<int> newB = with(without(members_[b], y), x);
                            const Judged jb = judge(static_cast<int>(b), newB);
                            if (!jb.ok || jb.fullest > limit)
                                continue;
                            setContainer(static_cast<int>(a), newA, ja.fullest);
                            setContainer(static_cast<int>(b), newB, jb.fullest);
                            again = true;
                            break;
                        }
                        if (again)
                            break;
                    }
        }
    }

    Plan result(bool cancelled, int iterations) const
    {
        Plan p;
        p.stowed.resize(containers_.size());
        for (size_t c = 0; c < containers_.size(); ++c)
            p.stowed[c] = stowingOrder(sections_, members_[c]);
        p.containerOf = containerOf_;
        for (size_t s = 0; s < sections_.size(); ++s)
            if (containerOf_[s] < 0)
                p.unstowed.push_back({static_cast<int>(s), reason_[s]});
        const Score sc = score();
        p.containersUsed = sc.used;
        p.fullest = sc.fullest;
        p.wellSplits = sc.splits;
        p.cancelled = cancelled;
        p.iterations = iterations;
        return p;
    }

    // Snapshot of the assignment, to keep the best.
    struct Snapshot {
        std::vector<std::vector<int>> members;
        std::vector<double> load;
        std::vector<int> containerOf;
    };
    Snapshot snapshot() const { return {members_, load_, containerOf_}; }
    void restore(const Snapshot& s)
    {
        members_ = s.members;
        load_ = s.load;
        containerOf_ = s.containerOf;
        sumWeights();
    }

    const std::vector<double>& sizes() const { return size_; }
    // Sections no container takes even on its own.
    int unplaceable() const
    {
        return static_cast<int>(std::count_if(candidates_.begin(), candidates_.end(),
                                               [](const auto& c) { return c.empty(); }));
    }
    const std::vector<std::vector<int>>& candidates() const { return candidates_; }
    void putFirstFit(int s)
    {
        for (int c : candidates_[static_cast<size_t>(s)]) {
            const Judged j = judge(c, with(members_[static_cast<size_t>(c)], s));
            if (j.ok) {
                put(s, c, with(members_[static_cast<size_t>(c)], s), j.fullest);
                return;
            }
        }
    }

private:
    // Where the section could go, and why nowhere when so. A container that
    // bends it on its own stays a candidate: wound over other sections it lies
    // on a larger radius.
    void classify(int s)
    {
        bool anyAllowed = false, anyWithin = false, anyUnbent = false;
        double smallest = HUGE_VAL;
        for (size_t c = 0; c < containers_.size(); ++c) {
            if (!containers_[c].container || containers_[c].refusal != ContainerRefusal::none)
                continue;
            anyAllowed = true;
            if (!usable_[c])
                continue;
            std::vector<const Tramo*> list = containers_[c].kept;
            list.push_back(sections_[static_cast<size_t>(s)].tramo);
            const Evaluation e = evaluator_.evaluate(*containers_[c].container, list);
            if (!e.withinLimits())
                continue;
            anyWithin = true;
            anyUnbent = anyUnbent || e.mbrExcedido.empty() || !e.mbrExcedido.back();
            candidates_[static_cast<size_t>(s)].push_back(static_cast<int>(c));
            if (!e.mbrExcedido.empty() && e.mbrExcedido.back())
                bentAlone_[static_cast<size_t>(s)][c] = true;
            smallest = std::min(smallest, e.fullest() - base_[c]);
            if (e.mbrExcedido.empty() || !e.mbrExcedido.back())
                ++unbent_[static_cast<size_t>(s)];
        }
        reason_[static_cast<size_t>(s)] = !anyAllowed  ? Unstowable::noContainerAllowed
                                          : !anyWithin ? Unstowable::tooLong
                                          : !anyUnbent ? Unstowable::belowMbrEverywhere
                                                       : Unstowable::noRoom;
        if (!candidates_[static_cast<size_t>(s)].empty())
            size_[static_cast<size_t>(s)] = smallest;
    }

    const std::vector<PlanContainer>& containers_;
    const std::vector<PlanSection>& sections_;
    ContainerEvaluator& evaluator_;
    Clock::time_point deadline_;
    long long calculations_ = 0;
    long long maxCalculations_ = LLONG_MAX;
    std::vector<bool> usable_;
    std::vector<double> base_;
    std::vector<std::vector<int>> members_;
    std::vector<double> load_;
    std::vector<int> containerOf_;
    std::vector<std::vector<int>> candidates_;
    std::vector<double> size_;
    std::vector<int> unbent_;  // per section, the containers that take it alone without bending it
    std::vector<Unstowable> reason_;
    int wells_ = 0;  // one more than the highest well id
    std::vector<int> rank_;  // per section, its place in stowing order among all
    // Kept between judgements so that their storage is reused.
    std::vector<int> ordered_;
    std::vector<const Tramo*> list_;
    // Per section and container: bent when it is the first new section there.
    std::vector<std::vector<bool>> bentAlone_;
    std::vector<double> weight_;      // per section, kg without safety factor
    std::vector<double> keptWeight_;  // per container, of its kept sections
    std::vector<double> weightSum_;   // per container, of its new sections
    std::unordered_map<std::uint64_t, Judged> cache_;
    std::vector<std::uint64_t> containerKey_, sectionKey_;
};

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
    Search search(containers, sections, evaluator, deadlineAfter(options.seconds));
    // A plan that stows everything it can is found within a few dozen
    // calculations a section; one that leaves sections out for want of room
    // gets a much larger budget before the search gives up on them.
    const long long n = static_cast<long long>(sections.size());
    const long long budget = options.calculations > 0 ? options.calculations : 32 * n + 500;
    const long long extended = options.calculations > 0 ? options.calculations : 400 * n + 4000;
    search.limitCalculations(budget);
    std::mt19937 rng(options.seed);
    const int iterations = std::max(1, options.iterations);
    Search::Snapshot best;
    Score bestScore;
    bool haveBest = false, cancelled = false;
    int lastGain = 0;
    int done = 0;
    for (int it = 0; it < iterations; ++it) {
        // The first construction is the plain greedy one, always completed.
        if (it > 0 && haveBest)
            search.limitCalculations(bestScore.unstowed > search.unplaceable() ? extended : budget);
        if (it > 0 && search.timeUp())
            break;
        search.construct(rng, it == 0 ? 0.0 : 0.35);
        search.reduceContainers();
        search.placeLeftOut(rng);
        search.clearRoomForLeftOut(rng);
        search.ejectForLeftOut();
        search.reduceContainers();
        // Evening out the bars and gathering wells stow nothing more: a plan
        // that leaves out more than the best cannot become the best.
        if (!haveBest || search.score().unstowed <= bestScore.unstowed) {
            search.balance();
            search.gatherWells();
        }
        ++done;
        const Score s = search.score();
        if (!haveBest || s.betterThan(bestScore)) {
            best = search.snapshot();
            bestScore = s;
            haveBest = true;
            lastGain = it;
        }
        // Many constructions in a row that found nothing better: the rest
        // rarely do either.
        if (it - lastGain >= std::max(16, iterations / 2))
            break;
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
    Search search(containers, sections, evaluator, Clock::time_point::max());
    std::vector<int> order;
    for (size_t s = 0; s < sections.size(); ++s)
        if (!search.candidates()[s].empty())
            order.push_back(static_cast<int>(s));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return search.sizes()[static_cast<size_t>(a)] > search.sizes()[static_cast<size_t>(b)];
    });
    for (int s : order)
        search.putFirstFit(s);
    return search.result(false, 1);
}

} // namespace spoolmar::plan
