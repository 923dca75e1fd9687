#pragma once
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/plan/ContainerEvaluator.h"
#include "core/plan/ContainerRules.h"
#include "core/calc/FillLimits.h"
#include "core/calc/LoadBalance.h"

class Container;
struct Tramo;

// Planning the load: which container takes each new section, and in what order.
namespace spoolmar::plan {

struct PlanSection {
    const Tramo* tramo = nullptr;  // must outlive the planning
    int sequence = 0;              // laying order, 1 laid first; 0 when not given
    int well = -1;                 // well id, -1 for none
    int pinned = -1;               // the only container it may go to (index), -1 for any
    // Containers it stays on where that costs no container (indices, ship
    // order); empty for no preference. Below everything else the plan weighs.
    std::vector<int> preferred = {};
};

struct PlanContainer {
    const Container* container = nullptr;  // its settings; its own sections are not read
    std::vector<const Tramo*> kept;        // sections that stay, in stowing order, below the new ones
    ContainerRefusal refusal = ContainerRefusal::none;
    // The kept section laid first (lowest laying order) and its order; 0 when
    // no kept section has one. A new section laid after it may not lie above it.
    int keptFirstLaid = 0;
    std::string keptFirstLaidName;
};

enum class Unstowable {
    noContainerAllowed,  // every container is refused by its rules
    tooLong,             // no allowed container takes it, even on its own
    belowMbrEverywhere,  // every container that takes it bends it below its minimum bend radius
    noRoom,              // it fits alone, but not beside the other sections
    layingOrder,         // the containers that would take it hold sections laid before it
    listMoment,          // taken out to keep the list moment within its bound
    pinnedContainer,     // the container it is pinned to does not take it
};

// Why one container does not take a left-out section.
enum class Obstacle {
    refused,   // the container's rules or values keep the planner away (refusal says which)
    overLimit, // its kept sections alone are over a limit already
    limit,     // the section alone turns a bar red (limit says which); room: the metres it takes
    bent,      // the section alone is bent below its minimum bend radius
    full,      // beside the sections planned there a bar turns red; room: the metres it still takes
    order,     // it would lie above keptSection, laid before it
};

struct ContainerNote {
    int container = 0;
    Obstacle obstacle = Obstacle::full;
    ContainerRefusal refusal = ContainerRefusal::none;
    FillLimit limit = FillLimit::none;
    double room = 0;  // metres of the section the container would still take (limit, full)
    std::string keptSection;  // order: the section laid before it
    int keptSequence = 0;
};

struct UnstowedSection {
    int section = 0;  // index into the sections given
    Unstowable reason = Unstowable::noRoom;
    std::vector<ContainerNote> notes;  // one per container, in ship order
};

// Why the search ended before it was done.
enum class PlanCut { none, time, cancel };

struct PlanOptions {
    unsigned seed = 1;
    // Bound on the wall time: the plan found so far is kept and says it was cut.
    // Otherwise the search is spent in counted calculations, so the same input
    // and seed give the same plan on any machine.
    double seconds = 10;
    int iterations = 64;       // constructions with their local search
    // Bound on the container calculations after the first construction; 0:
    // 24 a section and 500 more (a few hundred calculations of the whole
    // shipment), raised to 400 a section while sections are left out for
    // want of room.
    long long calculations = 0;
    // Bound on the size of the list moment of the whole load (kg·m, see
    // LoadBalance): a plan within it beats any plan over it, and the plan
    // found moves sections across, then leaves them out, to keep it.
    double maxListMoment = HUGE_VAL;
    // Told the share done (0..1); returns false to stop at the best plan so far.
    std::function<bool(double)> progress;
};

struct Plan {
    // Per container: the new sections, as indices into the sections given, in
    // stowing order (they follow the kept ones).
    std::vector<std::vector<int>> stowed;
    std::vector<int> containerOf;  // per section: the container, -1 when not stowed
    std::vector<UnstowedSection> unstowed;
    int containersUsed = 0;  // containers holding any section, kept ones included
    double fullest = 0;      // the fullest bar of any container, percent
    int wellSplits = 0;      // sum over wells of (containers holding it - 1)
    // Laying the planned sections in their order: how often the next one is on
    // another container (sections without a laying order left aside).
    int switches = 0;
    bool cancelled = false;
    PlanCut cut = PlanCut::none;  // the plan is the best found before this stopped the search
    int iterations = 0;
    long long calculations = 0;  // container calculations the search spent
    bool firstFitKept = false;   // first-fit-decreasing did better than every construction
    // Stowed sections with a preference that are on none of its containers.
    int preferencesMissed = 0;
    // No plan stowing the same sections can use fewer containers (containersLowerBound).
    int lowerBound = 0;
    // The load once the plan is applied: every container's own weight, kept
    // and new sections; and how far its list moment is over the bound (kg·m,
    // 0 within it or without one).
    LoadBalance balance;
    double listMomentExcess = 0;
};

// The order in which a container stows the given sections so that they come
// off in laying order (the last stowed is laid first): highest sequence first,
// sections without one before all others, then one well after another.
std::vector<int> stowingOrder(const std::vector<PlanSection>& sections, std::vector<int> members);

// The stowing orders the planner tries for a set of sections, the first being
// stowingOrder's: without a laying order the order within a container is the
// planner's to choose, so the sections without one are also tried with the
// stiffest (largest minimum bend radius) on top, where the radius is largest,
// and with the thickest at the bottom. Sections with a laying order keep it.
// At most kOrderVariants; duplicates left out.
inline constexpr int kOrderVariants = 3;
std::vector<std::vector<int>> stowingOrders(const std::vector<PlanSection>& sections, const std::vector<int>& members);

// Whether a container may hold the kept sections and these new ones in stowing
// order: no red bar and none of the new ones bent below its minimum bend radius.
// fullest: the fullest bar when it holds.
bool holds(const PlanContainer& c, const std::vector<PlanSection>& sections, const std::vector<int>& ordered,
           ContainerEvaluator& evaluator, double* fullest = nullptr);

// Whether the container holds the set in any of the orders the planner tries;
// order: the first that holds.
bool holdsSet(const PlanContainer& c, const std::vector<PlanSection>& sections, const std::vector<int>& members,
              ContainerEvaluator& evaluator, std::vector<int>* order = nullptr);

// Whether a new section may lie above the container's kept sections: never
// above one laid before it.
bool orderAllows(const PlanContainer& c, const PlanSection& s);

// Constructions with randomised choices, each improved by moves between
// containers, the best kept. Objective in order: most sections stowed, fewest
// containers used, lowest fullest bar, fewest wells split. Then the best plan
// moves sections onto the containers they prefer where that opens no container
// and stows as many. Deterministic for a
// seed, a number of iterations and of calculations; the time bound only cuts it short.
Plan planLoad(const std::vector<PlanContainer>& containers, const std::vector<PlanSection>& sections,
              ContainerEvaluator& evaluator, const PlanOptions& options = {});

// First-fit-decreasing on the same judgement: the largest section first, each
// into the first container in ship order that holds it. The yardstick of the
// planner.
Plan firstFitDecreasing(const std::vector<PlanContainer>& containers, const std::vector<PlanSection>& sections,
                        ContainerEvaluator& evaluator);

} // namespace spoolmar::plan
