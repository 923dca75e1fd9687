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

int saved(bool ok, const std::string& out)
{
    if (ok)
        return 0;
    reportMessage("Could not save the file!", MsgIcon::Error);
    std::fprintf(stderr, "spoolmar-cli: %s: not written\n", out.c_str());
    return 1;
}

} // namespace

// Reads a file and writes it back with the library's writer, as it is: a ship's
// label positions are not recomputed, so the two files can be compared byte for byte.
int cmdResave(const Args& args)
{
    if (args.size() != 2) {
        std::fputs("usage: spoolmar-cli resave FILE OUT\n", stderr);
        return 2;
    }
    const std::string& path = args[0];
    const std::string& out = args[1];
    XmlDocument doc;
    doc.fileName = path;
    try {
        doc.load();
    } catch (const FileFormatError& e) {
        return reportBadFile(kindOfExtension(path), path, e.what());
    }

    const FileKind kind = kindOfRoot(doc);
    XmlDocument target;
    target.fileName = out;
    try {
        switch (kind) {
        case FileKind::Ship: {
            Navio n;
            readShipFile(n, doc);
            pugi::xml_node root = target.doc.append_child("SpoolmarShip");
            root.append_attribute("lock").set_value(n.lock.c_str());
            writeNavio(n, root);
            return saved(target.save(), out);
        }
        case FileKind::Shipment: {
            Carregamento s;
            if (!readShipment(s, doc))
                return reportBadFile(kind, path, "a section names a structure or container the file does not hold");
            return saved(writeShipment(s, target), out);
        }
        case FileKind::Structures: {
            BDEstruturas db;
            readDatabaseFile(db, doc);
            pugi::xml_node root = target.doc.append_child("Haulmark_Structures");
            db.writeEstruturas(root);
            return saved(target.save(), out);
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
