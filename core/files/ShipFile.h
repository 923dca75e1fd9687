#pragma once
#include <string>

#include "core/files/ReadResult.h"
#include "core/files/SaveResult.h"
#include "core/files/XmlDocument.h"
#include "core/ship/Navio.h"

// The Navio element, shared by ship and shipment files. Throws FileFormatError.
void readNavio(Navio& ship, const pugi::xml_node& parent);
void writeNavio(const Navio& ship, pugi::xml_node& parent);

// Reads a loaded ship document (root SpoolmarShip) into the ship, lock included; on
// failure the ship is as far as it was filled.
spoolmar::ReadResult readShipDocument(Navio& ship, const XmlDocument& doc);
// Loads doc.fileName and reads it into the ship; on failure says why and leaves the ship
// unchanged. Shows nothing: the caller tells the user.
spoolmar::ReadResult loadShip(Navio& ship, XmlDocument& doc);
// Writes the ship (recomputing label positions); on failure says why, the file on disk and
// the document are as they were. Shows nothing: the caller tells the user.
spoolmar::SaveResult saveShip(Navio& ship, XmlDocument& doc);
// Writes only the lock value into the last loaded or saved document and into its file,
// where nothing but the attribute's value changes (the file as it is on disk, not as the
// document holds it); on failure the lock, in the ship, the document and the file, is as
// it was.
spoolmar::SaveResult writeLock(Navio& ship, XmlDocument& doc, const std::string& value);
