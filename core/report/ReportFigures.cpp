/*
 * Uses the job's figures when it brings them, else those computed once in the constructor, and
 * finds a container's figures by its position in the ship's container list.
 */
#include "core/report/ReportFigures.h"

#include "core/containers/Container.h"
#include "core/shipment/Carregamento.h"

namespace spoolmar::report {

ReportFigures::ReportFigures(const ReportJob& job) : job_(job)
{
    if (!job_.figures && job_.shipment)
        own_ = shipmentFigures(*job_.shipment);
}

const ContainerFigures& ReportFigures::of(const Container& c) const
{
    const ShipmentFigures& f = all();
    // Without a shipment, or for a container not in the ship's list, the figures asked for are
    // those of index -1.
    if (!job_.shipment)
        return f.of(-1);
    const auto& list = job_.shipment->navio.containers;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c)
            return f.of(static_cast<int>(i));
    return f.of(-1);
}

}  // namespace spoolmar::report
