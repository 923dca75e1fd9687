#include <cstdio>
#include <cstring>
#include <string>

#include "Commands.h"
#include "core/support/Translation.h"
#include "tools/cli/CliSupport.h"

namespace {

void usage(std::FILE* to = stderr)
{
    std::fputs(
        "usage: spoolmar-cli COMMAND ...\n"
        "  check FILE                       validate a ship (.vdn), shipment (.vdf) or structures file\n"
        "  resave FILE OUT                  read a ship or shipment file and write it back to OUT\n"
        "  calc FILE.vdf                    fill figures of every container, as JSON\n"
        "  fit FILE.vdf --structure CODE    longest section of a structure each container still takes,\n"
        "                                   as JSON (spoolmar-cli fit --help)\n"
        "  draw FILE.vdf --container N [--width W] [--height H] -o OUT.png\n"
        "  report FILE.vdf -o OUT.pdf [--table all|none|NAMES] [--side-view all|none|NAMES]\n"
        "         [--copies N] [--image FILE] [--paper A4|Letter] [--lang en|pt_BR] [--png DIR]\n"
        "                                   the shipment report as PDF (and PNG pages)\n"
        "  plan SHIP.vdn --sections LIST.csv -o OUT.vdf [--structures DB] [--shipment FILE.vdf]\n"
        "       [--seconds N] [--replan] [--partial]\n"
        "                                   stow a packing list (spoolmar-cli plan --help)\n"
        "  packing-list FILE.vdf [-o OUT.csv] [--semicolon]\n"
        "                                   the shipment's loading list as a packing list\n"
        "  users list|add|passwd|set|remove FILE ...\n"
        "                                   manage the users file (spoolmar-cli users --help)\n"
        "  --version                        the version\n",
        to);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        usage();
        return 2;
    }
    initCliTranslation(argv[0]);
    const std::string cmd = argv[1];
    Args args(argv + 2, argv + argc);
    if (cmd == "check")
        return cmdCheck(args);
    if (cmd == "resave")
        return cmdResave(args);
    if (cmd == "calc")
        return cmdCalc(args);
    if (cmd == "fit")
        return cmdFit(args);
    if (cmd == "draw")
        return cmdDraw(args);
    if (cmd == "report")
        return cmdReport(args);
    if (cmd == "plan")
        return cmdPlan(args);
    if (cmd == "packing-list")
        return cmdPackingList(args);
    if (cmd == "users")
        return cmdUsers(args);
    if (cmd == "-h" || cmd == "--help" || cmd == "help") {
        usage();
        return 0;
    }
    if (cmd == "--version") {
        std::printf("spoolmar-cli %s\n", SPOOLMAR_VERSION);
        return 0;
    }
    std::fprintf(stderr, "spoolmar-cli: unknown command '%s'\n", cmd.c_str());
    usage();
    return 2;
}
