#include "core/plan/PlanState.h"

#include <algorithm>
#include <map>
#include <random>

#include "core/containers/Container.h"
#include "core/records/Tramo.h"

namespace spoolmar::plan {
namespace {

// Percent: far above the rounding of a sum of weights, far below a bar's step.
constexpr double kWeightMargin = 1e-6;

} // namespace

PlanState::PlanState(const std::vector<PlanContainer>& containers, const std::vector<PlanSection>& sections,
          ContainerEvaluator& evaluator, PlanClock::time_point deadline)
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

bool PlanState::used(int c) const
{
    return !members_[static_cast<size_t>(c)].empty() || !containers_[static_cast<size_t>(c)].kept.empty();
}

bool PlanState::overWeight(int c, double kg) const { return weightShare(c, kg) > 100 + kWeightMargin; }

void PlanState::reset()
{
    for (auto& m : members_)
        m.clear();
    std::fill(containerOf_.begin(), containerOf_.end(), -1);
    for (size_t c = 0; c < containers_.size(); ++c)
        load_[c] = base_[c];
    sumWeights();
}

PlanScore PlanState::score() const
{
    PlanScore s;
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

int PlanState::splits() const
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

// members sorted ascending.
Judged PlanState::judge(int c, const std::vector<int>& members)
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
double PlanState::weightShare(int c, double kg) const
{
    const Container* k = containers_[static_cast<size_t>(c)].container;
    if (!k || !(k->cap > 0))
        return 0;
    return (keptWeight_[static_cast<size_t>(c)] + kg) * k->fSegPeso * 100 / k->cap;
}

// Whether the load of kg in container c is surely over the weight limit or
// at least as full as `bound`: no calculation can make it a better choice.
bool PlanState::ruledOut(int c, double kg, double bound) const
{
    const double w = weightShare(c, kg);
    return w > 100 + kWeightMargin || w - kWeightMargin >= bound;
}

std::vector<int> PlanState::with(std::vector<int> v, int s)
{
    v.insert(std::lower_bound(v.begin(), v.end(), s), s);
    return v;
}

std::vector<int> PlanState::without(std::vector<int> v, int s)
{
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
    return v;
}

void PlanState::put(int s, int c, const std::vector<int>& members, double load)
{
    members_[static_cast<size_t>(c)] = members;
    sumWeight(c);
    load_[static_cast<size_t>(c)] = load;
    containerOf_[static_cast<size_t>(s)] = c;
}

void PlanState::setContainer(int c, std::vector<int> members, double load)
{
    for (int s : members)
        containerOf_[static_cast<size_t>(s)] = c;
    members_[static_cast<size_t>(c)] = std::move(members);
    load_[static_cast<size_t>(c)] = load;
    sumWeight(c);
}

void PlanState::sumWeight(int c)
{
    double kg = 0;
    for (int s : members_[static_cast<size_t>(c)])
        kg += weight_[static_cast<size_t>(s)];
    weightSum_[static_cast<size_t>(c)] = kg;
}

void PlanState::sumWeights()
{
    for (size_t c = 0; c < containers_.size(); ++c)
        sumWeight(static_cast<int>(c));
}

bool PlanState::wellIn(int c, int s) const
{
    const int w = sections_[static_cast<size_t>(s)].well;
    if (w < 0)
        return false;
    for (int o : members_[static_cast<size_t>(c)])
        if (sections_[static_cast<size_t>(o)].well == w)
            return true;
    return false;
}

double PlanState::globalFullest() const
{
    double f = 0;
    for (size_t c = 0; c < containers_.size(); ++c)
        if (used(static_cast<int>(c)))
            f = std::max(f, load_[c]);
    return f;
}

Plan PlanState::result(bool cancelled, int iterations) const
{
    Plan p;
    p.stowed.resize(containers_.size());
    for (size_t c = 0; c < containers_.size(); ++c)
        p.stowed[c] = stowingOrder(sections_, members_[c]);
    p.containerOf = containerOf_;
    for (size_t s = 0; s < sections_.size(); ++s)
        if (containerOf_[s] < 0)
            p.unstowed.push_back({static_cast<int>(s), reason_[s]});
    const PlanScore sc = score();
    p.containersUsed = sc.used;
    p.fullest = sc.fullest;
    p.wellSplits = sc.splits;
    p.cancelled = cancelled;
    p.iterations = iterations;
    return p;
}

void PlanState::restore(const Snapshot& s)
{
    members_ = s.members;
    load_ = s.load;
    containerOf_ = s.containerOf;
    sumWeights();
}

// Sections no container takes even on its own.
int PlanState::unplaceable() const
{
    return static_cast<int>(std::count_if(candidates_.begin(), candidates_.end(),
                                           [](const auto& c) { return c.empty(); }));
}

void PlanState::putFirstFit(int s)
{
    for (int c : candidates_[static_cast<size_t>(s)]) {
        const Judged j = judge(c, with(members_[static_cast<size_t>(c)], s));
        if (j.ok) {
            put(s, c, with(members_[static_cast<size_t>(c)], s), j.fullest);
            return;
        }
    }
}

// Where the section could go, and why nowhere when so. A container that
// bends it on its own stays a candidate: wound over other sections it lies
// on a larger radius.
void PlanState::classify(int s)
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

bool PlanState::pastDeadline() const
{
    const PlanClock::time_point now = PlanClock::now();
    if (now >= deadline_)
        return true;
    if (!stopAsked_ && progress_ && *progress_ && now >= nextAsk_) {
        nextAsk_ = now + std::chrono::milliseconds(100);
        stopAsked_ = !(*progress_)(share_);
    }
    return stopAsked_;
}

} // namespace spoolmar::plan
