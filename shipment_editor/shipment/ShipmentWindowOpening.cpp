/*
 * Opens a shipment file into a new window. It hashes the file, reads it into a fresh Carregamento,
 * and only on a successful read builds the window, whose document then watches the file against
 * the hash taken before reading.
 */
#include "shipment_editor/shipment/ShipmentWindowOpening.h"

#include "core/formats/ShipmentFile.h"
#include "core/shipment/Carregamento.h"
#include "desktop/DiskWatch.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"

OpenedShipmentWindow openShipmentWindow(const QString& path, QWidget* parent)
{
    OpenedShipmentWindow opened;
    auto shipment = std::make_unique<Carregamento>();
    XmlDocument doc;
    doc.fileName = path.toStdString();
    // Taken before the read: a change during it counts as a change made elsewhere.
    const QByteArray hash = spoolmar::DiskWatch::hashOf(path);
    opened.read = readShipment(*shipment, doc);
    if (opened.read) {
        opened.window = std::make_unique<TfrmCarregamento>(std::move(shipment), path, parent);
        opened.window->document().disk().track(path, hash);
    }
    return opened;
}
