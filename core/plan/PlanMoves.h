#pragma once
#include <random>
#include <vector>

#include "core/plan/PlanState.h"

// The planner's moves on a working state: the greedy construction, and the
// relocations, exchanges and repairs that improve a plan. Internal to the
// planner.
namespace spoolmar::plan {

class PlanMoves {
public:
    explicit PlanMoves(PlanState& state) : state_(state) {}

    // Builds a plan greedily, the largest section first; above 0, randomness
    // perturbs the order and sometimes takes the second choice.
    void construct(std::mt19937& rng, double randomness);
    // Empties whole containers into the other used ones while it can.
    void reduceContainers();
    // Left-out sections: any container with room, used ones first; else room
    // made by moving one section on.
    void placeLeftOut(std::mt19937& rng);
    // Left-out sections: room cleared by moving out the few sections that block them.
    void clearRoomForLeftOut(std::mt19937& rng);
    // Left-out sections: each takes the place of a stowed one that finds room elsewhere.
    void ejectForLeftOut();
    // Lowers the fullest bar by moves and exchanges out of the fullest container.
    void balance();
    // Brings sections of one well together where the bars allow.
    void gatherWells();
    // Sections off the containers they prefer: each moves onto one of them that
    // is in use, or changes places with a section there that prefers nothing it
    // would lose, where both containers hold. No container more is used, no
    // section left out, the list moment no further over its bound. Spends at
    // most `calculations` container calculations.
    void keepPreferences(long long calculations);

private:
    bool place(int s, std::mt19937& rng, double randomness);
    bool emptyInto(int c);
    bool emptyInto(int c, bool largestFirst);
    bool emptyByTrading(int c);
    bool makeRoomFor(int s, int away, bool open = false);
    bool clearRoomFor(int s, std::mt19937& rng, int depth = 1, int away = -1);
    void bringCompanion(int s);
    std::vector<std::vector<int>> wellCounts() const;
    int splitChange(const std::vector<std::vector<int>>& counts, int a, int x, int b, int y) const;
    void swapWells(double limit);

    PlanState& state_;
};

} // namespace spoolmar::plan
