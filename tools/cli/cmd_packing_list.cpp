#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "Commands.h"
#include "core/calc/ShipmentFigures.h"
#include "core/validity/Validity.h"
#include "tools/cli/InvalidFigures.h"
#include "core/io/SaveFaultText.h"
#include "core/io/StagedFile.h"
#include "core/plan/PackingList.h"
#include "core/shipment/Carregamento.h"
#include "tools/cli/ShipmentInput.h"
#include "tools/cli/StandardStreams.h"

// spoolmar-cli packing-list: the shipment's loading list as a packing list that
// plan reads back.

namespace {

struct PackingListOptions {
    std::string file, out;
    bool semicolon = false;
};

int cmdPackingList(const PackingListOptions& o)
{
    Carregamento shipment;
    if (!loadShipmentForCommand(o.file, shipment))
        return kExitRefused;
    // A weight from an impossible value is no figure: refused as calc refuses it.
    if (refuseInvalid("packing-list", o.file, spoolmar::validate(shipment)))
        return kExitRefused;
    const spoolmar::ShipmentFigures figures = spoolmar::shipmentFigures(shipment, spoolmar::FillDetail::figures);
    const std::string text = spoolmar::plan::writeLoadingList(shipment, figures, o.semicolon ? ';' : ',');
    if (o.out.empty() || o.out == "-") {
        writeOut(text);
        return kExitOk;
    }
    // Never over the shipment it is made from (nor a link to it).
    if (const spoolmar::SaveResult r = spoolmar::saveFile(o.out, text, {o.file}); !r)
        return fail(kExitRefused, spoolmar::saveFaultText(r));
    return kExitOk;
}

} // namespace

Command addPackingList(CLI::App& cli)
{
    auto o = std::make_shared<PackingListOptions>();
    CLI::App* c = cli.add_subcommand("packing-list", "the shipment's loading list as a packing list (CSV)");
    setUsage(c, "FILE.vdf [-o OUT.csv] [--semicolon]");
    c->add_option("FILE.vdf", o->file, "the shipment file")->required();
    c->add_option("-o", o->out, "the CSV file to write (standard output when not given, or -)")->type_name("OUT.csv");
    c->add_flag("--semicolon", o->semicolon, "separate the fields with semicolons and write decimal commas (for spreadsheets in Portuguese)");
    c->footer("The shipment's sections, container by container in laying order, with the\n"
              "container and figures; spoolmar-cli plan reads it back.");
    return {c, [o] { return cmdPackingList(*o); }};
}
