#include "core/plan/PlanBound.h"

#include <algorithm>
#include <functional>

#include "core/containers/Container.h"
#include "core/records/Tramo.h"

namespace spoolmar::plan {

int containersLowerBound(const std::vector<PlanContainer>& containers, const std::vector<PlanSection>& sections,
                         const std::vector<int>& stowed)
{
    // Free weight room of each container the planner may fill, in kg before
    // the safety factor.
    int keptUsed = 0;
    double keptRoom = 0;
    std::vector<double> freeRooms;
    for (const PlanContainer& c : containers) {
        if (!c.kept.empty())
            ++keptUsed;
        if (!c.container || c.refusal != ContainerRefusal::none || !(c.container->cap > 0) ||
            !(c.container->fSegPeso > 0))
            continue;
        double kept = 0;
        for (const Tramo* t : c.kept)
            kept += t ? t->peso() : 0;
        const double room = std::max(0.0, c.container->cap / c.container->fSegPeso - kept);
        if (c.kept.empty())
            freeRooms.push_back(room);
        else
            keptRoom += room;
    }
    double weight = 0;
    std::vector<double> weights;
    for (int s : stowed) {
        const Tramo* t = sections[static_cast<size_t>(s)].tramo;
        const double w = t ? t->peso() : 0;
        weight += w;
        weights.push_back(w);
    }
    if (weights.empty())
        return keptUsed;
    // The weight not taken by containers in use already needs the largest
    // empty ones.
    std::sort(freeRooms.begin(), freeRooms.end(), std::greater<>());
    int fresh = 0;
    double room = keptRoom;
    // The margins keep the bound on the safe side of rounding.
    while (room < weight * (1 - 1e-9) && fresh < static_cast<int>(freeRooms.size()))
        room += freeRooms[static_cast<size_t>(fresh++)];
    const int byWeight = keptUsed + fresh;
    // Sections over half the largest room: no two of them share a container.
    double largest = 0;
    for (const PlanContainer& c : containers)
        if (c.container && c.refusal == ContainerRefusal::none && c.container->cap > 0 && c.container->fSegPeso > 0)
            largest = std::max(largest, c.container->cap / c.container->fSegPeso);
    const int heavy = static_cast<int>(
        std::count_if(weights.begin(), weights.end(), [&](double w) { return 2 * w > largest * (1 + 1e-9); }));
    return std::max(byWeight, heavy);
}

} // namespace spoolmar::plan
