#include "core/plan/ScratchEvaluator.h"

#include <algorithm>
#include <cmath>

#include "core/calc/FillLimits.h"
#include "core/containers/Container.h"
#include "core/records/Tramo.h"

namespace spoolmar::plan {

double Evaluation::fullest() const
{
    if (!std::isfinite(weight) || !std::isfinite(volume) || !std::isfinite(height))
        return HUGE_VAL;
    return std::max({weight, volume, height});
}

bool Evaluation::withinLimits() const { return limit == FillLimit::none && std::isfinite(fullest()); }

Evaluation ScratchEvaluator::evaluate(const Container& settings, const std::vector<const Tramo*>& sections)
{
    Evaluation e;
    if (settings.tipo != kReel && settings.tipo != kBasket && settings.tipo != kCarousel) {
        // A kind the calculation does not know takes nothing.
        e.limit = FillLimit::weight;
        e.weight = HUGE_VAL;
        e.mbrExcedido.assign(sections.size(), false);
        return e;
    }
    const ContainerInputs in = inputsOf(settings);
    inputs_.clear();
    for (const Tramo* t : sections)
        inputs_.push_back(t ? sectionInputOf(*t) : SectionInput{});
    // Figures only: the planner never looks at the positions.
    calculateFill(in, inputs_, FillDetail::figures, result_);
    ++calculations_;

    e.weight = weightPercent(in, result_.figures);
    e.volume = result_.figures.pctVol;
    e.height = heightPercent(in, result_.figures);
    e.limit = firstOverLimit(in, result_.figures);
    e.mbrExcedido.reserve(sections.size());
    for (const SectionResult& s : result_.sections)
        e.mbrExcedido.push_back(s.mbrExcedido);
    return e;
}

} // namespace spoolmar::plan
