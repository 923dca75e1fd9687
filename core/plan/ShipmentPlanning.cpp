/*
 * Gathers a shipment's sections and containers into the planner's inputs, hands them to planLoad,
 * and writes the resulting plan back. The constructor fills sections_ with the new sections first,
 * at the same indices as in owned_, then, when replanning, each container's stowed sections above
 * its kept ones. containers_ gets one entry per slot of the ship's list, empty slots included, so
 * a container's index in a plan is its index on the ship. run only reads these lists; apply takes
 * ownership of every planned section, stows each into the container its plan names and returns the
 * rest.
 */
#include "core/plan/ShipmentPlanning.h"

#include "core/containers/Container.h"
#include "core/plan/ContainerRules.h"
#include "core/records/Poco.h"
#include "core/records/Tramo.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Text.h"

namespace spoolmar::plan {

// Gives -1 both when the section has no well and when its well's name is empty; a named well gives
// its id.
int wellOf(const Tramo& t) { return t.poco && !t.poco->nome.empty() ? t.poco->id : -1; }

int containerNamed(const Carregamento& shipment, const std::string& name)
{
    const auto& list = shipment.navio.containers;
    // The first match in ship order wins; empty slots are skipped.
    for (size_t c = 0; c < list.size(); ++c)
        if (list[c] && sameText(list[c]->nome, name))
            return static_cast<int>(c);
    return -1;
}

std::vector<int> preferredContainers(const Carregamento& shipment, const std::string& name)
{
    std::vector<int> out;
    if (name.empty())
        return out;
    // A container's own name wins over a group of that name, and gives just that one container.
    if (const int c = containerNamed(shipment, name); c >= 0)
        return {c};
    const auto& list = shipment.navio.containers;
    for (size_t c = 0; c < list.size(); ++c)
        if (list[c] && !list[c]->group.empty() && sameText(list[c]->group, name))
            out.push_back(static_cast<int>(c));
    return out;
}

ShipmentPlanning::ShipmentPlanning(Carregamento& shipment, std::vector<std::unique_ptr<Tramo>> sections,
                                   const std::vector<int>& sequences, bool replan,
                                   const std::vector<std::pair<std::string, int>>& replanSequences,
                                   const std::vector<std::pair<std::string, std::string>>& pins,
                                   const std::vector<std::pair<std::string, std::string>>& preferences)
    : shipment_(shipment), replan_(replan), owned_(std::move(sections))
{
    // The list's word on a section first, else what the section keeps from its own list.
    auto wordOn = [](const std::vector<std::pair<std::string, std::string>>& words, const Tramo& t,
                     const std::string& kept) -> const std::string& {
        // The first entry with this section number and a non-empty name wins; entries with empty
        // names fall through to what the section kept.
        for (const auto& [num, name] : words)
            if (!name.empty() && sameText(num, t.num))
                return name;
        return kept;
    };
    auto pinOf = [&](const Tramo& t) {
        const std::string& name = wordOn(pins, t, t.askedContainer);
        // A name that no container has gives -1, the same as no pin at all.
        return name.empty() ? -1 : containerNamed(shipment, name);
    };
    auto preferenceOf = [&](const Tramo& t) { return preferredContainers(shipment, wordOn(preferences, t, t.preferred)); };
    // A section beyond the end of sequences gets 0, no laying order.
    for (size_t i = 0; i < owned_.size(); ++i)
        sections_.push_back({owned_[i].get(), i < sequences.size() ? sequences[i] : 0, wellOf(*owned_[i]),
                             pinOf(*owned_[i]), preferenceOf(*owned_[i])});
    for (const auto& c : shipment.navio.containers) {
        PlanContainer pc;
        pc.container = c.get();
        // An empty slot still gets its entry, only without a refusal or kept sections.
        if (c) {
            pc.refusal = containerRefusal(*c);
            // Planned again, a container keeps its sections up to its topmost
            // pinned one (all of them when it is pinned itself): those below a
            // pinned section cannot come off without moving it.
            size_t keep = c->tramos().size();
            // With pinned sections at indices 1 and 3 of five, keep ends at 4 and only index 4 is
            // planned again; without replanning every section is kept.
            if (replan && !c->pinned) {
                keep = 0;
                for (size_t i = 0; i < c->tramos().size(); ++i)
                    if (c->tramos()[i]->pinned)
                        keep = i + 1;
            }
            for (size_t i = 0; i < c->tramos().size(); ++i) {
                const auto& t = c->tramos()[i];
                if (i < keep) {
                    pc.kept.push_back(t.get());
                    // keptFirstLaid ends as the smallest positive sequence among the kept
                    // sections; on a tie the lower one keeps its name.
                    if (t->sequence > 0 && (pc.keptFirstLaid == 0 || t->sequence < pc.keptFirstLaid)) {
                        pc.keptFirstLaid = t->sequence;
                        pc.keptFirstLaidName = t->num;
                    }
                    continue;
                }
                // The list's word on its laying order, else the one the shipment keeps.
                int sequence = t->sequence;
                // The last matching entry with a positive order wins; zero or negative entries
                // leave the stored order.
                for (const auto& [num, seq] : replanSequences)
                    if (sameText(num, t->num) && seq > 0)
                        sequence = seq;
                sections_.push_back({t.get(), sequence, wellOf(*t), pinOf(*t), preferenceOf(*t)});
            }
        }
        containers_.push_back(std::move(pc));
    }
}

ShipmentPlanning::~ShipmentPlanning() = default;

Plan ShipmentPlanning::run(ContainerEvaluator& evaluator, const PlanOptions& options)
{
    return planLoad(containers_, sections_, evaluator, options);
}

std::vector<std::unique_ptr<Tramo>> ShipmentPlanning::apply(const Plan& plan)
{
    // Every section the plan places, owned here while the containers are refilled.
    std::vector<std::unique_ptr<Tramo>> all(sections_.size());
    // The new sections were pushed first in the constructor, so their indices in owned_ and in
    // sections_ agree.
    for (size_t i = 0; i < owned_.size(); ++i)
        all[i] = std::move(owned_[i]);
    owned_.clear();
    // Sections planned again still sit in their containers; each is taken out so that it is owned
    // here before any container is refilled.
    if (replan_)
        for (size_t i = 0; i < sections_.size(); ++i)
            if (!all[i]) {
                Tramo* t = const_cast<Tramo*>(sections_[i].tramo);
                for (const auto& c : shipment_.navio.containers)
                    if (c && c->indexOf(t) >= 0) {
                        all[i] = c->removeTramo(t);
                        break;
                    }
            }
    // Every section keeps its laying order, stowed or not.
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i])
            all[i]->sequence = sections_[i].sequence;
    // Container indices past the ship's list are ignored.
    for (size_t c = 0; c < plan.stowed.size() && c < shipment_.navio.containers.size(); ++c)
        for (int s : plan.stowed[c]) {
            auto& t = all[static_cast<size_t>(s)];
            // An index whose section was already moved, or was never found, is skipped.
            if (!t)
                continue;
            t->cont = static_cast<int32_t>(c);
            shipment_.addTramo(std::move(t));
        }
    // What is left is every section no container took, in sections_ order.
    std::vector<std::unique_ptr<Tramo>> left;
    for (auto& t : all)
        if (t)
            left.push_back(std::move(t));
    return left;
}

} // namespace spoolmar::plan
