#pragma once
#include <map>
#include <memory>

#include "core/plan/ContainerEvaluator.h"

namespace spoolmar::plan {

// Judges a list of sections on a private copy of the container, calculated
// without a canvas: the shipment and its figures are never touched.
class ScratchEvaluator final : public ContainerEvaluator {
public:
    ScratchEvaluator();
    ~ScratchEvaluator() override;
    Evaluation evaluate(const Container& settings, const std::vector<const Tramo*>& sections) override;
    // Calculations run so far.
    long long calculations() const { return calculations_; }

private:
    // One copy per container asked about, made again when its inputs change.
    std::map<const Container*, std::unique_ptr<Container>> copies_;
    long long calculations_ = 0;
};

} // namespace spoolmar::plan
