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
#include "tools/cli/JsonStream.h"
#include "tools/cli/LimitCode.h"
#include "tools/cli/ShipmentInput.h"

namespace {

struct CalcOptions {
    std::string file;
};

// The first red bar of the container's page, as fit names it; null for none.
void limite(JsonStream& out, const Container& c)
{
    if (const char* code = limitCode(spoolmar::firstOverLimit(c)))
        out.value(code);
    else
        out.null();
}

// Fill figures of every container of a shipment, as one JSON object. Written as it
// is made: a shipment of many thousand sections would spend more on building the
// object than on reading and calculating.
int cmdCalc(const CalcOptions& o)
{
    Carregamento shipment;
    if (!loadShipmentForCommand(o.file, shipment))
        return 1;
    if (refuseInvalid("calc", o.file, spoolmar::validate(shipment)))
        return 1;
    calculateShipment(shipment);

    JsonStream out(stdout);
    out.beginObject();
    out.key("nome");
    out.value(shipment.nome);
    out.key("pesoTotal");
    out.figure(shipment.pesoTotal());
    out.key("volumeTotal");
    out.figure(shipment.volumeTotal());
    out.key("pctVolMedio");
    if (shipment.navio.containers.empty())
        out.null();
    else
        out.figure(shipment.pctVolMedio());
    // Sections of the shipment on no container yet.
    out.key("naoEstivados");
    out.value(static_cast<uint64_t>(shipment.naoEstivados.size()));
    out.key("containers");
    out.beginArray();
    for (const auto& c : shipment.navio.containers) {
        if (!c)
            continue;
        out.beginObject();
        out.key("nome");
        out.value(c->nome);
        out.key("tipo");
        out.value(c->tipo);
        out.key("descr");
        out.value(c->descr);
        out.key("peso");
        out.figure(c->peso);
        out.key("cap");
        out.figure(c->cap);
        out.key("pctVol");
        out.figure(c->pctVol);
        out.key("volume");
        out.figure(c->volume);
        out.key("altura");
        out.figure(c->altura);
        out.key("limite");
        limite(out, *c);
        out.key("tramos");
        out.beginArray();
        for (int i = 0; i < c->numTramos(); ++i) {
            const Tramo& t = *c->tramoAt(i);
            out.beginObject();
            out.key("num");
            out.value(t.num);
            out.key("est");
            out.value(t.est ? std::string_view(t.est->cod) : std::string_view());
            out.key("comp");
            out.figure(t.comp);
            out.key("mbrExcedido");
            out.value(t.mbrExcedido);
            out.endObject();
        }
        out.endArray();
        out.endObject();
    }
    out.endArray();
    out.endObject();
    return out.finish();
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
