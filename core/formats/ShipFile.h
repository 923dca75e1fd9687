#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/formats/XmlDocument.h"
#include "core/io/ReadResult.h"
#include "core/io/SaveResult.h"
#include "core/ship/Navio.h"

namespace spoolmar {

// Where a container's label panel (vx, vy) first stands in a shipment: a column left and
// one right of the ship by the container's side (those on the centre line alternate),
// each from the bow down.
struct LabelPlace {
    int32_t vx = 0;
    int32_t vy = 0;
    bool operator==(const LabelPlace&) const = default;
};
// One per entry of ship.containers (a null entry keeps {0, 0}).
std::vector<LabelPlace> labelPlaces(const Navio& ship);

}  // namespace spoolmar

// The Navio element, shared by ship and shipment files; writes the label places the
// containers hold. Throws FileFormatError.
void readNavio(Navio& ship, const pugi::xml_node& parent);
void writeNavio(const Navio& ship, pugi::xml_node& parent);

// Reads a loaded ship document (root SpoolmarShip) into the ship, lock included; on
// failure the ship is as far as it was filled.
spoolmar::ReadResult readShipDocument(Navio& ship, const XmlDocument& doc);
// Loads doc.fileName and reads it into the ship; on failure says why and leaves the ship
// unchanged. Shows nothing: the caller tells the user.
spoolmar::ReadResult loadShip(Navio& ship, XmlDocument& doc);
// Writes the ship with its containers' label panels placed afresh (labelPlaces); the ship
// itself is not changed. On failure says why, the file on disk and the document are as
// they were. Shows nothing: the caller tells the user.
spoolmar::SaveResult saveShip(const Navio& ship, XmlDocument& doc);
// Writes only the lock value into the last loaded or saved document and into its file,
// where nothing but the attribute's value changes (the file as it is on disk, not as the
// document holds it); on failure the lock, in the ship, the document and the file, is as
// it was.
spoolmar::SaveResult writeLock(Navio& ship, XmlDocument& doc, const std::string& value);
