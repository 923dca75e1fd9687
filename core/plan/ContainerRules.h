#pragma once

class Container;

namespace spoolmar::plan {

// Why the planner leaves a container alone.
enum class ContainerRefusal {
    none,
    ruleApplies,         // the container's diameter rule is in force for its mounted reel type
    reelTypeNotAllowed,  // the mounted reel type is not one of the position's allowed types
    invalid,             // its values break a validity rule: no figure of it can be trusted
};

// Whether the planner may stow sections on the container. A rule in force
// stands for a warning the vessel's owner wants a person to weigh, so the
// planner never decides it alone.
ContainerRefusal containerRefusal(const Container& c);

} // namespace spoolmar::plan
