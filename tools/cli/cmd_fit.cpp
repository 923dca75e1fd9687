#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "core/calc/SectionFit.h"
#include "core/files/NumberFormat.h"
#include "core/files/XmlDocument.h"
#include "core/shipment/BDEstruturas.h"
#include "core/shipment/Carregamento.h"
#include "core/validity/Validity.h"
#include "tools/cli/InvalidFigures.h"
#include "tools/cli/JsonText.h"
#include "tools/cli/ShipmentInput.h"

// spoolmar-cli fit: the longest section of a structure that each container still
// takes after its last section, with no weight, volume or height bar turning red.

namespace {

// More lost laps than this at one end is no real section.
constexpr int kMaxLaps = 1000;

void fitUsage(std::FILE* to)
{
    std::fputs(
        "usage: spoolmar-cli fit FILE.vdf --structure CODE [--full|--empty] [--container NAME ...]\n"
        "                        [--structures FILE] [--bottom-laps N] [--top-laps N] [--accessories KG]\n"
        "  For every container of the shipment's ship (or each one named, in that order), the\n"
        "  longest section of the structure, in tenths of a metre, that can be added after the\n"
        "  container's last section while its weight, volume and height stay below their limits\n"
        "  (the point where the container page turns them red), as JSON:\n"
        "    {\"est\": CODE, \"cheia\": BOOL, \"containers\": [{\"nome\": NAME, \"maxComp\": METRES,\n"
        "      \"limite\": \"peso\"|\"volume\"|\"altura\"|null, \"mbrExcedido\": BOOL}, ...]}\n"
        "  limite is the limit reached just beyond maxComp (null: none up to 1,000 km);\n"
        "  mbrExcedido tells whether a section of maxComp would be bent below its minimum\n"
        "  bend radius. A container already over a limit takes 0.\n"
        "  --structure CODE     the structure, by code (letter case ignored): from the database\n"
        "                       given with --structures, else from the shipment's structures\n"
        "  --full, --empty      the section is stowed full or empty (default: empty)\n"
        "  --container NAME     only this container (letter case ignored); may be repeated\n"
        "  --structures FILE    a structures database to take the structure from\n"
        "  --bottom-laps N      lost laps at the section's bottom end (0 to 1000, default 0)\n"
        "  --top-laps N         lost laps at the section's top end (0 to 1000, default 0)\n"
        "  --accessories KG     weight of the section's accessories in kg, a number of 0 or\n"
        "                       more written with a point (default 0)\n",
        to);
}

int usageError(const std::string& text)
{
    std::fprintf(stderr, "spoolmar-cli fit: %s\n", text.c_str());
    fitUsage(stderr);
    return 2;
}

int fail(const std::string& text)
{
    std::fprintf(stderr, "spoolmar-cli fit: %s\n", text.c_str());
    return 1;
}

const char* limitCode(spoolmar::FillLimit limit)
{
    switch (limit) {
    case spoolmar::FillLimit::weight: return "peso";
    case spoolmar::FillLimit::volume: return "volume";
    case spoolmar::FillLimit::height: return "altura";
    case spoolmar::FillLimit::none: break;
    }
    return nullptr;
}

struct FitOptions {
    std::string file;
    std::optional<std::string> structure, structures;
    std::optional<bool> full;
    std::vector<std::string> containers;
    int bottomLaps = 0, topLaps = 0;
    double accessories = 0;
    bool help = false;
};

// Reads the arguments; an error text when they are not usable.
std::optional<std::string> parseFitArgs(const Args& args, FitOptions& o)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--full" || a == "--empty") {
            const bool full = a == "--full";
            if (o.full && *o.full != full)
                return "give either --full or --empty";
            o.full = full;
        } else if (a == "--structure" || a == "--container" || a == "--structures" || a == "--bottom-laps" ||
                   a == "--top-laps" || a == "--accessories") {
            if (i + 1 >= args.size())
                return a + " needs a value";
            const std::string& v = args[++i];
            if (a == "--structure") {
                o.structure = v;
            } else if (a == "--container") {
                o.containers.push_back(v);
            } else if (a == "--structures") {
                o.structures = v;
            } else if (a == "--accessories") {
                const auto kg = parseReal(v);
                if (!kg || *kg < 0)
                    return a + " must be a number of kg, 0 or more, not '" + v + "'";
                o.accessories = *kg;
            } else {
                const auto n = parseInt(v);
                if (!n || *n < 0 || *n > kMaxLaps)
                    return a + " must be a whole number from 0 to " + std::to_string(kMaxLaps) + ", not '" + v +
                           "'";
                (a == "--bottom-laps" ? o.bottomLaps : o.topLaps) = *n;
            }
        } else if (!a.empty() && a[0] == '-') {
            return "unknown option '" + a + "'";
        } else if (o.file.empty()) {
            o.file = a;
        } else {
            return "unexpected argument '" + a + "'";
        }
    }
    if (o.help)
        return std::nullopt;
    if (o.file.empty())
        return "which shipment file?";
    if (!o.structure)
        return "--structure is required";
    return std::nullopt;
}

} // namespace

int cmdFit(const Args& args)
{
    FitOptions o;
    if (const auto error = parseFitArgs(args, o))
        return usageError(*error);
    if (o.help) {
        fitUsage(stdout);
        return 0;
    }

    Carregamento shipment;
    if (!loadShipmentForCommand(o.file, shipment))
        return 1;
    if (refuseInvalid("fit", o.file, spoolmar::validate(shipment)))
        return 1;

    // The database's entry first: a section added now would take it from there.
    BDEstruturas db;
    const Estrutura* est = nullptr;
    if (o.structures) {
        XmlDocument doc;
        if (!loadDatabase(db, doc, *o.structures))
            return fail("cannot read the structures file '" + *o.structures + "'");
        est = db.findEstrutura(*o.structure);
    }
    if (!est)
        est = shipment.estruturas.findEstrutura(*o.structure);
    if (!est)
        return fail("no structure '" + *o.structure + "' in the shipment" +
                    (o.structures ? " or in '" + *o.structures + "'" : std::string()));

    if (refuseInvalid("fit", o.structures.value_or(o.file), spoolmar::validate(*est)))
        return 1;

    std::vector<const Container*> containers;
    if (o.containers.empty()) {
        for (const auto& c : shipment.navio.containers)
            if (c)
                containers.push_back(c.get());
    } else {
        for (const std::string& name : o.containers) {
            const Container* c = shipment.navio.findContainer(name);
            if (!c)
                return fail("the ship has no container '" + name + "'");
            containers.push_back(c);
        }
    }

    const spoolmar::FitSection section{
        .est = est, .cheia = o.full.value_or(false), .fLaps = o.bottomLaps, .tLaps = o.topLaps,
        .pAc = o.accessories};
    std::string out = "{\"est\": " + jsonString(est->cod) + ", \"cheia\": " + jsonBool(section.cheia) +
                      ", \"containers\": [";
    for (size_t i = 0; i < containers.size(); ++i) {
        const spoolmar::FitResult r = spoolmar::longestFit(*containers[i], section);
        const char* limit = limitCode(r.limit);
        if (i > 0)
            out += ", ";
        out += "{\"nome\": " + jsonString(containers[i]->nome) + ", \"maxComp\": " + jsonNumber(r.maxComp) +
               ", \"limite\": " + (limit ? jsonString(limit) : std::string("null")) +
               ", \"mbrExcedido\": " + jsonBool(r.mbrExcedido) + "}";
    }
    out += "]}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
