#include "core/calc/ShipmentCalc.h"

#include "core/containers/Container.h"
#include "core/draw/MeasuringCanvas.h"
#include "core/shipment/Carregamento.h"

void calculateContainer(Container& c, Canvas* canvas, int width, int height)
{
    c.recalcPeso();
    if (canvas) {
        c.calcula(canvas, 0, 0, height, width);
    } else {
        MeasuringCanvas measuring;
        c.calcula(&measuring, 0, 0, height, width);
    }
}

void calculateShipment(Carregamento& shipment)
{
    for (const auto& c : shipment.navio.containers)
        if (c)
            calculateContainer(*c);
}
