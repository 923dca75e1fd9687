#include <cstdio>
#include <string>

#include "Commands.h"
#include "core/calc/ShipmentCalc.h"
#include "core/files/AtomicFile.h"
#include "core/plan/PackingList.h"
#include "core/shipment/Carregamento.h"
#include "tools/cli/ShipmentInput.h"

// spoolmar-cli packing-list: the shipment's loading list as a packing list that
// plan reads back.
int cmdPackingList(const Args& args)
{
    std::string file, out;
    char separator = ',';
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == "--semicolon")
            separator = ';';
        else if (file.empty() && !args[i].empty() && args[i][0] != '-')
            file = args[i];
        else
            file.clear(), i = args.size();
    }
    if (file.empty()) {
        std::fputs("usage: spoolmar-cli packing-list FILE.vdf [-o OUT.csv] [--semicolon]\n"
                   "  the shipment's sections, container by container in laying order, as CSV\n",
                   stderr);
        return 2;
    }
    Carregamento shipment;
    if (!loadShipmentForCommand(file, shipment))
        return 1;
    calculateShipment(shipment);
    const std::string text = spoolmar::plan::writeLoadingList(shipment, separator);
    if (out.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (!atomicWriteFile(out, text)) {
        std::fprintf(stderr, "spoolmar-cli packing-list: '%s' not written\n", out.c_str());
        return 1;
    }
    return 0;
}
