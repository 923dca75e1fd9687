#pragma once
#include <array>
#include <unordered_map>
#include <vector>

#include "core/calc/FillCalculation.h"
#include "core/calc/Winding.h"
#include "core/plan/ContainerEvaluator.h"

namespace spoolmar::plan {

// Judges a list of sections by the pure fill calculation on the container's
// inputs: the shipment and its figures are never touched, and nothing is
// copied but the few values the calculation reads.
//
// judge() remembers, per container, the last few lists it wound and the
// winding's state after each of their sections: a list that begins like one of
// them (a section added after some of them, one taken out near the top) is
// wound from where the two part. Lists are compared by the values the calculation
// reads, so a remembered state is never taken for other inputs.
class ScratchEvaluator final : public ContainerEvaluator {
public:
    Evaluation evaluate(const Container& settings, const std::vector<const Tramo*>& sections) override;
    Verdict judge(const Container& settings, const std::vector<const Tramo*>& sections, size_t firstNew) override;
    // Calculations run so far (a judgement wound only in part counts as one).
    long long calculations() const { return calculations_; }

private:
    // The last list judged on a container, wound.
    struct Wound {
        ContainerInputs container;
        std::vector<SectionInput> sections;
        std::vector<bool> bent;            // per section
        std::vector<WindingState> states;  // states[k]: after the first k sections
    };

    // The last few lists judged on a container: trial loads of a search
    // alternate between a few beginnings.
    struct Remembered {
        std::array<Wound, 4> lists;
        size_t next = 0;  // the slot to reuse next
    };

    // Kept between calls so that their storage is reused.
    std::vector<SectionInput> inputs_;
    FillResult result_;
    std::unordered_map<const Container*, Remembered> wound_;
    long long calculations_ = 0;
};

} // namespace spoolmar::plan
