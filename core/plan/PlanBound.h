#pragma once
#include <vector>

#include "core/plan/LoadPlanner.h"

// A lower bound on the containers any plan needs, proven.
namespace spoolmar::plan {

// The fewest containers that any plan stowing all the given sections can use,
// kept sections' containers included, in any stowing order. Two bounds, the
// larger kept: the weights alone (the load fits in the free weight room of the
// containers used, largest rooms first); and an assignment programme in which
// each section goes to one container it may go to (the container's rules, the
// laying order of kept sections and the bend radius within the winding's
// reach) and each container holds its sections within its weight room and
// the room of its winding, measured so that no order of the sections needs
// less. The programme's proven bound is taken after a fixed number of search
// nodes, so the result is the same on any machine. Valid by construction: no
// plan beats it.
int containersLowerBound(const std::vector<PlanContainer>& containers, const std::vector<PlanSection>& sections,
                         const std::vector<int>& stowed);

} // namespace spoolmar::plan
