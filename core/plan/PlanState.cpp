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
          ContainerEvaluator& evaluator, PlanClock::time_point deadline,
          const std::function<bool(double)>* progress)
    : containers_(containers), sections_(sections), evaluator_(evaluator), deadline_(deadline), progress_(progress),
      members_(containers.size()), load_(containers.size(), 0.0), containerOf_(sections.size(), -1),
      candidates_(sections.size()), size_(sections.size(), 0.0), reason_(sections.size(), Unstowable::noRoom),
      outForBalance_(sections.size(), false)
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
    // Knowing each section alone is a calculation per container: on a long
    // list that is the first visible work, so it shows, and Cancel stops it
    // (the sections not looked at are then left out).
    for (size_t s = 0; s < sections.size(); ++s) {
        share_ = 0.1 * static_cast<double>(s) / static_cast<double>(sections.size());
        if (s > 0 && pastDeadline() && stopAsked_)
            break;
        classify(static_cast<int>(s));
    }
    share_ = 0.1;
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
    std::fill(outForBalance_.begin(), outForBalance_.end(), false);
    for (size_t c = 0; c < containers_.size(); ++c)
        load_[c] = base_[c];
    sumWeights();
}

PlanScore PlanState::score() const
{
    PlanScore s;
    s.excess = listMomentExcess();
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
    // In the stowing orders the planner may choose, the given one first.
    const PlanContainer& pc = containers_[static_cast<size_t>(c)];
    const std::vector<std::vector<int>> orders = stowingOrders(sections_, members);
    for (size_t o = 0; o < orders.size() && !j.ok; ++o) {
        const std::vector<int>& ordered = orders[o];
        // The first new section lies where it lay when tried alone: bent
        // there, it is bent in any load it begins.
        if (!ordered.empty() && bentAlone_[static_cast<size_t>(ordered.front())][static_cast<size_t>(c)])
            continue;
        ++calculations_;
        list_.assign(pc.kept.begin(), pc.kept.end());
        for (int s : ordered)
            list_.push_back(sections_[static_cast<size_t>(s)].tramo);
        const Verdict v = evaluator_.judge(*pc.container, list_, pc.kept.size());
        j.ok = v.holds;
        j.fullest = v.fullest;
        j.order = static_cast<int>(o);
    }
    if (!j.ok)
        j = Judged{};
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
    for (size_t c = 0; c < containers_.size(); ++c) {
        const std::vector<int>& m = members_[c];
        std::uint64_t key = containerKey_[c];
        for (int s : m)
            key ^= sectionKey_[static_cast<size_t>(s)];
        const auto it = cache_.find(key);
        const int order = it != cache_.end() && it->second.ok ? it->second.order : 0;
        std::vector<std::vector<int>> orders = stowingOrders(sections_, m);
        p.stowed[c] = std::move(orders[static_cast<size_t>(std::min<int>(order, static_cast<int>(orders.size()) - 1))]);
    }
    p.containerOf = containerOf_;
    for (size_t s = 0; s < sections_.size(); ++s) {
        const std::vector<int>& preferred = sections_[s].preferred;
        if (containerOf_[s] >= 0 && !preferred.empty() &&
            std::find(preferred.begin(), preferred.end(), containerOf_[s]) == preferred.end())
            ++p.preferencesMissed;
    }
    for (size_t s = 0; s < sections_.size(); ++s)
        if (containerOf_[s] < 0)
            p.unstowed.push_back({static_cast<int>(s), outForBalance_[s] ? Unstowable::listMoment : reason_[s], {}});
    const PlanScore sc = score();
    p.containersUsed = sc.used;
    p.fullest = sc.fullest;
    p.wellSplits = sc.splits;
    std::vector<std::pair<int, int>> laid;  // (laying order, container)
    for (size_t s = 0; s < sections_.size(); ++s)
        if (containerOf_[s] >= 0 && sections_[s].sequence > 0)
            laid.emplace_back(sections_[s].sequence, containerOf_[s]);
    std::sort(laid.begin(), laid.end());
    for (size_t k = 1; k < laid.size(); ++k)
        p.switches += laid[k].second != laid[k - 1].second ? 1 : 0;
    p.balance = balance();
    p.listMomentExcess = sc.excess;
    p.cancelled = cancelled || stopAsked_;
    p.cut = p.cancelled ? PlanCut::cancel : deadlineHit_ ? PlanCut::time : PlanCut::none;
    p.iterations = iterations;
    p.calculations = calculations_;
    return p;
}

void PlanState::restore(const Snapshot& s)
{
    members_ = s.members;
    load_ = s.load;
    containerOf_ = s.containerOf;
    outForBalance_ = s.outForBalance;
    sumWeights();
}

// Sections no container takes even on its own.
int PlanState::unplaceable() const
{
    return static_cast<int>(std::count_if(candidates_.begin(), candidates_.end(),
                                           [](const auto& c) { return c.empty(); }));
}

void PlanState::putFirstFitDecreasing()
{
    reset();
    std::vector<int> order;
    for (size_t s = 0; s < sections_.size(); ++s)
        if (!candidates_[s].empty())
            order.push_back(static_cast<int>(s));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return size(a) > size(b); });
    for (int s : order)
        putFirstFit(s);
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
    bool anyAllowed = false, anyInOrder = false, anyWithin = false, anyUnbent = false, anyEmptyWithin = false;
    double smallest = HUGE_VAL;
    const PlanSection& section = sections_[static_cast<size_t>(s)];
    for (size_t c = 0; c < containers_.size(); ++c) {
        const PlanContainer& pc = containers_[c];
        // A pinned section goes to its container or nowhere.
        if (section.pinned >= 0 && static_cast<int>(c) != section.pinned)
            continue;
        if (!pc.container || pc.refusal != ContainerRefusal::none)
            continue;
        anyAllowed = true;
        if (!usable_[c])
            continue;
        // Never above a section laid before it.
        if (!orderAllows(pc, section))
            continue;
        anyInOrder = true;
        std::vector<const Tramo*> list = pc.kept;
        list.push_back(section.tramo);
        const Evaluation e = evaluator_.evaluate(*pc.container, list);
        if (!e.withinLimits()) {
            // Too long for the container, or only for what it keeps already?
            if (!anyEmptyWithin && !pc.kept.empty())
                anyEmptyWithin = evaluator_.evaluate(*pc.container, {section.tramo}).withinLimits();
            continue;
        }
        anyWithin = true;
        anyEmptyWithin = true;
        anyUnbent = anyUnbent || e.mbrExcedido.empty() || !e.mbrExcedido.back();
        candidates_[static_cast<size_t>(s)].push_back(static_cast<int>(c));
        if (!e.mbrExcedido.empty() && e.mbrExcedido.back())
            bentAlone_[static_cast<size_t>(s)][c] = true;
        smallest = std::min(smallest, e.fullest() - base_[c]);
        if (e.mbrExcedido.empty() || !e.mbrExcedido.back())
            ++unbent_[static_cast<size_t>(s)];
    }
    reason_[static_cast<size_t>(s)] = section.pinned >= 0 && candidates_[static_cast<size_t>(s)].empty()
                                          ? Unstowable::pinnedContainer
                                      : !anyAllowed     ? Unstowable::noContainerAllowed
                                      : !anyInOrder     ? Unstowable::layingOrder
                                      : !anyEmptyWithin ? Unstowable::tooLong
                                      : !anyWithin      ? Unstowable::noRoom
                                      : !anyUnbent      ? Unstowable::belowMbrEverywhere
                                                        : Unstowable::noRoom;
    if (!candidates_[static_cast<size_t>(s)].empty())
        size_[static_cast<size_t>(s)] = smallest;
}

bool PlanState::holdsAt(int s, int c, const std::vector<int>& members, double metres, FillLimit* limit)
{
    const PlanContainer& pc = containers_[static_cast<size_t>(c)];
    Tramo trial = *sections_[static_cast<size_t>(s)].tramo;
    trial.comp = metres;
    // The members and s alone, s last, with the trial length.
    std::vector<PlanSection> local;
    std::vector<int> all;
    for (int m : members)
        if (m != s) {
            all.push_back(static_cast<int>(local.size()));
            local.push_back(sections_[static_cast<size_t>(m)]);
        }
    all.push_back(static_cast<int>(local.size()));
    local.push_back(sections_[static_cast<size_t>(s)]);
    local.back().tramo = &trial;
    bool first = true;
    for (const std::vector<int>& order : stowingOrders(local, all)) {
        std::vector<const Tramo*> list = pc.kept;
        for (int m : order)
            list.push_back(local[static_cast<size_t>(m)].tramo);
        const Evaluation e = evaluator_.evaluate(*pc.container, list);
        bool ok = e.withinLimits();
        for (size_t i = pc.kept.size(); i < e.mbrExcedido.size() && ok; ++i)
            ok = !e.mbrExcedido[i];
        if (ok)
            return true;
        if (limit && first)
            *limit = e.limit;
        first = false;
    }
    return false;
}

double PlanState::roomFor(int s, int c, const std::vector<int>& members)
{
    const double full = sections_[static_cast<size_t>(s)].tramo->comp;
    if (!(full > 0) || !holdsAt(s, c, members, 0.1, nullptr))
        return 0;
    // A tenth of a metre is as near as anyone stows.
    double lo = 0.1, hi = full;
    for (int step = 0; step < 40 && hi - lo > 0.1; ++step) {
        const double mid = (lo + hi) / 2;
        (holdsAt(s, c, members, mid, nullptr) ? lo : hi) = mid;
    }
    return std::floor(lo * 10) / 10;
}

void PlanState::explain(Plan& plan)
{
    // Working out the room is a few dozen calculations a container; past
    // this many left-out sections the rest get the obstacle alone.
    constexpr size_t kMeasured = 100;
    size_t measured = 0;
    for (UnstowedSection& u : plan.unstowed) {
        const int s = u.section;
        const PlanSection& section = sections_[static_cast<size_t>(s)];
        // A plan cut short is explained without measuring: the person waits.
        const bool measure = plan.cut == PlanCut::none && measured++ < kMeasured && section.tramo &&
                             section.tramo->est;
        for (size_t c = 0; c < containers_.size(); ++c) {
            const PlanContainer& pc = containers_[c];
            if (!pc.container)
                continue;
            // A section its row pins goes there or nowhere: only that container's why matters.
            if (section.pinned >= 0 && static_cast<int>(c) != section.pinned)
                continue;
            ContainerNote note;
            note.container = static_cast<int>(c);
            if (pc.refusal != ContainerRefusal::none) {
                note.obstacle = Obstacle::refused;
                note.refusal = pc.refusal;
            } else if (!usable_[c]) {
                note.obstacle = Obstacle::overLimit;
            } else if (!orderAllows(pc, section)) {
                note.obstacle = Obstacle::order;
                note.keptSection = pc.keptFirstLaidName;
                note.keptSequence = pc.keptFirstLaid;
            } else if (!measure) {
                note.obstacle = Obstacle::full;
            } else {
                FillLimit alone = FillLimit::none;
                const std::vector<int> none;
                if (!holdsAt(s, static_cast<int>(c), none, section.tramo->comp, &alone)) {
                    // Over a limit beside the sections it keeps is a full container,
                    // not a section too long for it.
                    note.obstacle = alone == FillLimit::none ? Obstacle::bent
                                    : pc.kept.empty()       ? Obstacle::limit
                                                            : Obstacle::full;
                    note.limit = alone;
                    if (alone != FillLimit::none)
                        note.room = roomFor(s, static_cast<int>(c), none);
                } else {
                    FillLimit beside = FillLimit::none;
                    holdsAt(s, static_cast<int>(c), members_[c], section.tramo->comp, &beside);
                    note.obstacle = Obstacle::full;
                    note.limit = beside;
                    note.room = roomFor(s, static_cast<int>(c), members_[c]);
                }
            }
            u.notes.push_back(std::move(note));
        }
    }
}

bool PlanState::tell(double share) const
{
    shown_ = std::max(shown_, share);
    return !progress_ || !*progress_ || (*progress_)(shown_);
}

bool PlanState::pastDeadline() const
{
    const PlanClock::time_point now = PlanClock::now();
    if (now >= deadline_) {
        deadlineHit_ = true;
        return true;
    }
    if (!stopAsked_ && progress_ && *progress_ && now >= nextAsk_) {
        nextAsk_ = now + std::chrono::milliseconds(100);
        // The share of the calculations allowed moves the bar between constructions.
        double share = share_;
        if (maxCalculations_ > 0 && maxCalculations_ < LLONG_MAX)
            share = std::max(share, 0.1 + 0.8 * std::min(1.0, static_cast<double>(calculations_) /
                                                                   static_cast<double>(maxCalculations_)));
        stopAsked_ = !tell(std::min(share, 0.99));
    }
    return stopAsked_;
}

} // namespace spoolmar::plan

namespace spoolmar::plan {

namespace {

double acrossOf(const PlanContainer& c)
{
    return c.container && std::isfinite(c.container->x) ? c.container->x : 0.0;
}

} // namespace

LoadBalance PlanState::balance() const
{
    LoadBalance b;
    for (size_t c = 0; c < containers_.size(); ++c)
        if (const Container* k = containers_[c].container)
            b.add(k->x, k->y, k->pCont + keptWeight_[c] + weightSum_[c]);
    return b;
}

double PlanState::listMoment() const { return balance().listMoment; }

double PlanState::listMomentExcess() const
{
    if (!listMomentLimited())
        return 0;
    return std::max(0.0, std::fabs(listMoment()) - maxListMoment_);
}

bool PlanState::keepListMoment()
{
    if (!listMomentLimited())
        return true;
    // Moves first: they stow as much and the list is mended by what is there.
    while (listMomentExcess() > kSameMoment && !pastDeadline()) {
        const double moment = listMoment();
        const double excess = listMomentExcess();
        int bestS = -1, bestTo = -1;
        double bestExcess = excess;
        bool bestOpens = true;
        std::vector<int> bestFrom, bestInto;
        double fromLoad = 0, intoLoad = 0;
        for (size_t s = 0; s < sections_.size(); ++s) {
            const int c = containerOf_[s];
            if (c < 0 || acrossOf(containers_[static_cast<size_t>(c)]) * moment <= 0)
                continue;
            for (int to : candidates_[s]) {
                const double shift = weight_[s] * (acrossOf(containers_[static_cast<size_t>(to)]) -
                                                   acrossOf(containers_[static_cast<size_t>(c)]));
                const double after = std::max(0.0, std::fabs(moment + shift) - maxListMoment_);
                const bool opens = !used(to);
                if (to == c || after > bestExcess - kSameMoment || (after >= bestExcess - kSameMoment && opens && !bestOpens))
                    continue;
                if (!orderAllows(containers_[static_cast<size_t>(to)], sections_[s]))
                    continue;
                std::vector<int> into = with(members_[static_cast<size_t>(to)], static_cast<int>(s));
                const Judged j = judge(to, into);
                if (!j.ok)
                    continue;
                std::vector<int> from = without(members_[static_cast<size_t>(c)], static_cast<int>(s));
                const Judged k = judge(c, from);
                if (!k.ok)
                    continue;
                bestS = static_cast<int>(s);
                bestTo = to;
                bestExcess = after;
                bestOpens = opens;
                bestFrom = std::move(from);
                bestInto = std::move(into);
                fromLoad = k.fullest;
                intoLoad = j.fullest;
            }
        }
        if (bestS < 0)
            break;
        setContainer(containerOf_[static_cast<size_t>(bestS)], std::move(bestFrom), fromLoad);
        setContainer(bestTo, std::move(bestInto), intoLoad);
    }
    // Then out of the heavier side, the section that mends most first.
    while (listMomentExcess() > kSameMoment && !pastDeadline()) {
        const double moment = listMoment();
        int bestS = -1;
        double bestExcess = listMomentExcess();
        double bestShift = 0;
        std::vector<int> bestFrom;
        double fromLoad = 0;
        for (size_t s = 0; s < sections_.size(); ++s) {
            const int c = containerOf_[s];
            if (c < 0 || acrossOf(containers_[static_cast<size_t>(c)]) * moment <= 0)
                continue;
            const double shift = std::fabs(weight_[s] * acrossOf(containers_[static_cast<size_t>(c)]));
            const double after = std::max(0.0, std::fabs(moment) - shift - maxListMoment_);
            // Of the sections whose going mends it, the lightest; until one
            // does, the one that mends most.
            const bool mends = after <= kSameMoment;
            const bool better = bestS < 0 ? after < bestExcess - kSameMoment
                                : mends  ? bestExcess > kSameMoment || shift < bestShift
                                         : after < bestExcess - kSameMoment;
            if (!better)
                continue;
            // Taking a section out may leave one above it bent lower down.
            std::vector<int> from = without(members_[static_cast<size_t>(c)], static_cast<int>(s));
            const Judged k = judge(c, from);
            if (!k.ok)
                continue;
            bestS = static_cast<int>(s);
            bestExcess = after;
            bestShift = shift;
            bestFrom = std::move(from);
            fromLoad = k.fullest;
        }
        if (bestS < 0)
            break;
        setContainer(containerOf_[static_cast<size_t>(bestS)], std::move(bestFrom), fromLoad);
        unassign(bestS);
        outForBalance_[static_cast<size_t>(bestS)] = true;
    }
    return listMomentExcess() <= kSameMoment;
}

} // namespace spoolmar::plan
