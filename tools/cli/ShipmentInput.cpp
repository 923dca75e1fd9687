#include "tools/cli/ShipmentInput.h"

#include "core/files/ShipmentFile.h"
#include "core/files/XmlDocument.h"
#include "tools/cli/FileKind.h"

bool loadShipmentForCommand(const std::string& path, Carregamento& shipment)
{
    XmlDocument doc;
    doc.fileName = path;
    const spoolmar::ReadResult read = readShipment(shipment, doc);
    if (!read) {
        reportReadFault(FileKind::Shipment, read);
        return false;
    }
    return true;
}
