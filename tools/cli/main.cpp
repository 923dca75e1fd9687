#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "Commands.h"
#include "MessageLanguage.h"

namespace {

// The command chosen on the line, deepest first ("users add" before "users").
const CLI::App* chosen(const CLI::App& app)
{
    for (const CLI::App* sub : app.get_subcommands())
        return chosen(*sub);
    return &app;
}

std::string fullName(const CLI::App* app)
{
    std::string name = app->get_name();
    for (const CLI::App* p = app->get_parent(); p; p = p->get_parent())
        name = p->get_name() + " " + name;
    return name;
}

// CLI11's wording of the common mistakes, said as the rest of the program says things.
std::string describe(const CLI::ParseError& e, const CLI::App& at)
{
    const std::string what = e.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        std::string text;
        for (const std::string& a : at.remaining()) {
            if (!text.empty())
                text += "; ";
            text += (a.size() > 1 && a[0] == '-' ? "unknown option '" : "unexpected argument '") + a + "'";
        }
        return text.empty() ? what : text;
    }
    if (dynamic_cast<const CLI::RequiredError*>(&e) && what.find("subcommand") != std::string::npos) {
        std::string names;
        for (const CLI::App* sub : at.get_subcommands({}))
            names += (names.empty() ? "" : ", ") + sub->get_name();
        const std::vector<std::string> rest = at.remaining();
        if (!rest.empty() && rest.front()[0] != '-')
            return "unknown command '" + rest.front() + "'; the commands are " + names;
        return "a command is needed: " + names;
    }
    // "--container: 1 required NAME missing"
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        const size_t colon = what.find(": ");
        if (colon != std::string::npos && what.find(" missing", colon) != std::string::npos)
            return what.substr(0, colon) + " needs a value";
    }
    return what;
}

}  // namespace

int main(int argc, char** argv)
{
    initCli(argv[0]);
    useEnvironmentLanguage();
    CLI::App cli("Checks, recalculates and draws Spoolmar's ship, shipment and structures files,\n"
                 "prints the shipment report and manages the users file.",
                 "spoolmar-cli");
    useCliFormatter(cli);
    cli.set_help_flag("-h,--help", "show this help and exit");
    cli.set_version_flag("--version", "spoolmar-cli " SPOOLMAR_VERSION, "show the version and exit");
    cli.require_subcommand(1);
    setUsage(&cli, "COMMAND [ARGUMENTS]...\n       spoolmar-cli COMMAND --help");
    cli.footer("Exit status: 0 success; 1 the file or its data is refused, or an output cannot\n"
               "be written; 2 a usage error. See spoolmar-cli(1).");

    // The version and nothing else.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--version" && argc != 2) {
            fail(kExitUsage, "--version takes no other argument");
            std::fputs("Run 'spoolmar-cli --help' for its usage.\n", stderr);
            return kExitUsage;
        }

    const std::vector<Command> commands = {addCheck(cli), addResave(cli), addCalc(cli),        addFit(cli),
                                           addDraw(cli),  addReport(cli), addPlan(cli),        addPackingList(cli),
                                           addUsers(cli)};
    for (const Command& c : commands)
        c.app->group("Commands");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << chosen(cli)->help() << std::flush;
        return kExitOk;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << std::endl;
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        const CLI::App* at = chosen(cli);
        const std::string name = fullName(at);
        setCommandName(name);
        fail(kExitUsage, describe(e, *at));
        std::fprintf(stderr, "Run '%s --help' for its usage.\n", name.c_str());
        return kExitUsage;
    }

    for (const Command& c : commands) {
        if (!c.app->parsed())
            continue;
        setCommandName(fullName(c.app));
        int rc = kExitRefused;
        try {
            rc = c.run();
        } catch (const std::exception& e) {
            rc = fail(kExitRefused, e.what());
        }
        flushHeldMessages();
        return rc;
    }
    return kExitUsage;
}
