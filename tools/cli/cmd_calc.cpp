#include <cstdio>
#include <string>

#include "Commands.h"
#include "core/calc/FillLimits.h"
#include "core/calc/ShipmentCalc.h"
#include "core/containers/Container.h"
#include "core/records/Estrutura.h"
#include "core/records/Tramo.h"
#include "core/shipment/Carregamento.h"
#include "tools/cli/JsonText.h"
#include "tools/cli/LimitCode.h"
#include "tools/cli/ShipmentInput.h"

namespace {

// The first red bar of the container's page, as fit names it.
std::string limitJson(const Container& c)
{
    const char* code = limitCode(spoolmar::firstOverLimit(c));
    return code ? jsonString(code) : std::string("null");
}

} // namespace

// Fill figures of every container of a shipment, as one JSON object.
int cmdCalc(const Args& args)
{
    if (args.size() != 1) {
        std::fputs("usage: spoolmar-cli calc FILE.vdf\n", stderr);
        return 2;
    }
    Carregamento shipment;
    if (!loadShipmentForCommand(args[0], shipment))
        return 1;
    calculateShipment(shipment);

    std::string out = "{\"nome\": " + jsonString(shipment.nome);
    out += ", \"pesoTotal\": " + jsonNumber(shipment.pesoTotal());
    out += ", \"volumeTotal\": " + jsonNumber(shipment.volumeTotal());
    out += ", \"pctVolMedio\": " +
           (shipment.navio.containers.empty() ? std::string("null") : jsonNumber(shipment.pctVolMedio()));
    // Sections of the shipment on no container yet.
    out += ", \"naoEstivados\": " + std::to_string(shipment.naoEstivados.size());
    out += ", \"containers\": [";
    bool firstContainer = true;
    for (const auto& c : shipment.navio.containers) {
        if (!c)
            continue;
        if (!firstContainer)
            out += ", ";
        firstContainer = false;
        out += "{\"nome\": " + jsonString(c->nome) + ", \"tipo\": " + std::to_string(c->tipo) +
               ", \"descr\": " + jsonString(c->descr) + ", \"peso\": " + jsonNumber(c->peso) +
               ", \"cap\": " + jsonNumber(c->cap) + ", \"pctVol\": " + jsonNumber(c->pctVol) +
               ", \"volume\": " + jsonNumber(c->volume) + ", \"altura\": " + jsonNumber(c->altura) +
               ", \"limite\": " + limitJson(*c) + ", \"tramos\": [";
        for (int i = 0; i < c->numTramos(); ++i) {
            const Tramo& t = *c->tramoAt(i);
            if (i > 0)
                out += ", ";
            out += "{\"num\": " + jsonString(t.num) + ", \"est\": " + jsonString(t.est ? t.est->cod : "") +
                   ", \"comp\": " + jsonNumber(t.comp) +
                   ", \"mbrExcedido\": " + jsonBool(t.mbrExcedido) + "}";
        }
        out += "]}";
    }
    out += "]}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
