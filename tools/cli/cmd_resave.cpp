#include <cstdio>
#include <string>

#include "Commands.h"
#include "core/files/ShipFile.h"
#include "core/files/ShipmentFile.h"
#include "core/shipment/BDEstruturas.h"
#include "core/support/Reporter.h"
#include "tools/cli/FileInput.h"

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
    const std::string& out = args[1];
    return withFile(args[0], {
        .ship = [&out](Navio& n) {
            XmlDocument target;
            target.fileName = out;
            pugi::xml_node root = target.doc.append_child("SpoolmarShip");
            root.append_attribute("lock").set_value(n.lock.c_str());
            writeNavio(n, root);
            return saved(static_cast<bool>(target.save()), out);
        },
        .shipment = [&out](Carregamento& s) {
            XmlDocument target;
            target.fileName = out;
            return saved(static_cast<bool>(writeShipment(s, target)), out);
        },
        .structures = [&out](BDEstruturas& db) {
            XmlDocument target;
            target.fileName = out;
            return saved(saveDatabase(db, target), out);
        },
    });
}
