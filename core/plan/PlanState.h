#pragma once
#include <chrono>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "core/calc/LoadBalance.h"
#include "core/plan/LoadPlanner.h"

// The planner's working state: which container holds each new section, and
// the judgement of a container's load, remembered by the set of sections it
// holds (the order within a container follows from the set) so that a search
// pays for a calculation only once per distinct load. Internal to the planner.
namespace spoolmar::plan {

using PlanClock = std::chrono::steady_clock;
// Two fullest bars closer than this are the same.
inline constexpr double kSameFullest = 1e-9;
// Two list moments closer than this (kg·m) are the same.
inline constexpr double kSameMoment = 1e-6;

struct Judged {
    bool ok = false;
    double fullest = HUGE_VAL;
    int order = 0;  // which of stowingOrders holds
};

// A plan's standing, compared in the objective's order.
struct PlanScore {
    double excess = 0;  // kg·m of list moment over the bound: a plan within it beats any plan over it
    int unstowed = 0;
    int used = 0;
    double fullest = 0;
    int splits = 0;

    bool betterThan(const PlanScore& o) const
    {
        if (std::fabs(excess - o.excess) > kSameMoment)
            return excess < o.excess;
        if (unstowed != o.unstowed)
            return unstowed < o.unstowed;
        if (used != o.used)
            return used < o.used;
        if (std::fabs(fullest - o.fullest) > kSameFullest)
            return fullest < o.fullest;
        return splits < o.splits;
    }
};

class PlanState {
public:
    PlanState(const std::vector<PlanContainer>& containers, const std::vector<PlanSection>& sections,
              ContainerEvaluator& evaluator, PlanClock::time_point deadline,
              const std::function<bool(double)>* progress = nullptr);

    // --- the assignment ---------------------------------------------------

    // Every container back to its kept sections.
    void reset();
    size_t containerCount() const { return containers_.size(); }
    size_t sectionCount() const { return sections_.size(); }
    const PlanSection& section(int s) const { return sections_[static_cast<size_t>(s)]; }
    const std::vector<const Tramo*>& kept(int c) const { return containers_[static_cast<size_t>(c)].kept; }
    // Container c's new sections, ascending.
    const std::vector<int>& members(int c) const { return members_[static_cast<size_t>(c)]; }
    // Its fullest bar as it stands.
    double load(int c) const { return load_[static_cast<size_t>(c)]; }
    // Its fullest bar with only its kept sections.
    double base(int c) const { return base_[static_cast<size_t>(c)]; }
    int containerOf(int s) const { return containerOf_[static_cast<size_t>(s)]; }
    bool used(int c) const;
    PlanScore score() const;
    int splits() const;
    double globalFullest() const;
    // Whether container c holds a section of s's well.
    bool wellIn(int c, int s) const;
    int wellCount() const { return wells_; }

    // s goes into c, which then holds `members` at the given fullest bar.
    void put(int s, int c, const std::vector<int>& members, double load);
    // c holds `members` at the given fullest bar; sections it no longer holds
    // keep their container until they are put elsewhere or unassigned.
    void setContainer(int c, std::vector<int> members, double load);
    void unassign(int s) { containerOf_[static_cast<size_t>(s)] = -1; }
    // First fit in ship order, for the yardstick.
    void putFirstFit(int s);
    // From empty: first-fit-decreasing, the largest section first.
    void putFirstFitDecreasing();

    struct Snapshot {
        std::vector<std::vector<int>> members;
        std::vector<double> load;
        std::vector<int> containerOf;
        std::vector<bool> outForBalance;
    };
    Snapshot snapshot() const { return {members_, load_, containerOf_, outForBalance_}; }
    void restore(const Snapshot& s);
    Plan result(bool cancelled, int iterations) const;
    // Each left-out section of the plan gets, per container, what keeps it
    // out and how much of it the container would take.
    void explain(Plan& plan);

    // --- the load's balance ------------------------------------------------

    // The list moment as the plan stands, kg·m: every container's own weight,
    // kept and new sections at its position across (positive to starboard).
    double listMoment() const;
    // The bound on its size; none by default.
    void limitListMoment(double kgm) { maxListMoment_ = kgm; }
    bool listMomentLimited() const { return std::isfinite(maxListMoment_); }
    double listMomentExcess() const;
    // Brings the list moment within its bound: sections move from the heavier
    // side to containers that hold them on the other, the largest gain first;
    // what moves cannot mend, sections taken out of the heavier side mend,
    // the ones that mend most first. Returns whether it is within.
    bool keepListMoment();
    // The balance of the load as the plan stands.
    LoadBalance balance() const;

    // --- what is known of each section --------------------------------------

    // The containers that take it alone, in ship order.
    const std::vector<int>& candidates(int s) const { return candidates_[static_cast<size_t>(s)]; }
    // The smallest rise of a fullest bar it causes alone.
    double size(int s) const { return size_[static_cast<size_t>(s)]; }
    // Bent when it is the first new section in container c.
    bool bentAlone(int s, int c) const { return bentAlone_[static_cast<size_t>(s)][static_cast<size_t>(c)]; }
    // The containers that take it alone without bending it.
    int unbent(int s) const { return unbent_[static_cast<size_t>(s)]; }
    // Sections no container takes even on its own.
    int unplaceable() const;

    // --- judgement ------------------------------------------------------------

    // members ascending.
    Judged judge(int c, const std::vector<int>& members);
    // The weight bar of container c holding its kept sections and new ones of
    // kg, in percent: a lower bound of its fullest bar known without a
    // calculation.
    double weightShare(int c, double kg) const;
    bool overWeight(int c, double kg) const;
    // Whether the load of kg in container c is surely over the weight limit or
    // at least as full as `bound`: no calculation can make it a better choice.
    bool ruledOut(int c, double kg, double bound) const;
    // The weight of c's new sections.
    double weightOf(int c) const { return weightSum_[static_cast<size_t>(c)]; }
    double sectionWeight(int s) const { return weight_[static_cast<size_t>(s)]; }

    static std::vector<int> with(std::vector<int> v, int s);
    static std::vector<int> without(std::vector<int> v, int s);

    // The time or the calculations allowed are spent.
    bool timeUp() const { return calculations_ >= maxCalculations_ || pastDeadline(); }
    // Only the clock, and the caller's wish to stop: the steps that complete a plan
    // whatever the budget still end when the time given is over or Cancel is asked,
    // or a long list would run far past it with nobody able to stop it.
    bool pastDeadline() const;
    void limitCalculations(long long n) { maxCalculations_ = n; }
    long long calculations() const { return calculations_; }
    // The clock stopped some step of the search.
    bool deadlineHit() const { return deadlineHit_; }
    // Asked a few times a second, from within the long steps too, with the share
    // done; false stops the search at the best plan so far.
    void askWhileWorking(const std::function<bool(double)>* progress) { progress_ = progress; }
    void setShareDone(double share) { share_ = share; }
    // Tells the share done (never less than told before); false: stop asked.
    bool tell(double share) const;
    bool stopAsked() const { return stopAsked_; }

private:
    void classify(int s);
    // The longest length of section s that container c takes beside members
    // (s not among them), to a tenth of a metre; 0 when none.
    double roomFor(int s, int c, const std::vector<int>& members);
    // Whether c holds members plus s when s has the given length.
    bool holdsAt(int s, int c, const std::vector<int>& members, double metres, FillLimit* limit);
    void sumWeight(int c);
    void sumWeights();

    const std::vector<PlanContainer>& containers_;
    const std::vector<PlanSection>& sections_;
    ContainerEvaluator& evaluator_;
    PlanClock::time_point deadline_;
    const std::function<bool(double)>* progress_ = nullptr;
    double share_ = 0;
    mutable PlanClock::time_point nextAsk_{};
    mutable bool stopAsked_ = false;
    mutable bool deadlineHit_ = false;
    mutable double shown_ = 0;  // the share last told: the bar never goes back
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
    std::vector<bool> outForBalance_;  // per section: left out to keep the list moment
    double maxListMoment_ = HUGE_VAL;
    int wells_ = 0;  // one more than the highest well id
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

} // namespace spoolmar::plan
