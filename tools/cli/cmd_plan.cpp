/*
 * Implements the plan subcommand, which stows the sections of a packing list on a ship and writes
 * the resulting shipment. cmdPlan first checks the output path against the input files. readInputs
 * then loads the ship, an existing shipment or a fresh one, the optional structures database and
 * the list text. PlanLoadPreparation reads the list against the shipment, reportList prints its
 * warnings and errors, and a ShipmentPlanning search runs within the time bound. summarize turns
 * the plan into JSON and explains each unstowed section on standard error; the shipment is written
 * only when every section fits or --partial is given.
 */
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <CLI/CLI.hpp>

#include "Commands.h"
#include "tools/cli/InvalidFigures.h"
#include "core/formats/StructuresFile.h"
#include "core/validity/PlausibleBounds.h"
#include "core/validity/Validity.h"
#include "core/support/NumberFormat.h"
#include "core/io/WholeFile.h"
#include "core/io/SaveFaultText.h"
#include "core/io/SaveTarget.h"
#include "core/formats/ShipFile.h"
#include "core/formats/ShipmentFile.h"
#include "core/formats/XmlDocument.h"
#include "core/plan/PackingList.h"
#include "core/plan/PlanLoadPreparation.h"
#include "core/plan/PlanReasons.h"
#include "core/plan/ScratchEvaluator.h"
#include "core/plan/ShipmentPlanning.h"
#include "core/containers/Container.h"
#include "core/records/Tramo.h"
#include "core/shipment/BDEstruturas.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Text.h"
#include "core/support/Reporter.h"
#include "tools/cli/FileKind.h"
#include "tools/cli/JsonOutput.h"
#include "tools/cli/ShipmentInput.h"
#include "tools/cli/StandardStreams.h"

// spoolmar-cli plan: stows a packing list on a vessel (or on an existing
// shipment of it) and writes the shipment.

namespace {

// Shorthand for a refusal with a message: the exit code is kExitRefused.
int fail(const std::string& text) { return ::fail(kExitRefused, text); }

// seconds is 30 unless given and is checked to 0.001..86400; maxListMoment, in tonne-metres, stays
// empty unless given; seed is 1 unless given.
struct PlanOptions {
    std::string ship, sections, out;
    std::optional<std::string> structures, shipment;
    std::string decimal;  // "comma", "point", or "" for what the list's separator implies
    double seconds = 30;
    std::optional<double> maxListMoment;  // t·m
    long seed = 1;
    bool replan = false, partial = false;
};

// Maps each Unstowable reason to a marked message for the standard-error report; the empty string
// after the switch covers any value outside the listed cases.
const char* reasonText(spoolmar::plan::Unstowable r)
{
    using spoolmar::plan::Unstowable;
    switch (r) {
    case Unstowable::noContainerAllowed: return N_("no container allowed by the rules");
    case Unstowable::tooLong: return N_("longer than any container takes");
    case Unstowable::belowMbrEverywhere: return N_("bent below its minimum bend radius on every container");
    case Unstowable::noRoom: return N_("no room left beside the other sections");
    case Unstowable::layingOrder: return N_("every container that could take it holds a section laid before it");
    case Unstowable::listMoment: return N_("taken out to keep the list moment within --max-list-moment");
    case Unstowable::pinnedContainer: return N_("the container its row names does not take it");
    }
    return "";
}

} // namespace

namespace {

// What the plan is made from: the vessel, the shipment it goes onto (a fresh
// one of the vessel, or the one given) and the structures database.
struct PlanInputs {
    Navio vessel;
    Carregamento existing;
    std::unique_ptr<Carregamento> fresh;
    // Points at existing when --shipment is given and at *fresh otherwise, and every later step
    // plans onto this one shipment.
    Carregamento* shipment = nullptr;
    BDEstruturas db;
    // The packing list's raw text, read with a cap of kMaxPackingListBytes.
    std::string listText;
};

// Reads the inputs; an exit code when one cannot be used.
std::optional<int> readInputs(const PlanOptions& o, PlanInputs& in)
{
    using spoolmar::plan::kMaxPackingListBytes;
    // A ship path that cannot be used ends the command before any parsing.
    const auto shipFile = readableInput(o.ship);
    if (!shipFile)
        return kExitRefused;
    XmlDocument shipDoc;
    shipDoc.fileName = *shipFile;
    if (const spoolmar::ReadResult read = loadShip(in.vessel, shipDoc); !read) {
        reportMessage(readFaultMessage(FileKind::Ship, read.fault), MsgIcon::Error);
        return fail(say(N_("cannot read the ship file '%1'"), {o.ship}));
    }
    if (o.shipment) {
        // A shipment that cannot be loaded ends the command with exit code 1.
        if (!loadShipmentForCommand(*o.shipment, in.existing))
            return 1;
        // Ship names are compared with sameText, so a shipment of another ship is refused before
        // any planning starts.
        if (!sameText(in.existing.navio.nome, in.vessel.nome))
            return fail(say(N_("the shipment '%1' is of the ship '%2', not '%3'"),
                            {*o.shipment, in.existing.navio.nome, in.vessel.nome}));
        in.shipment = &in.existing;
    } else {
        // Without --shipment, the plan starts from a new shipment built from the vessel and named
        // after it.
        in.fresh = std::make_unique<Carregamento>(in.vessel);
        in.fresh->nome = in.vessel.nome;
        in.shipment = in.fresh.get();
    }
    // Planned only onto values every other command takes: the ship's and the shipment's.
    if (refuseInvalid("plan", o.shipment.value_or(o.ship), spoolmar::validate(*in.shipment)))
        return 1;
    // Without --structures, db stays empty, and cmdPlan passes no database to the preparation.
    if (o.structures) {
        const auto structuresFile = readableInput(*o.structures);
        if (!structuresFile)
            return kExitRefused;
        XmlDocument doc;
        if (const spoolmar::ReadResult read = loadDatabase(in.db, doc, *structuresFile); !read) {
            reportMessage(readFaultMessage(FileKind::Structures, read.fault), MsgIcon::Error);
            return fail(say(N_("cannot read the structures file '%1'"), {*o.structures}));
        }
    }
    // The same byte cap is passed both when opening the list and when reading it whole.
    const auto listFile = readableInput(o.sections, kMaxPackingListBytes);
    if (!listFile)
        return kExitRefused;
    if (const spoolmar::ReadResult read = spoolmar::readWholeFile(*listFile, in.listText, kMaxPackingListBytes); !read)
        return fail(say(N_("cannot read the packing list '%1': %2"), {o.sections, read.detail}));
    // No value means every input was read, and the caller goes on.
    return std::nullopt;
}

// Says the list's warnings, and its errors when it is refused.
bool reportList(const PlanOptions& o, const spoolmar::plan::PlanLoadPreparation& prepared)
{
    using namespace spoolmar::plan;
    // Warnings are printed even when the list is accepted, each prefixed with the list's path.
    for (const PackingError& w : prepared.warnings())
        std::fprintf(stderr, "%s: %s\n", o.sections.c_str(), describe(w).c_str());
    if (prepared.ok())
        return true;
    // Codes are folded to one case and kept in a set, so "ABC" on sixty rows and "abc" on one more
    // still count as 1 unknown structure.
    std::unordered_set<std::string> unknownCodes;
    for (const PackingError& e : prepared.errors()) {
        std::fprintf(stderr, "%s: %s\n", o.sections.c_str(), describe(e).c_str());
        if (e.kind == PackingErrorKind::unknownStructure)
            unknownCodes.insert(foldCase(e.value));
    }
    // A bare vessel knows no structures: the likely mistake is the missing database,
    // not sixty wrong rows.
    if (!unknownCodes.empty() && !o.structures)
        std::fprintf(stderr, "%s\n",
                     say(N_("spoolmar-cli plan: the list names %1 structure(s) not found without a structures "
                            "database; give its file with --structures FILE"),
                         {std::to_string(unknownCodes.size())})
                         .c_str());
    // false tells cmdPlan that the list is refused; cmdPlan then exits 1 without planning.
    return false;
}

// The plan's summary as JSON; each left-out section and the plan's limits said on standard error.
Json summarize(const PlanOptions& o, const spoolmar::plan::ShipmentPlanning& planning,
               const spoolmar::plan::Plan& plan, int alreadyStowed)
{
    using namespace spoolmar::plan;
    const spoolmar::LoadBalance& b = plan.balance;
    // stowed is the planned sections minus those left out: 40 planned with 3 left out gives 37.
    // fullest is rounded to one decimal, so 87.46 becomes round(874.6)/10 = 87.5. cut is "time" or
    // "cancel" for a search stopped early, and null otherwise.
    Json out = {{"stowed", planning.sections().size() - plan.unstowed.size()},
                {"alreadyStowed", alreadyStowed},
                {"containersUsed", plan.containersUsed},
                {"lowerBound", plan.lowerBound},
                {"switches", plan.switches},
                {"wellSplits", plan.wellSplits},
                {"preferencesMissed", plan.preferencesMissed},
                {"fullest", figure(std::round(plan.fullest * 10) / 10)},
                {"cut", plan.cut == PlanCut::time     ? Json("time")
                        : plan.cut == PlanCut::cancel ? Json("cancel")
                                                      : Json(nullptr)},
                {"calculations", plan.calculations},
                // The load once the plan is applied, as calc gives it.
                {"balance",
                 {{"mass", figure(b.mass)},
                  {"centreAcross", figure(b.centreAcross())},
                  {"centreAlong", figure(b.centreAlong())},
                  {"port", figure(b.port)},
                  {"starboard", figure(b.starboard)},
                  {"listMoment", figure(b.listMoment)}}},
                {"unstowed", Json::array()}};
    // Said only when a bound was given. The excess is divided by 100, rounded and divided by 10,
    // so 12345 shows as 12.3: one thousandth of the value, to one decimal, in the message's t·m.
    if (o.maxListMoment && plan.listMomentExcess > 0)
        std::fprintf(stderr, "%s\n",
                     say(N_("spoolmar-cli plan: the list moment is %1 t·m over --max-list-moment even with every "
                            "section of the heavier side that could go taken out: the containers and the sections "
                            "kept weigh it down already"),
                         {formatReal(std::round(plan.listMomentExcess / 100) / 10)})
                         .c_str());
    if (plan.cut == PlanCut::time)
        std::fprintf(stderr, "%s\n",
                     say(N_("spoolmar-cli plan: the time given (--seconds %1) ran out; this is the best plan found "
                            "by then, and a longer bound may stow more"),
                         {formatReal(o.seconds)})
                         .c_str());
    // Each left-out section gets one line on standard error plus a JSON entry with one note per
    // container that was considered.
    for (const UnstowedSection& u : plan.unstowed) {
        // u.section indexes planning.sections(), just as n.container below indexes
        // planning.containers().
        const Tramo& t = *planning.sections()[static_cast<size_t>(u.section)].tramo;
        Json why = Json::array();
        std::fprintf(stderr, "%s\n",
                     say(N_("spoolmar-cli plan: section %1 not stowed: %2"), {t.num, tr(reasonText(u.reason))}).c_str());
        for (const ContainerNote& n : u.notes) {
            const Container* c = planning.containers()[static_cast<size_t>(n.container)].container;
            // A note whose container slot is null is named by its index instead.
            const std::string name = c ? c->nome : std::to_string(n.container);
            Json j = {{"container", name}, {"obstacle", obstacleCode(n.obstacle)}};
            // Each field is added only where it applies: refusal for a refused container, ruleText
            // for a rule refusal on a known container, limit when one was reached, room_m for
            // limit or full, and the kept section and its sequence for an order obstacle.
            if (n.obstacle == Obstacle::refused)
                j["refusal"] = refusalCode(n.refusal);
            if (n.refusal == ContainerRefusal::ruleApplies && c)
                j["ruleText"] = c->rule.rule_text;
            if (n.limit != spoolmar::FillLimit::none)
                j["limit"] = limitCode(n.limit);
            if (n.obstacle == Obstacle::limit || n.obstacle == Obstacle::full)
                j["room_m"] = figure(n.room);
            if (n.obstacle == Obstacle::order) {
                j["laidBefore"] = n.keptSection;
                j["sequence"] = n.keptSequence;
            }
            why.push_back(std::move(j));
            // Indented under its section's line; the rule text is empty when the container is
            // null.
            std::fprintf(stderr, "    %s\n", describeNote(n, name, t.comp, c ? c->rule.rule_text : "").c_str());
        }
        out["unstowed"].push_back({{"num", t.num}, {"reason", reasonCode(u.reason)}, {"containers", std::move(why)}});
    }
    return out;
}

int cmdPlan(const PlanOptions& o)
{
    using namespace spoolmar::plan;

    // The plan never replaces the ship, the list or the structures it is made from (an
    // existing shipment it is planned onto may take the result); asked before the search.
    std::vector<std::string> inputs = {o.ship, o.sections};
    // The structures file joins the inputs the output may not replace; an existing shipment is not
    // in this list, so -o may name it.
    if (o.structures)
        inputs.push_back(*o.structures);
    OutputTarget output(o.out);
    spoolmar::SaveTarget target;
    // Resolved before any reading or planning, so a forbidden output path fails at once instead of
    // after a search that may last up to --seconds.
    if (const spoolmar::SaveResult r = spoolmar::SaveTarget::resolve(output.path(), inputs, target); !r)
        return fail(spoolmar::saveFaultText(r));
    PlanInputs in;
    // A value here is the exit code to end with.
    if (const auto refused = readInputs(o, in))
        return *refused;
    Carregamento& shipment = *in.shipment;

    // 0 leaves the choice to the list: a comma for a semicolon list and a point for a comma list,
    // as the --decimal help says.
    const char decimal = o.decimal == "comma" ? ',' : o.decimal == "point" ? '.' : 0;
    // Without --structures the database pointer is null, so the preparation sees no database
    // instead of an empty one.
    PlanLoadPreparation prepared(shipment, {in.listText, o.structures ? &in.db : nullptr, decimal});
    if (!reportList(o, prepared))
        return 1;
    // A section the shipment keeps as not yet stowed is planned from the list's row,
    // which is the newer word on it; the list's left-outs go back there below.
    std::erase_if(shipment.naoEstivados, [&](const std::unique_ptr<Tramo>& t) { return prepared.lists(t->num); });
    // The shipment's wells and types are replaced by the ones the list prepared.
    shipment.pocos = prepared.wells();
    shipment.tipos = prepared.types();

    // replan is accepted only together with --shipment, and it brings the shipment's own sections
    // into the search.
    ShipmentPlanning planning = prepared.planning(shipment, o.replan);
    ScratchEvaluator evaluator;
    // The parser keeps seed within 0..2147483647, so the cast to unsigned keeps its value.
    const Plan plan = planning.run(evaluator, loadPlanOptions(static_cast<unsigned>(o.seed), o.seconds,
                                                              o.maxListMoment));
    const Json out = summarize(o, planning, plan, prepared.alreadyStowed());
    const bool complete = plan.unstowed.empty();
    // Without --partial, an incomplete plan writes nothing: the summary still goes to the note
    // stream, and the exit code is 1.
    if (!complete && !o.partial) {
        printJson(out, noteStream());
        std::fprintf(stderr, "%s\n",
                     say(N_("spoolmar-cli plan: %1 section(s) not stowed; nothing written (--partial writes the "
                            "plan, with them as not yet stowed)"),
                         {std::to_string(plan.unstowed.size())})
                         .c_str());
        return 1;
    }
    // What the plan leaves out (planned-again sections included) stays in the file as
    // not yet stowed, in its laying order, so a partial plan loses no section.
    for (std::unique_ptr<Tramo>& t : planning.apply(plan))
        shipment.addNaoEstivado(std::move(t));
    // The plan is written before anything is said about it: a summary that cannot be
    // printed loses no plan.
    XmlDocument written;
    written.fileName = output.path();
    // The writer receives the same inputs list that the resolve above checked.
    if (const spoolmar::SaveResult r = writeShipment(shipment, written, inputs); !r)
        return fail(spoolmar::saveFaultText(r));
    // Delivery is its own step after writing; if it fails, the command exits with kExitRefused
    // before any summary is printed.
    if (!output.deliver())
        return kExitRefused;
    printJson(out, noteStream());
    // A --partial plan that left sections out is written but still exits 1.
    return complete ? 0 : 1;
}

} // namespace

Command addPlan(CLI::App& cli)
{
    auto o = std::make_shared<PlanOptions>();
    CLI::App* c = cli.add_subcommand("plan", "stow a packing list on a vessel and write the shipment");
    setUsage(c, "SHIP.vdn --sections LIST.csv -o OUT.vdf [--structures DB]\n"
                "       [--shipment EXISTING.vdf] [--seconds N] [--seed N] [--replan] [--partial]\n"
                "       [--decimal comma|point] [--max-list-moment T*M]");
    c->add_option("SHIP.vdn", o->ship, "the ship file")->required();
    c->add_option("--sections", o->sections,
                  "the packing list (UTF-8, comma or semicolon separated, header row)")
        ->type_name("LIST.csv")->required();
    c->add_option("-o", o->out, "the shipment file to write (- for standard output)")->type_name("OUT.vdf")->required();
    c->add_option("--structures", o->structures, "a structures database for the list's structure codes")
        ->type_name("DB");
    auto* shipment = c->add_option("--shipment", o->shipment,
                                   "plan onto this shipment of the vessel; its sections stay where they are and "
                                   "sections it holds already are skipped")
                         ->type_name("FILE.vdf");
    // needs makes --replan without --shipment a parse error.
    c->add_flag("--replan", o->replan, "plan the shipment's own sections again with the list's")->needs(shipment);
    c->add_option("--seconds", o->seconds, "bound on the planning time, from 0.001 to 86400 (default 30)")
        ->type_name("N")->check(realBetween(0.001, 86400, N_("seconds")));
    // Checked from 0 up to the shared bound kMaxListMomentBound.
    c->add_option("--max-list-moment", o->maxListMoment,
                  "bound on the load's list moment (mass times position across, port or starboard), in "
                  "tonne-metres: sections go to the other side, or are left out, to keep it")
        ->type_name("T*M")->check(realBetween(0, spoolmar::bounds::kMaxListMomentBound, N_("tonne-metres")));
    c->add_option("--seed", o->seed, "seed of the search's random choices (default 1)")
        ->type_name("N")->check(wholeNumber(0, 2147483647L));
    c->add_flag("--partial", o->partial, "write the best partial plan when not everything fits");
    // oneOf accepts only the two words; when the option is left out, decimal stays empty and the
    // list's separator decides.
    c->add_option("--decimal", o->decimal,
                  "the list's decimal separator (default: comma in a semicolon list, point in a comma list)")
        ->type_name("comma|point")
        ->check(oneOf({"comma", "point"}));
    c->footer("Prints a summary as JSON. When some section cannot be stowed, lists each with its\n"
              "reason on standard error and exits 1; the plan is then written only with --partial.");
    return {c, [o] { return cmdPlan(*o); }};
}
