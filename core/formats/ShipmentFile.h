#pragma once
#include <vector>

#include "core/formats/XmlDocument.h"
#include "core/formats/XmlSetAside.h"
#include "core/io/ReadResult.h"
#include "core/shipment/Carregamento.h"

// Reads a loaded shipment document (root Carregamento) into an empty shipment. On
// failure the shipment holds what was read before it and is to be thrown away.
spoolmar::ReadResult readShipmentDocument(Carregamento& shipment, const XmlDocument& doc);
// The lists of sections, which a file may hold by the thousand: a load that sets
// them aside spares the document tree their elements.
spoolmar::xml::SetAside shipmentSectionLists();
// The same as readShipmentDocument for a document loaded with the lists above.
spoolmar::ReadResult readShipmentDocument(Carregamento& shipment, const XmlDocument& doc,
                                          spoolmar::xml::SetAside& lists);
// Loads doc.fileName and reads it into an empty shipment, as above. Shows nothing.
spoolmar::ReadResult readShipment(Carregamento& shipment, XmlDocument& doc);
// Writes the shipment into doc and its file; on failure says why, and the file and doc
// are as they were. inputs are the files it is made from, which it must never replace.
spoolmar::SaveResult writeShipment(Carregamento& shipment, XmlDocument& doc, const std::vector<std::string>& inputs = {});
