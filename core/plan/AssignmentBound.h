#pragma once
#include <vector>

// The fewest containers an assignment of items can open, bounded from below by
// an integer programme: each item to one container it is allowed in, each
// container holding its items within its rooms. Only this file's source knows
// the solver.
namespace spoolmar::plan {

struct AssignmentItem {
    struct Option {
        int container = 0;
        std::vector<double> use;  // per resource, as a share of that container's room (0..1)
    };
    std::vector<Option> options;  // the containers it may go to
};

struct AssignmentModel {
    int containers = 0;
    int resources = 0;
    std::vector<bool> open;  // per container: in use already, counted whatever the items do
    std::vector<AssignmentItem> items;
};

// A lower bound on the containers opened (the open ones included) by any
// assignment of every item. Valid even when the search stops at its node
// limit: it is the solver's proven bound, never a solution found. Returns -1
// when the programme could not be solved (the caller keeps a simpler bound);
// an item without options makes the programme infeasible, also -1.
int assignmentLowerBound(const AssignmentModel& model, int nodeLimit);

} // namespace spoolmar::plan
