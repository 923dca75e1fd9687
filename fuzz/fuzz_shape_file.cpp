// Shape file of the ship outline: read and draw.
#include "FuzzSupport.h"
#include "core/draw/RecordingCanvas.h"
#include "core/ship/Navio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quiet();
    Navio ship;
    if (!ship.loadShape(fuzz::put("outline.shape", data, size)))
        return 0;
    RecordingCanvas canvas;
    ship.drawOutline(canvas, 100, 200, 2.5, false);
    ship.drawOutline(canvas, -2000000000, 2000000000, 1e12, false);
    return 0;
}
