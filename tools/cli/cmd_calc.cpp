#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "Commands.h"
#include "core/calc/FillLimits.h"
#include "core/calc/ShipmentCalc.h"
#include "core/containers/Container.h"
#include "core/records/Estrutura.h"
#include "core/records/Tramo.h"
#include "core/shipment/Carregamento.h"
#include "core/validity/Validity.h"
#include "tools/cli/InvalidFigures.h"
#include "tools/cli/JsonOutput.h"
#include "tools/cli/LimitCode.h"
#include "tools/cli/ShipmentInput.h"

namespace {

struct CalcOptions {
    std::string file;
};

// The first red bar of the container's page, as fit names it; null for none.
Json limite(const Container& c)
{
    const char* code = limitCode(spoolmar::firstOverLimit(c));
    return code ? Json(code) : Json();
}

// Fill figures of every container of a shipment, as one JSON object.
int cmdCalc(const CalcOptions& o)
{
    Carregamento shipment;
    if (!loadShipmentForCommand(o.file, shipment))
        return 1;
    if (refuseInvalid("calc", o.file, spoolmar::validate(shipment)))
        return 1;
    calculateShipment(shipment);

    Json out = {{"nome", shipment.nome},
                {"pesoTotal", figure(shipment.pesoTotal())},
                {"volumeTotal", figure(shipment.volumeTotal())},
                {"pctVolMedio", shipment.navio.containers.empty() ? Json() : figure(shipment.pctVolMedio())},
                // Sections of the shipment on no container yet.
                {"naoEstivados", shipment.naoEstivados.size()},
                {"containers", Json::array()}};
    for (const auto& c : shipment.navio.containers) {
        if (!c)
            continue;
        Json container = {{"nome", c->nome}, {"tipo", c->tipo},       {"descr", c->descr},
                          {"peso", figure(c->peso)}, {"cap", figure(c->cap)},         {"pctVol", figure(c->pctVol)},
                          {"volume", figure(c->volume)}, {"altura", figure(c->altura)}, {"limite", limite(*c)},
                          {"tramos", Json::array()}};
        for (int i = 0; i < c->numTramos(); ++i) {
            const Tramo& t = *c->tramoAt(i);
            container["tramos"].push_back({{"num", t.num},
                                           {"est", t.est ? t.est->cod : std::string()},
                                           {"comp", figure(t.comp)},
                                           {"mbrExcedido", t.mbrExcedido}});
        }
        out["containers"].push_back(std::move(container));
    }
    return printJson(out);
}

} // namespace

Command addCalc(CLI::App& cli)
{
    auto o = std::make_shared<CalcOptions>();
    CLI::App* c = cli.add_subcommand("calc", "fill figures of every container of a shipment, as JSON");
    setUsage(c, "FILE.vdf");
    c->add_option("FILE.vdf", o->file, "the shipment file")->required();
    c->footer("Prints one JSON object (see spoolmar-cli(1) for the fields and their units).");
    return {c, [o] { return cmdCalc(*o); }};
}
