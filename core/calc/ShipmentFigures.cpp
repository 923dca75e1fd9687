/*
 * Builds the ShipmentFigures value. containerFigures runs the fill calculation for one container
 * and derives its weights, percentages, limit list and bent-section lists. totalFigures sums those
 * results into shipment totals, group totals, the load balance and the checks on unstowed
 * sections. shipmentFigures fills every container and then totals; refigureContainer redoes only
 * one container before totalling again. Groups refer to containers by their index in ship order.
 */
#include "core/calc/ShipmentFigures.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/containers/Container.h"
#include "core/records/Tramo.h"
#include "core/shipment/Carregamento.h"
#include "core/validity/Validity.h"

namespace spoolmar {

// binary_search needs bent to be sorted; containerFigures pushes indexes in ascending order.
bool ContainerFigures::isBent(int section) const { return std::ranges::binary_search(bent, section); }

bool ContainerFigures::isBentAtCentreline(int section) const
{
    return std::ranges::binary_search(bentAtCentreline, section);
}

const ContainerFigures& ShipmentFigures::of(int i) const
{
    // A single untrusted empty value that lives for the whole program, so the reference returned
    // for an out-of-range index never dangles.
    static const ContainerFigures none = [] {
        ContainerFigures f;
        f.trusted = false;
        return f;
    }();
    if (i < 0 || static_cast<size_t>(i) >= containers.size())
        return none;
    return containers[static_cast<size_t>(i)];
}

void containerFigures(const Container& c, FillDetail detail, ContainerFigures& out)
{
    out.inputs = inputsOf(c);
    std::vector<SectionInput> sections = sectionInputsOf(c);
    calculateFill(out.inputs, sections, detail, out.fill);
    const FillFigures& f = out.fill.figures;

    // out may be reused from an earlier call, so each accumulated field starts again from zero.
    out.sectionsWeight = 0;
    for (const SectionInput& s : sections)
        out.sectionsWeight += s.peso;
    out.weight = f.peso;
    out.emptyWeight = c.pCont;
    out.pctVol = f.pctVol;
    out.volume = f.volume;
    out.height = f.altura;
    out.hasClearance = c.tipo == kReel;
    out.clearance = out.hasClearance ? f.clearance : 0.0;
    out.weightPercent = weightPercent(out.inputs, f);
    out.heightPercent = heightPercent(out.inputs, f);

    out.limits.clear();
    // Limits are pushed in weight, volume, height order, so firstLimit returns the first one over
    // in that order.
    if (overLimit(out.weightPercent))
        out.limits.push_back(FillLimit::weight);
    if (overLimit(out.pctVol))
        out.limits.push_back(FillLimit::volume);
    if (overLimit(out.heightPercent))
        out.limits.push_back(FillLimit::height);

    out.bent.clear();
    out.bentAtCentreline.clear();
    for (size_t i = 0; i < out.fill.sections.size(); ++i) {
        if (out.fill.sections[i].mbrExcedido)
            out.bent.push_back(static_cast<int>(i));
        if (out.fill.sections[i].bentAtCentreline)
            out.bentAtCentreline.push_back(static_cast<int>(i));
    }

    // Any inf or NaN among these, or a failing figuresInvalid, marks the whole container
    // untrusted.
    const bool finite = std::isfinite(out.sectionsWeight) && std::isfinite(out.weight) &&
                        std::isfinite(out.emptyWeight) && std::isfinite(f.pctVol) && std::isfinite(f.volume) &&
                        std::isfinite(f.altura) && std::isfinite(out.clearance);
    out.trusted = finite && !figuresInvalid(c);
    // A winding below the deck is no clearance: an overfilled reel has none to show.
    out.clearanceValid = out.trusted && out.hasClearance && out.clearance >= 0;
}

ContainerFigures containerFigures(const Container& c, FillDetail detail)
{
    ContainerFigures out;
    containerFigures(c, detail, out);
    return out;
}

void totalFigures(ShipmentFigures& f, const Carregamento& s)
{
    const auto& list = s.navio.containers;
    // f may still hold totals from an earlier call (refigureContainer), so they are reset here.
    f.weight = f.grossWeight = f.volume = f.meanPctVol = 0;
    f.balance = {};
    f.trusted = true;
    // Maps each container object to its index, so that group members, held as pointers, can find
    // their figures. Null containers get no entry.
    std::unordered_map<const Container*, int> index;
    index.reserve(list.size());
    // Bounded by both sizes, so a figures vector shorter than the ship's list is never overrun.
    for (size_t i = 0; i < list.size() && i < f.containers.size(); ++i) {
        const ContainerFigures& c = f.containers[i];
        if (list[i])
            index.emplace(list[i].get(), static_cast<int>(i));
        f.trusted = f.trusted && c.trusted;
        f.weight += c.weight;
        f.grossWeight += c.grossWeight();
        f.volume += c.volume;
        f.meanPctVol += c.pctVol;
        if (list[i])
            f.balance.add(list[i]->x, list[i]->y, c.sectionsWeight + c.emptyWeight);
    }
    // The mean is taken over every entry, including null slots, which count as pctVol 0.
    if (!f.containers.empty())
        f.meanPctVol /= static_cast<double>(f.containers.size());

    f.groups.clear();
    for (const ContainerGroup& g : s.navio.grupos) {
        GroupFigures& out = f.groups.emplace_back();
        out.name = g.nome;
        out.colour = g.cor;
        for (const auto& m : g.membros) {
            // A member that is null or not among the ship's containers is skipped, so members
            // lists only found indexes.
            const auto at = m ? index.find(m.get()) : index.end();
            if (at == index.end())
                continue;
            const ContainerFigures& c = f.of(at->second);
            out.members.push_back(at->second);
            out.trusted = out.trusted && c.trusted;
            out.weight += c.weight;
            out.grossWeight += c.grossWeight();
        }
    }

    f.unstowed = static_cast<int>(s.naoEstivados.size());
    f.invalidUnstowed.clear();
    for (size_t i = 0; i < s.naoEstivados.size(); ++i) {
        const Tramo* t = s.naoEstivados[i].get();
        // An unstowed entry is listed by index when it is null, when it fails validation, or when
        // its est fails validation.
        if (!t || !validate(*t).empty() || (t->est && !validate(*t->est).empty()))
            f.invalidUnstowed.push_back(static_cast<int>(i));
    }
}

ShipmentFigures shipmentFigures(const Carregamento& s, FillDetail detail)
{
    ShipmentFigures f;
    const auto& list = s.navio.containers;
    // Sized to the ship's list so that indexes match ship order; a null slot stays untrusted.
    f.containers.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i])
            containerFigures(*list[i], detail, f.containers[i]);
        else
            f.containers[i].trusted = false;
    }
    totalFigures(f, s);
    return f;
}

void refigureContainer(ShipmentFigures& f, const Carregamento& s, int i, FillDetail detail)
{
    const auto& list = s.navio.containers;
    // When the counts differ, the indexes no longer line up, so everything is rebuilt.
    if (f.containers.size() != list.size()) {
        f = shipmentFigures(s, detail);
        return;
    }
    // For an out-of-range i or a null container, only the totals are recomputed.
    if (i >= 0 && static_cast<size_t>(i) < list.size() && list[static_cast<size_t>(i)])
        containerFigures(*list[static_cast<size_t>(i)], detail, f.containers[static_cast<size_t>(i)]);
    totalFigures(f, s);
}

} // namespace spoolmar
