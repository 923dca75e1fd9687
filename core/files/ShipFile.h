#pragma once
#include <string>

#include "core/files/XmlDocument.h"
#include "core/ship/Navio.h"

// The Navio element, shared by ship and shipment files. Throws FileFormatError.
void readNavio(Navio& ship, const pugi::xml_node& parent);
void writeNavio(const Navio& ship, pugi::xml_node& parent);

// Loads doc.fileName and reads it into the ship, lock included; throws FileFormatError
// (what() tells what is wrong) and leaves the ship as far as it was filled.
void readShipFile(Navio& ship, XmlDocument& doc);
// Reads doc.fileName into the ship; reports "Corrupted or invalid ship file!" on failure
// and leaves the ship unchanged.
bool loadShip(Navio& ship, XmlDocument& doc);
// Writes the ship (recomputing label positions); reports "Could not save the file!".
bool saveShip(Navio& ship, XmlDocument& doc);
// Writes only the lock value into the last loaded or saved document and its file.
bool writeLock(Navio& ship, XmlDocument& doc, const std::string& value);
