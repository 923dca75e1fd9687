#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "core/files/NumberFormat.h"
#include "core/files/RegularFile.h"
#include "core/files/ShipFile.h"
#include "core/files/ShipmentFile.h"
#include "core/files/XmlDocument.h"
#include "core/plan/PackingList.h"
#include "core/plan/ScratchEvaluator.h"
#include "core/plan/ShipmentPlanning.h"
#include "core/records/Tramo.h"
#include "core/shipment/BDEstruturas.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Text.h"
#include "tools/cli/JsonText.h"
#include "tools/cli/ShipmentInput.h"

// spoolmar-cli plan: stows a packing list on a vessel (or on an existing
// shipment of it) and writes the shipment.

namespace {

// A packing list larger than this is no packing list.
constexpr size_t kMaxListBytes = size_t(64) << 20;

void planUsage(std::FILE* to)
{
    std::fputs(
        "usage: spoolmar-cli plan SHIP.vdn --sections LIST.csv -o OUT.vdf [--structures DB]\n"
        "                         [--shipment EXISTING.vdf] [--seconds N] [--seed N] [--replan] [--partial]\n"
        "  Assigns every section of the packing list to a container and an order: no weight,\n"
        "  volume or height limit exceeded, no section bent below its minimum bend radius, the\n"
        "  containers' rules and reel types respected, sections coming off in laying order and\n"
        "  wells kept together; then as few containers as possible, as evenly filled as possible.\n"
        "  Prints a summary as JSON. When some section cannot be stowed, lists each with its\n"
        "  reason on standard error and exits 1; the plan is then written only with --partial.\n"
        "  --sections LIST.csv     the packing list (UTF-8, comma or semicolon separated, header row)\n"
        "  -o OUT.vdf              the shipment file to write\n"
        "  --structures DB         a structures database for the list's structure codes\n"
        "  --shipment FILE.vdf     plan onto this shipment of the vessel; its sections stay\n"
        "                          where they are and sections it holds already are skipped\n"
        "  --replan                plan the shipment's own sections again with the list's\n"
        "  --seconds N             bound on the planning time (default 30)\n"
        "  --seed N                seed of the search's random choices (default 1)\n"
        "  --partial               write the best partial plan when not everything fits\n",
        to);
}

int usageError(const std::string& text)
{
    std::fprintf(stderr, "spoolmar-cli plan: %s\n", text.c_str());
    planUsage(stderr);
    return 2;
}

int fail(const std::string& text)
{
    std::fprintf(stderr, "spoolmar-cli plan: %s\n", text.c_str());
    return 1;
}

struct PlanArgs {
    std::string ship, sections, out;
    std::optional<std::string> structures, shipment;
    double seconds = 30;
    unsigned seed = 1;
    bool replan = false, partial = false, help = false;
};

std::optional<std::string> parsePlanArgs(const Args& args, PlanArgs& o)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--replan") {
            o.replan = true;
        } else if (a == "--partial") {
            o.partial = true;
        } else if (a == "--sections" || a == "-o" || a == "--structures" || a == "--shipment" || a == "--seconds" ||
                   a == "--seed") {
            if (i + 1 >= args.size())
                return a + " needs a value";
            const std::string& v = args[++i];
            if (a == "--sections") {
                o.sections = v;
            } else if (a == "-o") {
                o.out = v;
            } else if (a == "--structures") {
                o.structures = v;
            } else if (a == "--shipment") {
                o.shipment = v;
            } else if (a == "--seconds") {
                const auto s = parseReal(v);
                if (!s || !(*s > 0) || *s > 86400)
                    return "--seconds must be a number above 0 and at most 86400, not '" + v + "'";
                o.seconds = *s;
            } else {
                const auto n = parseInt(v);
                if (!n || *n < 0)
                    return "--seed must be a whole number of 0 or more, not '" + v + "'";
                o.seed = static_cast<unsigned>(*n);
            }
        } else if (!a.empty() && a[0] == '-') {
            return "unknown option '" + a + "'";
        } else if (o.ship.empty()) {
            o.ship = a;
        } else {
            return "unexpected argument '" + a + "'";
        }
    }
    if (o.help)
        return std::nullopt;
    if (o.ship.empty())
        return "which ship file?";
    if (o.sections.empty())
        return "--sections is required";
    if (o.out.empty())
        return "-o is required";
    if (o.replan && !o.shipment)
        return "--replan needs --shipment";
    return std::nullopt;
}

const char* reasonText(spoolmar::plan::Unstowable r)
{
    using spoolmar::plan::Unstowable;
    switch (r) {
    case Unstowable::noContainerAllowed: return "no container allowed by the rules";
    case Unstowable::tooLong: return "longer than any container takes";
    case Unstowable::belowMbrEverywhere: return "bent below its minimum bend radius on every container";
    case Unstowable::noRoom: return "no room left beside the other sections";
    }
    return "";
}

const char* reasonCode(spoolmar::plan::Unstowable r)
{
    using spoolmar::plan::Unstowable;
    switch (r) {
    case Unstowable::noContainerAllowed: return "rules";
    case Unstowable::tooLong: return "length";
    case Unstowable::belowMbrEverywhere: return "mbr";
    case Unstowable::noRoom: return "room";
    }
    return "";
}

} // namespace

int cmdPlan(const Args& args)
{
    using namespace spoolmar::plan;
    PlanArgs o;
    if (const auto error = parsePlanArgs(args, o))
        return usageError(*error);
    if (o.help) {
        planUsage(stdout);
        return 0;
    }

    Navio vessel;
    XmlDocument shipDoc;
    shipDoc.fileName = o.ship;
    if (!loadShip(vessel, shipDoc))
        return fail("cannot read the ship file '" + o.ship + "'");
    Carregamento fresh(vessel);
    Carregamento existing;
    Carregamento* shipment = &fresh;
    if (o.shipment) {
        if (!loadShipmentForCommand(*o.shipment, existing))
            return 1;
        if (!sameText(existing.navio.nome, vessel.nome))
            return fail("the shipment '" + *o.shipment + "' is of the ship '" + existing.navio.nome + "', not '" +
                        vessel.nome + "'");
        shipment = &existing;
    } else {
        shipment->nome = vessel.nome;
    }

    BDEstruturas db;
    if (o.structures) {
        XmlDocument doc;
        if (!loadDatabase(db, doc, *o.structures))
            return fail("cannot read the structures file '" + *o.structures + "'");
    }
    std::string text;
    if (!readRegularFile(o.sections, text, kMaxListBytes))
        return fail("cannot read the packing list '" + o.sections + "'");
    const PackingList list =
        readPackingList(text, {shipment, o.structures ? &db : nullptr, /*newNames=*/!o.shipment});
    if (!list.errors.empty()) {
        for (const PackingError& e : list.errors)
            std::fprintf(stderr, "%s: %s\n", o.sections.c_str(), describe(e).c_str());
        return 1;
    }
    if (!o.shipment)
        takeNewNames(list.rows, *shipment);

    // Sections the shipment holds already stay as they are (or are planned again).
    std::vector<std::unique_ptr<Tramo>> sections;
    std::vector<int> sequences;
    std::vector<std::pair<std::string, int>> listSequences;
    int skipped = 0;
    for (const PackingRow& row : list.rows) {
        listSequences.emplace_back(row.section, row.sequence);
        bool stowed = false;
        for (const auto& c : shipment->navio.containers)
            for (int i = 0; c && i < c->numTramos() && !stowed; ++i)
                stowed = sameText(c->tramoAt(i)->num, row.section);
        if (stowed) {
            ++skipped;
            continue;
        }
        auto t = makeSection(row, *shipment, o.structures ? &db : nullptr);
        if (!t)
            return fail("line " + std::to_string(row.line) + ": no structure '" + row.structure + "'");
        sections.push_back(std::move(t));
        sequences.push_back(row.sequence);
    }

    ShipmentPlanning planning(*shipment, std::move(sections), sequences, o.replan, listSequences);
    ScratchEvaluator evaluator;
    const Plan plan = planning.run(evaluator, {.seed = o.seed, .seconds = o.seconds, .iterations = 64, .progress = {}});

    std::string out = "{\"stowed\": " + std::to_string(planning.sections().size() - plan.unstowed.size()) +
                      ", \"alreadyStowed\": " + std::to_string(skipped) +
                      ", \"containersUsed\": " + std::to_string(plan.containersUsed) +
                      ", \"fullest\": " + jsonNumber(std::round(plan.fullest * 10) / 10) +
                      ", \"unstowed\": [";
    for (size_t i = 0; i < plan.unstowed.size(); ++i) {
        const UnstowedSection& u = plan.unstowed[i];
        const Tramo& t = *planning.sections()[static_cast<size_t>(u.section)].tramo;
        out += (i ? ", " : "") + std::string("{\"num\": ") + jsonString(t.num) +
               ", \"reason\": " + jsonString(reasonCode(u.reason)) + "}";
        std::fprintf(stderr, "spoolmar-cli plan: section %s not stowed: %s\n", t.num.c_str(), reasonText(u.reason));
    }
    out += "]}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);

    const bool complete = plan.unstowed.empty();
    if (!complete && !o.partial) {
        std::fprintf(stderr, "spoolmar-cli plan: %zu section(s) not stowed; nothing written (--partial writes the "
                             "plan without them)\n",
                     plan.unstowed.size());
        return 1;
    }
    planning.apply(plan);
    XmlDocument target;
    target.fileName = o.out;
    if (!writeShipment(*shipment, target))
        return fail("'" + o.out + "' not written");
    return complete ? 0 : 1;
}
