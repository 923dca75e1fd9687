// Shipment file: read, read again from the whole document tree and compare,
// calculate every container without and with a canvas, write, read back and
// compare.
#include "FuzzSupport.h"
#include "core/calc/FillDrawing.h"
#include "core/calc/ShipmentFigures.h"
#include "core/draw/RecordingCanvas.h"
#include "core/formats/ShipmentFile.h"
#include "core/formats/XmlFileRead.h"

namespace {

// The shipment as the writer puts it.
std::string written(Carregamento& shipment, const char* name)
{
    XmlDocument out;
    out.fileName = fuzz::scratch(name);
    FUZZ_CHECK(writeShipment(shipment, out));
    return fuzz::slurp(out.fileName);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quiet();
    Carregamento shipment;
    XmlDocument doc;
    doc.fileName = fuzz::put("shipment.vdf", data, size);
    const spoolmar::ReadResult read = readShipment(shipment, doc);

    // The sections are read apart from the tree; read from the tree they must
    // be the same, and so must a refusal.
    Carregamento fromTree;
    XmlDocument whole;
    whole.fileName = doc.fileName;
    spoolmar::ReadResult treeRead = spoolmar::loadXmlFile(whole);
    if (treeRead)
        treeRead = readShipmentDocument(fromTree, whole);
    FUZZ_CHECK(static_cast<bool>(read) == static_cast<bool>(treeRead));
    FUZZ_CHECK(read.fault == treeRead.fault);
    if (!read)
        return 0;
    FUZZ_CHECK(written(shipment, "apart.vdf") == written(fromTree, "tree.vdf"));

    // Every figure and picture of whatever the reader took, without a crash.
    const spoolmar::ShipmentFigures figures = spoolmar::shipmentFigures(shipment);
    for (size_t i = 0; i < shipment.navio.containers.size(); ++i) {
        if (!shipment.navio.containers[i])
            continue;
        RecordingCanvas canvas;
        spoolmar::drawFill(*shipment.navio.containers[i], figures.of(static_cast<int>(i)).fill, canvas,
                           {0, 0, kDefaultDrawHeight, kDefaultDrawWidth});
    }

    XmlDocument out;
    out.fileName = fuzz::scratch("shipment-out.vdf");
    FUZZ_CHECK(writeShipment(shipment, out));
    Carregamento back;
    XmlDocument in;
    in.fileName = out.fileName;
    const spoolmar::ReadResult readBack = readShipment(back, in);
    if (!readBack)
        std::fprintf(stderr, "written shipment refused: %s\n", readBack.detail.c_str());
    FUZZ_CHECK(readBack);
    FUZZ_CHECK(back.nome == shipment.nome);
    FUZZ_CHECK(back.navio.containers.size() == shipment.navio.containers.size());
    FUZZ_CHECK(back.estruturas.numEstruturas() == shipment.estruturas.numEstruturas());
    for (size_t i = 0; i < shipment.navio.containers.size(); ++i)
        FUZZ_CHECK(back.navio.containers[i]->tramos().size() == shipment.navio.containers[i]->tramos().size());
    return 0;
}
