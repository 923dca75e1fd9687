#pragma once
#include <vector>

#include "core/plan/LoadPlanner.h"

// A lower bound on the containers any plan needs, proven by the weights alone.
namespace spoolmar::plan {

// The fewest containers that any plan stowing all the given sections can use,
// kept sections' containers included: a container takes a load only while its
// weight bar stays below 100 %, so the load must fit in the free weight room of
// the containers used (the largest rooms first), and two sections that
// together outweigh the largest room never share a container. Containers the
// planner may not use take nothing. Valid by construction: no plan beats it.
int containersLowerBound(const std::vector<PlanContainer>& containers, const std::vector<PlanSection>& sections,
                         const std::vector<int>& stowed);

} // namespace spoolmar::plan
