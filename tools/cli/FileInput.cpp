#include "tools/cli/FileInput.h"

#include "core/files/ShipFile.h"
#include "core/files/ShipmentFile.h"
#include "core/shipment/BDEstruturas.h"
#include "tools/cli/FileKind.h"

int withFile(const std::string& path, const FileActions& actions)
{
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
            return actions.ship(n);
        }
        case FileKind::Shipment: {
            Carregamento s;
            if (!readShipment(s, doc))
                return reportBadFile(kind, path, "a section names a structure or container the file does not hold");
            return actions.shipment(s);
        }
        case FileKind::Structures: {
            BDEstruturas db;
            readDatabaseFile(db, doc);
            return actions.structures(db);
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
