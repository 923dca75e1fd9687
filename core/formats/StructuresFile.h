#pragma once
#include <string>

#include "core/io/ReadResult.h"
#include "core/io/SaveResult.h"

namespace pugi { class xml_node; }
class BDEstruturas;
class XmlDocument;

// The structures database file, and the Estruturas list a shipment file holds too.

// Replaces db's contents with the Estruturas child of parent; throws FileFormatError,
// and db is then as it was.
void readEstruturas(BDEstruturas& db, const pugi::xml_node& parent);
void writeEstruturas(const BDEstruturas& db, pugi::xml_node& parent);

// Reads a loaded database document (root Haulmark_Structures) into db; on failure db is
// as it was.
spoolmar::ReadResult readDatabaseDocument(BDEstruturas& db, const XmlDocument& doc);
// Reads the database file at path through doc; on failure says why and leaves db as it
// was. Shows nothing: the caller tells the user.
spoolmar::ReadResult loadDatabase(BDEstruturas& db, XmlDocument& doc, const std::string& path);
// Replaces doc's content with the database file form of db (root Haulmark_Structures) and
// writes it to doc.fileName atomically. Why not when it could not be written; the file at
// that path is then as it was. Reports nothing: the caller tells the user.
spoolmar::SaveResult saveDatabase(const BDEstruturas& db, XmlDocument& doc);
