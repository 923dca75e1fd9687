#include <cstdio>
#include <string>

#include "Commands.h"
#include "core/files/ShipFile.h"
#include "core/files/ShipmentFile.h"
#include "core/shipment/BDEstruturas.h"
#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "tools/cli/FileKind.h"

namespace {

int sections(const Navio& n)
{
    int count = 0;
    for (const auto& c : n.containers)
        if (c)
            count += c->numTramos();
    return count;
}

} // namespace

// Reads a ship, shipment or structures file, never writes, and tells whether it is valid.
int cmdCheck(const Args& args)
{
    if (args.size() != 1) {
        std::fputs("usage: spoolmar-cli check FILE\n", stderr);
        return 2;
    }
    const std::string& path = args[0];
    XmlDocument doc;
    doc.fileName = path;
    try {
        doc.load();
    } catch (const FileFormatError& e) {
        return reportBadFile(kindOfExtension(path), path, e.what());
    }

    const FileKind kind = kindOfRoot(doc);
    try {
        switch (kind) {
        case FileKind::Ship: {
            Navio n;
            readShipFile(n, doc);
            std::printf("ship \"%s\": containers %d, reel types %d, groups %d, outline points %zu\n",
                        n.nome.c_str(), n.numContainers(), n.numCarretelTipos(), n.numGrupos(), n.shape.size());
            return 0;
        }
        case FileKind::Shipment: {
            Carregamento s;
            if (!readShipment(s, doc))
                return reportBadFile(kind, path, "a section names a structure or container the file does not hold");
            std::printf("shipment \"%s\" on ship \"%s\": containers %d, reel types %d, groups %d, sections %d, "
                        "structures %d\n",
                        s.nome.c_str(), s.navio.nome.c_str(), s.navio.numContainers(), s.navio.numCarretelTipos(),
                        s.navio.numGrupos(), sections(s.navio), s.estruturas.numEstruturas());
            return 0;
        }
        case FileKind::Structures: {
            BDEstruturas db;
            readDatabaseFile(db, doc);
            std::printf("structures database: structures %d\n", db.numEstruturas());
            return 0;
        }
        case FileKind::Unknown:
            break;
        }
    } catch (const std::exception& e) {
        return reportBadFile(kind, path, e.what());
    }
    const pugi::xml_node root = doc.doc.document_element();
    return reportBadFile(FileKind::Unknown, path, std::string("unknown root element <") + (root ? root.name() : "") + ">");
}
