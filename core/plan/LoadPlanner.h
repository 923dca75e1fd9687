#pragma once
#include <functional>
#include <vector>

#include "core/plan/ContainerEvaluator.h"
#include "core/plan/ContainerRules.h"

class Container;
struct Tramo;

// Planning the load: which container takes each new section, and in what order.
namespace spoolmar::plan {

struct PlanSection {
    const Tramo* tramo = nullptr;  // must outlive the planning
    int sequence = 0;              // laying order, 1 laid first; 0 when not given
    int well = -1;                 // well id, -1 for none
};

struct PlanContainer {
    const Container* container = nullptr;  // its settings; its own sections are not read
    std::vector<const Tramo*> kept;        // sections that stay, in stowing order, below the new ones
    ContainerRefusal refusal = ContainerRefusal::none;
};

enum class Unstowable {
    noContainerAllowed,  // every container is refused by its rules
    tooLong,             // no allowed container takes it, even on its own
    belowMbrEverywhere,  // every container that takes it bends it below its minimum bend radius
    noRoom,              // it fits alone, but not beside the other sections
};

struct UnstowedSection {
    int section = 0;  // index into the sections given
    Unstowable reason = Unstowable::noRoom;
};

struct PlanOptions {
    unsigned seed = 1;
    double seconds = 10;       // bound on the wall time; the plan found so far is kept
    int iterations = 64;       // constructions with their local search
    // Bound on the container calculations after the first construction; 0:
    // 24 a section and 500 more (a few hundred calculations of the whole
    // shipment), raised to 400 a section while sections are left out for
    // want of room.
    long long calculations = 0;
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
    bool cancelled = false;
    int iterations = 0;
};

// The order in which a container stows the given sections so that they come
// off in laying order (the last stowed is laid first): highest sequence first,
// sections without one before all others, then one well after another.
std::vector<int> stowingOrder(const std::vector<PlanSection>& sections, std::vector<int> members);

// Whether a container may hold the kept sections and these new ones in stowing
// order: no red bar and none of the new ones bent below its minimum bend radius.
// fullest: the fullest bar when it holds.
bool holds(const PlanContainer& c, const std::vector<PlanSection>& sections, const std::vector<int>& ordered,
           ContainerEvaluator& evaluator, double* fullest = nullptr);

// Constructions with randomised choices, each improved by moves between
// containers, the best kept. Objective in order: most sections stowed, fewest
// containers used, lowest fullest bar, fewest wells split. Deterministic for a
// seed, a number of iterations and of calculations; the time bound only cuts it short.
Plan planLoad(const std::vector<PlanContainer>& containers, const std::vector<PlanSection>& sections,
              ContainerEvaluator& evaluator, const PlanOptions& options = {});

// First-fit-decreasing on the same judgement: the largest section first, each
// into the first container in ship order that holds it. The yardstick of the
// planner.
Plan firstFitDecreasing(const std::vector<PlanContainer>& containers, const std::vector<PlanSection>& sections,
                        ContainerEvaluator& evaluator);

} // namespace spoolmar::plan
