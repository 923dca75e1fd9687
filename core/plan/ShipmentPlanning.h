#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/plan/LoadPlanner.h"

class Carregamento;
struct Tramo;

namespace spoolmar::plan {

// A plan for a shipment: the new sections, the shipment's own ones (kept where
// they are, or planned again), and the plan's application. Planning reads the
// shipment only; nothing changes until apply.
class ShipmentPlanning {
public:
    // sections: new sections whose est, poco and tipo point into the shipment;
    // sequences: their laying order (0 when not given), one per section.
    // replan: the shipment's own sections are planned again with the new ones,
    // but for the pinned ones, the sections beneath them and a pinned container's;
    // replanSequences gives their laying order by section number (letter case ignored).
    // pins: section number to the name of the container it must go to (letter
    // case ignored), for new and planned-again sections alike; a name no
    // container has pins nothing. preferences: section number to the container
    // or group it stays on where that costs no container (preferredContainers).
    // A section neither names keeps what its own askedContainer and preferred say.
    ShipmentPlanning(Carregamento& shipment, std::vector<std::unique_ptr<Tramo>> sections,
                     const std::vector<int>& sequences, bool replan,
                     const std::vector<std::pair<std::string, int>>& replanSequences = {},
                     const std::vector<std::pair<std::string, std::string>>& pins = {},
                     const std::vector<std::pair<std::string, std::string>>& preferences = {});
    ~ShipmentPlanning();
    ShipmentPlanning(const ShipmentPlanning&) = delete;
    ShipmentPlanning& operator=(const ShipmentPlanning&) = delete;

    Plan run(ContainerEvaluator& evaluator, const PlanOptions& options);

    const std::vector<PlanContainer>& containers() const { return containers_; }
    const std::vector<PlanSection>& sections() const { return sections_; }

    // Puts the plan into the shipment. Sections the plan leaves out are handed
    // back (planned-again ones included, taken out of their containers).
    std::vector<std::unique_ptr<Tramo>> apply(const Plan& plan);

private:
    Carregamento& shipment_;
    bool replan_;
    std::vector<std::unique_ptr<Tramo>> owned_;  // the new sections, until applied
    std::vector<PlanContainer> containers_;
    std::vector<PlanSection> sections_;  // new ones first, then planned-again ones
};

// The container of the shipment's ship with this name (letter case ignored), -1 when none.
int containerNamed(const Carregamento& shipment, const std::string& name);

// The containers a preference names, in ship order: the one of that name, or
// every one of that group (letter case ignored); none when it names neither.
std::vector<int> preferredContainers(const Carregamento& shipment, const std::string& name);

// A section's well for the planner: its id, or -1 when the well has no name.
int wellOf(const Tramo& t);

} // namespace spoolmar::plan
