#pragma once
#include <deque>
#include <string>

#include "core/files/ReadResult.h"
#include "core/files/SaveResult.h"
#include "core/records/Estrutura.h"

namespace pugi { class xml_node; }
class XmlDocument;

// A list of structures: the process-wide database, or the structures a shipment uses.
// Entries keep their address until the list is cleared.
class BDEstruturas {
public:
    Estrutura* findEstrutura(const std::string& cod);
    const Estrutura* findEstrutura(const std::string& cod) const;
    Estrutura* estruturaAt(int i);
    const Estrutura* estruturaAt(int i) const;
    int numEstruturas() const;
    // False (and no change) when the code is stored already.
    bool addEstrutura(const Estrutura& e);
    // Appends without the duplicate check; returns the new entry.
    Estrutura* append(const Estrutura& e);
    void clear();
    // Drops the entries from position n on (taking back appends); the others keep their address.
    void truncate(int n);

    // Replaces the contents with the Estruturas child of parent; throws FileFormatError.
    void readEstruturas(const pugi::xml_node& parent);
    void writeEstruturas(pugi::xml_node& parent) const;

private:
    std::deque<Estrutura> list_;
};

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
