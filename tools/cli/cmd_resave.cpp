/*
 * Reads a ship, shipment or structures file and writes it back to a given path for the resave
 * subcommand. withFile runs one of three callbacks, picked by the kind of file read; each builds
 * an XmlDocument named for the output path and saves it, and saved turns the result into an exit
 * code. The output goes through OutputTarget, whose deliver runs only after a successful write.
 */
#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "Commands.h"
#include "core/formats/ShipFile.h"
#include "core/formats/ShipmentFile.h"
#include "core/formats/StructuresFile.h"
#include "core/io/SaveFaultText.h"
#include "core/shipment/BDEstruturas.h"
#include "core/support/Reporter.h"
#include "tools/cli/FileInput.h"
#include "tools/cli/StandardStreams.h"

namespace {

int saved(const spoolmar::SaveResult& result)
{
    // Success gives 0; a failed save prints its fault text and yields kExitRefused.
    if (result)
        return 0;
    return fail(kExitRefused, spoolmar::saveFaultText(result));
}

struct ResaveOptions {
    std::string file, out;
};

// Reads a file and writes it back with the library's writer, as it is: a ship's
// label positions are not recomputed, so the two files can be compared byte for byte.
int cmdResave(const ResaveOptions& o)
{
    OutputTarget output(o.out);
    const std::string& out = output.path();
    const int rc = withFile(o.file, {
        .ship = [&out](Navio& n) {
            XmlDocument target;
            target.fileName = out;
            // Unlike the other two writers, the ship writer is handed a root node, so the root and
            // its lock attribute are made here.
            pugi::xml_node root = target.doc.append_child("SpoolmarShip");
            root.append_attribute("lock").set_value(n.lock.c_str());
            writeNavio(n, root);
            return saved(target.save());
        },
        .shipment = [&out](Carregamento& s) {
            XmlDocument target;
            target.fileName = out;
            return saved(writeShipment(s, target));
        },
        .structures = [&out](BDEstruturas& db) {
            XmlDocument target;
            target.fileName = out;
            return saved(saveDatabase(db, target));
        },
    });
    // deliver runs only after a successful write; if it fails, the run ends with kExitRefused, and
    // any other code passes through unchanged.
    return rc == kExitOk && !output.deliver() ? kExitRefused : rc;
}

} // namespace

Command addResave(CLI::App& cli)
{
    // Shared so that the command's callback still holds the options CLI11 fills in after this
    // function returns.
    auto o = std::make_shared<ResaveOptions>();
    CLI::App* c = cli.add_subcommand("resave", "read a ship, shipment or structures file, write it back");
    setUsage(c, "FILE OUT");
    c->add_option("FILE", o->file, "the file to read")->required();
    c->add_option("OUT", o->out, "the file to write (replaced atomically; - for standard output)")->required();
    return {c, [o] { return cmdResave(*o); }};
}
