#include "core/plan/ScratchEvaluator.h"

#include <algorithm>
#include <cmath>

#include "core/calc/CalcCopy.h"
#include "core/calc/ShipmentCalc.h"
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

ScratchEvaluator::ScratchEvaluator() = default;
ScratchEvaluator::~ScratchEvaluator() = default;

Evaluation ScratchEvaluator::evaluate(const Container& settings, const std::vector<const Tramo*>& sections)
{
    auto& copy = copies_[&settings];
    if (!copy)
        copy = calcCopyOf(settings);
    else
        copyCalcInputs(settings, *copy);  // the settings may have been edited since
    Evaluation e;
    if (!copy) {
        e.limit = FillLimit::weight;
        e.weight = HUGE_VAL;
        e.mbrExcedido.assign(sections.size(), false);
        return e;
    }
    std::vector<std::unique_ptr<Tramo>> list;
    list.reserve(sections.size());
    for (const Tramo* t : sections)
        list.push_back(std::make_unique<Tramo>(t ? *t : Tramo{}));
    copy->clearTramos();
    copy->addTramos(std::move(list));
    calculateContainer(*copy);
    ++calculations_;

    e.weight = weightPercent(*copy);
    e.volume = volumePercent(*copy);
    e.height = heightPercent(*copy);
    e.limit = firstOverLimit(*copy);
    e.mbrExcedido.reserve(sections.size());
    for (const auto& t : copy->tramos())
        e.mbrExcedido.push_back(t->mbrExcedido);
    copy->clearTramos();
    return e;
}

} // namespace spoolmar::plan
