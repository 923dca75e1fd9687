/*
 * Implements the fit subcommand. cmdFit loads and validates the shipment, looks the structure up
 * first in the database given with --structures and then in the shipment's own structures, and
 * validates it. It then collects either every container of the ship or the ones named. A probe
 * section built from the options is checked against the section rules; for each container,
 * fitInvalid screens it and longestFit gives the longest length that keeps the container within
 * its limits. The results are printed as one JSON object, and addFit declares the options, with
 * --full and --empty both setting one optional flag.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "Commands.h"
#include "core/calc/SectionFit.h"
#include "core/formats/StructuresFile.h"
#include "core/support/NumberFormat.h"
#include "core/formats/XmlDocument.h"
#include "core/shipment/BDEstruturas.h"
#include "core/records/Tramo.h"
#include "core/shipment/Carregamento.h"
#include "core/validity/Validity.h"
#include "tools/cli/InvalidFigures.h"
#include "core/support/Reporter.h"
#include "tools/cli/FileKind.h"
#include "tools/cli/JsonOutput.h"
#include "tools/cli/LimitCode.h"
#include "tools/cli/ShipmentInput.h"
#include "tools/cli/StandardStreams.h"

// spoolmar-cli fit: the longest section of a structure that each container still
// takes after its last section, with no weight, volume or height bar turning red.

namespace {

// More lost laps than this at one end is no real section.
constexpr int kMaxLaps = 1000;

// Local shorthand: each fit failure with a message exits with kExitRefused, and the qualified call
// reaches the global fail that it wraps.
int fail(const std::string& text) { return ::fail(kExitRefused, text); }

// The parser requires structure, so it is set whenever cmdFit runs; full stays empty unless --full
// or --empty is given, and empty is read as false.
struct FitOptions {
    std::string file;
    std::optional<std::string> structure, structures;
    std::optional<bool> full;
    std::vector<std::string> containers;
    int bottomLaps = 0, topLaps = 0;
    double accessories = 0;
};

} // namespace

int cmdFit(const FitOptions& o)
{
    Carregamento shipment;
    if (!loadShipmentForCommand(o.file, shipment))
        return 1;
    if (refuseInvalid("fit", o.file, spoolmar::validate(shipment)))
        return 1;

    // The database's entry first: a section added now would take it from there.
    BDEstruturas db;
    const Estrutura* est = nullptr;
    if (o.structures) {
        // A path readableInput cannot use gives no value, and the command then exits with
        // kExitRefused.
        const auto readable = readableInput(*o.structures);
        if (!readable)
            return kExitRefused;
        XmlDocument doc;
        // The detailed read fault is reported first, then the command fails with a message naming
        // the file.
        if (const spoolmar::ReadResult read = loadDatabase(db, doc, *readable); !read) {
            reportMessage(readFaultMessage(FileKind::Structures, read.fault), MsgIcon::Error);
            return fail(say(N_("cannot read the structures file '%1'"), {*o.structures}));
        }
        // The option is required, so *o.structure always holds a code here; a code that is not in
        // the database falls back to the shipment's structures below.
        est = db.findEstrutura(*o.structure);
    }
    if (!est)
        est = shipment.estruturas.findEstrutura(*o.structure);
    if (!est)
        return fail(o.structures ? say(N_("no structure '%1' in the shipment or in '%2'"), {*o.structure, *o.structures})
                                : say(N_("no structure '%1' in the shipment"), {*o.structure}));

    // Breaches are reported against the structures file when one was given, and against the
    // shipment file otherwise.
    if (refuseInvalid("fit", o.structures.value_or(o.file), spoolmar::validate(*est)))
        return 1;

    std::vector<const Container*> containers;
    // Without --container, every non-null container of the ship is taken in list order; otherwise
    // the named ones are taken in the order given, and one unknown name ends the command before
    // any output.
    if (o.containers.empty()) {
        for (const auto& c : shipment.navio.containers)
            if (c)
                containers.push_back(c.get());
    } else {
        for (const std::string& name : o.containers) {
            const Container* c = shipment.navio.findContainer(name);
            if (!c)
                return fail(say(N_("the ship has no container '%1'"), {name}));
            containers.push_back(c);
        }
    }

    // The section asked about obeys the rules of a real one (its length is the answer).
    {
        // The length of 1 only lets the rules run on the laps and accessories given; the length
        // that matters is the one longestFit finds.
        Tramo asked;
        asked.est = const_cast<Estrutura*>(est);
        asked.comp = 1;
        asked.num = "fit";
        asked.pAc = o.accessories;
        asked.fLaps = o.bottomLaps;
        asked.tLaps = o.topLaps;
        if (const auto breaches = spoolmar::validate(asked); !breaches.empty())
            return fail(say(N_("the section asked about breaks a rule: %1"), {breaches.front().text()}));
    }

    // Same structure, laps and accessories as the probe, with cheia false unless --full was given.
    const spoolmar::FitSection section{
        .est = est, .cheia = o.full.value_or(false), .fLaps = o.bottomLaps, .tLaps = o.topLaps,
        .pAc = o.accessories};
    Json out = {{"est", est->cod}, {"cheia", section.cheia}, {"containers", Json::array()}};
    for (const Container* container : containers) {
        // Checked per container before anything is printed, so one broken container fails the
        // whole command with no partial JSON.
        if (spoolmar::fitInvalid(*container, section))
            return fail(say(N_("the container '%1' or its sections break a rule"), {container->nome}));
        const spoolmar::FitResult r = spoolmar::longestFit(*container, section);
        // A null code means no limit was reached, and it is written as JSON null.
        const char* limit = limitCode(r.limit);
        out["containers"].push_back({{"nome", container->nome},
                                     {"maxComp", figure(r.maxComp)},
                                     {"limite", limit ? Json(limit) : Json()},
                                     {"mbrExcedido", r.mbrExcedido}});
    }
    return printJson(out);
}

Command addFit(CLI::App& cli)
{
    auto o = std::make_shared<FitOptions>();
    CLI::App* c = cli.add_subcommand("fit", "longest section of a structure each container takes");
    setUsage(c, "FILE.vdf --structure CODE [--full|--empty]\n"
                "       [--container NAME]... [--structures FILE]\n"
                "       [--bottom-laps N] [--top-laps N] [--accessories KG]");
    c->add_option("FILE.vdf", o->file, "the shipment file")->required();
    c->add_option("--structure", o->structure,
                  "the structure, by code (letter case ignored): from the database given with --structures, "
                  "else from the shipment's structures")
        ->type_name("CODE")->required();
    // Both flags write the same optional, and excludes makes giving both a parse error instead of
    // letting the later one win.
    auto* full = c->add_flag_callback("--full", [o] { o->full = true; }, "the section is stowed full");
    auto* empty = c->add_flag_callback("--empty", [o] { o->full = false; }, "the section is stowed empty (the default)");
    full->excludes(empty);
    // Each --container takes exactly one name, and take_all keeps every occurrence, so repeating
    // the option adds to the list.
    c->add_option("--container", o->containers, "only this container (letter case ignored); may be repeated")
        ->type_name("NAME")->expected(1)->take_all();
    c->add_option("--structures", o->structures, "a structures database to take the structure from")
        ->type_name("FILE");
    // wholeNumber keeps each lap count within 0..kMaxLaps.
    c->add_option("--bottom-laps", o->bottomLaps, "lost laps at the section's bottom end (default 0)")
        ->type_name("N")->check(wholeNumber(0, kMaxLaps));
    c->add_option("--top-laps", o->topLaps, "lost laps at the section's top end (default 0)")
        ->type_name("N")->check(wholeNumber(0, kMaxLaps));
    c->add_option("--accessories", o->accessories,
                  "weight of the section's accessories in kg, written with a point (default 0)")
        ->type_name("KG")->check(realAtLeast(0, N_("kg")));
    c->footer("For every container of the shipment's ship (or each one named, in that order),\n"
              "the longest section of the structure, in metres to a tenth, that can be added\n"
              "after the container's last section while its weight, volume and height stay\n"
              "below their limits (where the container page turns them red), as JSON:\n"
              "  {\"est\": CODE, \"cheia\": BOOL, \"containers\": [{\"nome\": NAME, \"maxComp\": METRES,\n"
              "    \"limite\": \"peso\"|\"volume\"|\"altura\"|null, \"mbrExcedido\": BOOL}, ...]}\n"
              "limite is the limit reached just beyond maxComp (null: none up to 1,000 km);\n"
              "mbrExcedido tells whether a section of maxComp would be bent below its minimum\n"
              "bend radius. A container already over a limit takes 0.");
    return {c, [o] { return cmdFit(*o); }};
}
