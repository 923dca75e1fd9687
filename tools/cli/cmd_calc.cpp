#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "Commands.h"
#include "core/calc/FillLimits.h"
#include "core/calc/ShipmentFigures.h"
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
void limite(JsonStream& out, const spoolmar::ContainerFigures& f)
{
    if (const char* code = limitCode(f.firstLimit()))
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
    const spoolmar::ShipmentFigures figures = spoolmar::shipmentFigures(shipment, spoolmar::FillDetail::figures);

    JsonStream out(stdout);
    out.beginObject();
    out.key("nome");
    out.value(shipment.nome);
    // The shipment's total weight: the containers' own weight included.
    out.key("pesoTotal");
    out.figure(figures.grossWeight);
    out.key("volumeTotal");
    out.figure(figures.volume);
    out.key("pctVolMedio");
    if (shipment.navio.containers.empty())
        out.null();
    else
        out.figure(figures.meanPctVol);
    // The load on deck: masses as weighed (sections and containers), positions
    // in metres, x positive to starboard; moments in kg·m.
    out.key("balance");
    out.beginObject();
    out.key("mass");
    out.figure(figures.balance.mass);
    out.key("centreAcross");
    out.figure(figures.balance.centreAcross());
    out.key("centreAlong");
    out.figure(figures.balance.centreAlong());
    out.key("port");
    out.figure(figures.balance.port);
    out.key("starboard");
    out.figure(figures.balance.starboard);
    out.key("listMoment");
    out.figure(figures.balance.listMoment);
    out.endObject();
    // Sections of the shipment on no container yet.
    out.key("naoEstivados");
    out.value(static_cast<uint64_t>(shipment.naoEstivados.size()));
    out.key("containers");
    out.beginArray();
    const auto& list = shipment.navio.containers;
    for (size_t k = 0; k < list.size(); ++k) {
        const Container* c = list[k].get();
        if (!c)
            continue;
        const spoolmar::ContainerFigures& f = figures.of(static_cast<int>(k));
        out.beginObject();
        out.key("nome");
        out.value(c->nome);
        out.key("tipo");
        out.value(c->tipo);
        out.key("descr");
        out.value(c->descr);
        out.key("peso");
        out.figure(f.weight);
        out.key("pCont");
        out.figure(f.emptyWeight);
        out.key("cap");
        out.figure(c->cap);
        out.key("pctVol");
        out.figure(f.pctVol);
        out.key("volume");
        out.figure(f.volume);
        out.key("altura");
        out.figure(f.height);
        if (f.hasClearance) {
            // A pipe reaching below the deck leaves no clearance: null, as the window and
            // the report say "invalid", never a negative distance.
            out.key("folga");
            if (f.clearanceValid)
                out.figure(f.clearance);
            else
                out.null();
        }
        out.key("limite");
        limite(out, f);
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
            out.value(f.isBent(i));
            out.key("mbrLinhaCentro");
            out.value(f.isBentAtCentreline(i));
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
