#pragma once
#include <vector>

#include "core/calc/FillCalculation.h"
#include "core/plan/ContainerEvaluator.h"

namespace spoolmar::plan {

// Judges a list of sections by the pure fill calculation on the container's
// inputs: the shipment and its figures are never touched, and nothing is
// copied but the few values the calculation reads.
class ScratchEvaluator final : public ContainerEvaluator {
public:
    Evaluation evaluate(const Container& settings, const std::vector<const Tramo*>& sections) override;
    // Calculations run so far.
    long long calculations() const { return calculations_; }

private:
    // Kept between calls so that their storage is reused.
    std::vector<SectionInput> inputs_;
    FillResult result_;
    long long calculations_ = 0;
};

} // namespace spoolmar::plan
