// Shipment file: read, calculate every container without and with a canvas, write,
// read back and compare.
#include "FuzzSupport.h"
#include "core/calc/ShipmentCalc.h"
#include "core/draw/RecordingCanvas.h"
#include "core/files/ShipmentFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quiet();
    Carregamento shipment;
    XmlDocument doc;
    doc.fileName = fuzz::put("shipment.vdf", data, size);
    if (!readShipment(shipment, doc))
        return 0;
    for (const auto& c : shipment.navio.containers) {
        if (!c)
            continue;
        calculateContainer(*c);
        RecordingCanvas canvas;
        calculateContainer(*c, &canvas);
    }
    shipment.pesoTotal();
    shipment.volumeTotal();

    XmlDocument out;
    out.fileName = fuzz::scratch("shipment-out.vdf");
    FUZZ_CHECK(writeShipment(shipment, out));
    Carregamento back;
    XmlDocument in;
    in.fileName = out.fileName;
    const spoolmar::ReadResult read = readShipment(back, in);
    if (!read)
        std::fprintf(stderr, "written shipment refused: %s\n", read.detail.c_str());
    FUZZ_CHECK(read);
    FUZZ_CHECK(back.nome == shipment.nome);
    FUZZ_CHECK(back.navio.containers.size() == shipment.navio.containers.size());
    FUZZ_CHECK(back.estruturas.numEstruturas() == shipment.estruturas.numEstruturas());
    for (size_t i = 0; i < shipment.navio.containers.size(); ++i)
        FUZZ_CHECK(back.navio.containers[i]->tramos().size() == shipment.navio.containers[i]->tramos().size());
    return 0;
}
