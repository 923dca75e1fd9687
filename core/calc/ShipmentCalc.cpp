/*
 * Recomputes container figures. With a canvas it goes through the container's own calcula, which
 * draws; without one it uses the shared fill calculation, whose figures applyFigures writes back.
 */
#include "core/calc/ShipmentCalc.h"

#include "core/calc/FillCalculation.h"
#include "core/containers/Container.h"
#include "core/shipment/Carregamento.h"

void calculateContainer(Container& c, Canvas* canvas, int width, int height)
{
    // The weight is refreshed first, so that either path reads the current sections.
    c.recalcPeso();
    if (canvas) {
        // calcula takes height before width.
        c.calcula(canvas, 0, 0, height, width);
        return;
    }
    using namespace spoolmar;
    applyFigures(c, calculateFill(inputsOf(c), sectionInputsOf(c), FillDetail::figures));
}

void calculateShipment(Carregamento& shipment)
{
    // Null container slots are skipped.
    for (const auto& c : shipment.navio.containers)
        if (c)
            calculateContainer(*c);
}
