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

Verdict ContainerEvaluator::judge(const Container& settings, const std::vector<const Tramo*>& sections, size_t firstNew)
{
    const Evaluation e = evaluate(settings, sections);
    Verdict v;
    v.holds = e.withinLimits();
    for (size_t i = firstNew; i < e.mbrExcedido.size() && v.holds; ++i)
        v.holds = !e.mbrExcedido[i];
    if (v.holds)
        v.fullest = e.fullest();
    return v;
}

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
        e.mbrExcedido.push_back(s.mbrExcedido || s.bentAtCentreline);
    return e;
}

} // namespace spoolmar::plan

namespace spoolmar::plan {

Verdict ScratchEvaluator::judge(const Container& settings, const std::vector<const Tramo*>& sections, size_t firstNew)
{
    if (settings.tipo != kReel && settings.tipo != kBasket && settings.tipo != kCarousel)
        return {};  // a kind the calculation does not know takes nothing
    ++calculations_;
    const ContainerInputs in = inputsOf(settings);
    inputs_.clear();
    // The height never falls as the winding goes on unless a pipe has a
    // negative diameter: only then is a height over its limit final.
    bool heightFinal = true;
    for (const Tramo* t : sections) {
        inputs_.push_back(t ? sectionInputOf(*t) : SectionInput{});
        heightFinal = heightFinal && !(inputs_.back().hasStructure && inputs_.back().diamExt < 0);
    }

    // The remembered list that shares the longest beginning with this one;
    // when none shares any, the one used longest ago makes room for it.
    Remembered& r = wound_[&settings];
    Wound* chosen = nullptr;
    size_t from = 0;
    for (Wound& candidate : r.lists) {
        if (!(candidate.container == in) || candidate.states.empty())
            continue;
        size_t k = 0;
        while (k < inputs_.size() && k < candidate.sections.size() && inputs_[k] == candidate.sections[k])
            ++k;
        if (!chosen || k > from) {
            chosen = &candidate;
            from = k;
        }
    }
    if (!chosen || from == 0) {
        chosen = &r.lists[r.next];
        r.next = (r.next + 1) % r.lists.size();
        if (!(chosen->container == in)) {
            chosen->container = in;
            chosen->states.clear();
        }
        from = 0;
    }
    Wound& w = *chosen;
    Winding winding(in, FillDetail::figures, result_);
    if (w.states.empty())
        w.states.push_back(winding.state());
    w.sections.resize(from);
    w.bent.resize(from);
    w.states.resize(from + 1);
    for (size_t i = firstNew; i < from; ++i)
        if (w.bent[i])
            return {};
    winding.resume(w.states[from]);

    FillFigures running;
    for (size_t i = from; i < inputs_.size(); ++i) {
        winding.add(inputs_[i]);
        // Bent by either test: the planner leaves a section where a person would.
        const bool bent = result_.sections.back().mbrExcedido || result_.sections.back().bentAtCentreline;
        w.sections.push_back(inputs_[i]);
        w.bent.push_back(bent);
        w.states.push_back(winding.state());
        if (bent && i >= firstNew)
            return {};
        running.altura = winding.height();
        if (heightFinal && overLimit(heightPercent(in, running)))
            return {};
    }
    winding.storeFigures();
    Evaluation e;
    e.weight = weightPercent(in, result_.figures);
    e.volume = result_.figures.pctVol;
    e.height = heightPercent(in, result_.figures);
    e.limit = firstOverLimit(in, result_.figures);
    Verdict v;
    v.holds = e.withinLimits();
    if (v.holds)
        v.fullest = e.fullest();
    return v;
}

} // namespace spoolmar::plan
