/*
 * Implements the check subcommand: withFile reads the named file, or standard input, and by its
 * root element hands the loaded ship, shipment or structures database to one of three handlers.
 * Each handler prints a one-line summary unless quiet() is set, then runs the matching validate
 * overload and passes its breaches to reportBreaches, whose result becomes the exit code. The file
 * is only read, never written back.
 */
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "Commands.h"
#include "core/shipment/BDEstruturas.h"
#include "core/shipment/Carregamento.h"
#include "core/validity/Validity.h"
#include "tools/cli/CliSupport.h"
#include "tools/cli/FileInput.h"

namespace {

// Counts sections over the ship's containers, skipping null container slots; a ship with no
// containers gives 0.
int sections(const Navio& n)
{
    int count = 0;
    for (const auto& c : n.containers)
        if (c)
            count += c->numTramos();
    return count;
}

struct CheckOptions {
    std::string file;
};

// One line per broken rule; exit code 1 when there is any.
int reportBreaches(const std::vector<spoolmar::RuleBreach>& breaches)
{
    // Every breach is printed, not only the first, so one run lists all that has to be mended.
    for (const auto& b : breaches)
        std::printf("invalid: %s\n", b.text().c_str());
    // 0 only for an empty list, so a file that loads and breaks no rule passes.
    return breaches.empty() ? 0 : 1;
}

// Reads a ship, shipment or structures file, never writes, and tells whether it is valid.
int cmdCheck(const CheckOptions& o)
{
    // withFile picks the handler from the file's kind, and that handler's return value becomes the
    // command's exit code.
    return withFile(o.file, {
        .ship = [](Navio& n) {
            if (!quiet())
                std::printf("ship \"%s\": containers %d, reel types %d, groups %d, outline points %zu\n",
                            n.nome.c_str(), n.numContainers(), n.numCarretelTipos(), n.numGrupos(), n.shape.size());
            return reportBreaches(spoolmar::validate(n));
        },
        .shipment = [](Carregamento& s) {
            if (!quiet())
                std::printf("shipment \"%s\" on ship \"%s\": containers %d, reel types %d, groups %d, sections %d, "
                            "structures %d\n",
                            s.nome.c_str(), s.navio.nome.c_str(), s.navio.numContainers(), s.navio.numCarretelTipos(),
                            s.navio.numGrupos(), sections(s.navio), s.estruturas.numEstruturas());
            return reportBreaches(spoolmar::validate(s));
        },
        .structures = [](BDEstruturas& db) {
            if (!quiet())
                std::printf("structures database: structures %d\n", db.numEstruturas());
            return reportBreaches(spoolmar::validate(db));
        },
    });
}

} // namespace

Command addCheck(CLI::App& cli)
{
    auto o = std::make_shared<CheckOptions>();
    CLI::App* c = cli.add_subcommand("check", "validate a ship, shipment or structures file");
    setUsage(c, "FILE");
    c->add_option("FILE", o->file, "the file (- for standard input); its root element tells its kind")->required();
    return {c, [o] { return cmdCheck(*o); }};
}
