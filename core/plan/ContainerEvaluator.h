#pragma once
#include <cmath>
#include <vector>

#include "core/calc/FillLimits.h"

class Container;
struct Tramo;

namespace spoolmar::plan {

// The figures of one container holding a list of sections, as its page would
// judge them.
struct Evaluation {
    double weight = 0;  // shares behind the three bars, percent
    double volume = 0;
    double height = 0;
    FillLimit limit = FillLimit::none;  // first red bar in page order
    std::vector<bool> mbrExcedido;      // one per section, in the order given
    // The fullest of the three bars; a figure that is not a number counts as
    // over every limit so that it is never taken for room.
    double fullest() const;
    // No red bar and every figure a number.
    bool withinLimits() const;
};

// Whether a load may stand, as the planner asks it: no red bar, every figure
// a number, and none of the sections from a given one on bent below its
// minimum bend radius.
struct Verdict {
    bool holds = false;
    double fullest = HUGE_VAL;  // the fullest bar, when it holds
};

// The one question the planner asks of the calculation. The planner knows
// nothing else of how containers wind their sections, so a faster or pure
// calculation replaces only the implementation.
class ContainerEvaluator {
public:
    virtual ~ContainerEvaluator() = default;
    // settings: the container whose geometry, capacity and safety factors count
    // (its own sections are not read); sections: the stowing order to judge.
    virtual Evaluation evaluate(const Container& settings, const std::vector<const Tramo*>& sections) = 0;
    // The verdict on the list, the sections from firstNew on being the ones
    // that must not be bent. An implementation may stop as soon as the answer
    // is known and reuse what it wound before; the answer stays exactly the
    // one evaluate gives.
    virtual Verdict judge(const Container& settings, const std::vector<const Tramo*>& sections, size_t firstNew);
};

} // namespace spoolmar::plan
