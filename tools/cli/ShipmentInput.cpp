#include "tools/cli/ShipmentInput.h"

#include "core/files/ShipmentFile.h"
#include "core/files/XmlDocument.h"
#include "tools/cli/FileKind.h"

bool loadShipmentForCommand(const std::string& path, Carregamento& shipment)
{
    XmlDocument doc;
    doc.fileName = path;
    try {
        doc.load();
        if (kindOfRoot(doc) != FileKind::Shipment) {
            reportBadFile(FileKind::Shipment, path, "not a shipment file");
            return false;
        }
        if (!readShipment(shipment, doc)) {
            reportBadFile(FileKind::Shipment, path, "a section names a structure or container the file does not hold");
            return false;
        }
    } catch (const std::exception& e) {
        reportBadFile(FileKind::Shipment, path, e.what());
        return false;
    }
    return true;
}
