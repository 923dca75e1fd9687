#pragma once
#include "core/files/XmlDocument.h"
#include "core/shipment/Carregamento.h"

// Reads doc.fileName into an empty shipment. Throws FileFormatError on a malformed
// file; returns false when a section names a missing structure or container.
bool readShipment(Carregamento& shipment, XmlDocument& doc);
// Writes the shipment into doc and its file and marks it saved; false when the
// file could not be written (the shipment then stays unsaved).
spoolmar::SaveResult writeShipment(Carregamento& shipment, XmlDocument& doc);
