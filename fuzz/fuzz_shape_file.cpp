// Shape file of the ship outline: read and draw.
#include "FuzzSupport.h"
#include "core/calc/ShipOutline.h"
#include "core/draw/RecordingCanvas.h"
#include "core/formats/ShapeFile.h"
#include "core/ship/Navio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quiet();
    Navio ship;
    // Input the reader refuses is not a finding: the run ends there, and only loaded outlines are
    // drawn.
    if (!spoolmar::loadShape(ship, fuzz::put("outline.shape", data, size)))
        return 0;
    RecordingCanvas canvas;
    spoolmar::drawShipOutline(ship, canvas, 100, 200, 2.5, false);
    // An extreme origin and a huge scale push the outline's coordinate arithmetic toward overflow;
    // only a crash counts here.
    spoolmar::drawShipOutline(ship, canvas, -2000000000, 2000000000, 1e12, false);
    return 0;
}
