/*
 * Opens a shipment file for a command: the name is first resolved to a readable path, whose
 * failure readableInput has already reported, and a reader's fault is reported as a shipment
 * file's.
 */
#include "tools/cli/ShipmentInput.h"

#include "core/formats/ShipmentFile.h"
#include "core/formats/XmlDocument.h"
#include "tools/cli/FileKind.h"
#include "tools/cli/StandardStreams.h"

bool loadShipmentForCommand(const std::string& path, Carregamento& shipment)
{
    const auto readable = readableInput(path);
    if (!readable)
        return false;
    XmlDocument doc;
    doc.fileName = *readable;
    const spoolmar::ReadResult read = readShipment(shipment, doc);
    if (!read) {
        reportReadFault(FileKind::Shipment, read);
        return false;
    }
    return true;
}
