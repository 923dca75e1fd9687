// Ship file: read, draw the outline with the containers, write, read back the same.
#include <cstdio>

#include "FuzzSupport.h"
#include "core/calc/ShipOutline.h"
#include "core/draw/RecordingCanvas.h"
#include "core/formats/ShipFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quiet();
    XmlDocument doc;
    doc.fileName = fuzz::put("ship.vdn", data, size);
    Navio ship;
    if (!loadShip(ship, doc))
        return 0;
    RecordingCanvas canvas;
    spoolmar::drawShipOutline(ship, canvas, 300, 400, 3.7, true);
    spoolmar::drawShipOutline(ship, canvas, -5, 1 << 30, 1e9, true);

    XmlDocument out;
    out.fileName = fuzz::scratch("ship-out.vdn");
    FUZZ_CHECK(saveShip(ship, out));
    XmlDocument again;
    again.fileName = out.fileName;
    Navio back;
    FUZZ_CHECK(loadShip(back, again));
    FUZZ_CHECK(back.nome == ship.nome && back.lock == ship.lock);
    FUZZ_CHECK(back.containers.size() == ship.containers.size());
    FUZZ_CHECK(back.carretelTipos.size() == ship.carretelTipos.size());
    FUZZ_CHECK(back.shape.size() == ship.shape.size());
    // A second save of what was read back writes the very same file.
    XmlDocument twice;
    twice.fileName = fuzz::scratch("ship-twice.vdn");
    FUZZ_CHECK(saveShip(back, twice));
    FUZZ_CHECK(fuzz::slurp(out.fileName) == fuzz::slurp(twice.fileName));
    return 0;
}
