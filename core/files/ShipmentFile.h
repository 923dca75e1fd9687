#pragma once
#include "core/files/ReadResult.h"
#include "core/files/XmlDocument.h"
#include "core/shipment/Carregamento.h"

// Reads a loaded shipment document (root Carregamento) into an empty shipment. On
// failure the shipment holds what was read before it and is to be thrown away.
spoolmar::ReadResult readShipmentDocument(Carregamento& shipment, const XmlDocument& doc);
// Loads doc.fileName and reads it into an empty shipment, as above. Shows nothing.
spoolmar::ReadResult readShipment(Carregamento& shipment, XmlDocument& doc);
// Writes the shipment into doc and its file and marks it saved; false when the
// file could not be written (the shipment then stays unsaved).
spoolmar::SaveResult writeShipment(Carregamento& shipment, XmlDocument& doc);
