/*
 * Parses the command line with CLI11 and runs the one command it names. run builds the root
 * command with its subcommands, a help command and -q/-v flags on every level, expands shortened
 * long options, then hands the reversed argument list to CLI11. Help and version requests print
 * and exit with 0. Parse errors are located by errorPlace, reworded by describe and reported as
 * usage errors. After a clean parse, either the help topic is printed or the first parsed command
 * runs, with any exception turned into a refusal, and main passes the status through finishOutput.
 */
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "Commands.h"
#include "MessageLanguage.h"
#include "tools/cli/OptionAbbreviations.h"
#include "tools/cli/StandardStreams.h"

namespace {

// The command chosen on the line, deepest first ("users add" before "users").
const CLI::App* chosen(const CLI::App& app)
{
    // get_subcommands() lists only the subcommands that were parsed here, so the loop follows the
    // first one down and returns at the leaf; with none, the command itself is the answer.
    for (const CLI::App* sub : app.get_subcommands())
        return chosen(*sub);
    return &app;
}

// Joins the names from the root down, separated by spaces: add under users gives the root's name,
// then "users add".
std::string fullName(const CLI::App* app)
{
    std::string name = app->get_name();
    for (const CLI::App* p = app->get_parent(); p; p = p->get_parent())
        name = p->get_name() + " " + name;
    return name;
}

// A lone "-" is an argument (standard input or output), not an option, hence the size check.
bool looksLikeOption(const std::string& a) { return a.size() > 1 && a[0] == '-'; }

// Where a parse error is to be told: the outermost command on the line that met an
// option it does not know, else the command chosen.
const CLI::App* errorPlace(const CLI::App& root)
{
    // Walks down the parsed chain one level at a time. remaining(false) gives only the arguments
    // this level left over, so the first level holding an option-like leftover is the one where it
    // was given, before deeper commands are looked at.
    for (const CLI::App* app = &root;;) {
        for (const std::string& a : app->remaining(false))
            if (looksLikeOption(a))
                return app;
        const auto subs = app->get_subcommands();
        if (subs.empty())
            return app;
        app = subs.front();
    }
}

// CLI11's wording of the common mistakes, said as the rest of the program says things.
std::string describe(const CLI::ParseError& e, const CLI::App& at)
{
    const std::string what = e.what();
    // An option of no command is the mistake to name first, whatever else the parser
    // found missing because of it ("--struct" leaves --structure unset).
    std::string unknown;
    // Each leftover option is named without any =value part, so "--struct=a.xml" becomes
    // '--struct'; several are joined by "; ".
    for (const std::string& a : at.remaining())
        if (looksLikeOption(a))
            unknown += (unknown.empty() ? "" : "; ") + say(N_("unknown option '%1'"), {a.substr(0, a.find('='))});
    if (!unknown.empty())
        return unknown;
    // Extra positional arguments are each listed; if none is left at this level, CLI11's own text
    // is kept.
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        std::string text;
        for (const std::string& a : at.remaining())
            text += (text.empty() ? "" : "; ") + say(N_("unexpected argument '%1'"), {a});
        return text.empty() ? what : text;
    }
    // A missing command is told apart from other required items by that word in CLI11's message;
    // get_subcommands({}) lists every subcommand of this level, parsed or not.
    if (dynamic_cast<const CLI::RequiredError*>(&e) && what.find("subcommand") != std::string::npos) {
        std::string names;
        for (const CLI::App* sub : at.get_subcommands({}))
            names += (names.empty() ? "" : ", ") + sub->get_name();
        const std::vector<std::string> rest = at.remaining();
        // A first leftover that is not option-like is a command name that matched nothing.
        if (!rest.empty() && rest.front()[0] != '-')
            return say(N_("unknown command '%1'; the commands are %2"), {rest.front(), names});
        return say(N_("a command is needed: %1"), {names});
    }
    // "--container: 1 required NAME missing"
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        // The rewording relies on CLI11's "NAME: detail" form, where the option's name is the text
        // before the colon; any other message passes through as CLI11 wrote it.
        const size_t colon = what.find(": ");
        if (colon != std::string::npos && what.find(" missing", colon) != std::string::npos)
            return say(N_("%1 needs a value"), {what.substr(0, colon)});
        // "--output: At Most 1 required but received 2"
        if (colon != std::string::npos && what.find("At Most 1 ", colon) != std::string::npos)
            return say(N_("%1 may be given once"), {what.substr(0, colon)});
    }
    return what;
}

// -q and -v on every command, before or after its name.
void addCommonFlags(CLI::App& app)
{
    app.add_flag_callback("-q,--quiet", [] { setVerbosity(-1); }, "say only what went wrong");
    app.add_flag_callback("-v,--verbose", [] { setVerbosity(1); }, "also say which files are read and written");
    // Recurses through every subcommand, parsed or not, so it must run after all commands are
    // added.
    for (CLI::App* sub : app.get_subcommands({}))
        addCommonFlags(*sub);
}

// The command that "help WORDS..." names; null (with the reason said) when there is none.
const CLI::App* helpTopic(const CLI::App& root, const std::vector<std::string>& words)
{
    const CLI::App* app = &root;
    // Each word must name a direct subcommand of the one reached so far; with no words the root is
    // returned, whose help is the program's.
    for (const std::string& w : words) {
        const CLI::App* next = nullptr;
        std::string names;
        for (const CLI::App* sub : app->get_subcommands({})) {
            if (sub->get_name() == w)
                next = sub;
            names += (names.empty() ? "" : ", ") + sub->get_name();
        }
        // The error is told under the command whose subcommands were searched, listing them, or
        // saying it has none.
        if (!next) {
            setCommandName(fullName(app));
            usageError(names.empty() ? say(N_("'%1' has no commands"), {fullName(app)}) :
                                       say(N_("unknown command '%1'; the commands are %2"), {w, names}));
            return nullptr;
        }
        app = next;
    }
    return app;
}

int run(int argc, char** argv)
{
    CLI::App cli("Checks, recalculates and draws Spoolmar's ship, shipment and structures files,\n"
                 "prints the shipment report and manages the users file.",
                 "spoolmar-cli");
    useCliFormatter(cli);
    cli.set_help_flag("-h,--help", "show this help and exit");
    cli.set_version_flag("--version", "spoolmar-cli " SPOOLMAR_VERSION, "show the version and exit");
    // Exactly one command is needed; without one, CLI11 raises the RequiredError that describe
    // turns into "a command is needed".
    cli.require_subcommand(1);
    setUsage(&cli, "COMMAND [ARGUMENTS]...\n       spoolmar-cli COMMAND --help");
    cli.footer("A FILE of - is standard input, an output of - standard output. Long options\n"
               "may be shortened to any beginning that names one option.\n"
               "Exit status: 0 success; 1 the file or its data is refused, or an output cannot\n"
               "be written; 2 a usage error. See spoolmar-cli(1) and spoolmar-cli-COMMAND(1).");

    // The version and nothing else.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--version" && argc != 2) {
            // "--version" together with any other argument is refused before parsing, so it is
            // honoured only alone (argc 2).
            return usageError(say(N_("--version takes no other argument")));
        }

    // Each add function registers its subcommand on cli and returns a Command pairing it (app)
    // with what runs it (run).
    const std::vector<Command> commands = {addCheck(cli), addResave(cli), addCalc(cli),        addFit(cli),
                                           addDraw(cli),  addReport(cli), addPlan(cli),        addPackingList(cli),
                                           addUsers(cli)};
    std::vector<std::string> topic;
    CLI::App* help = cli.add_subcommand("help", "show the help of a command (help users add)");
    setUsage(help, "[COMMAND]...");
    help->add_option("COMMAND", topic, "the command; none for the program's help");
    for (const Command& c : commands)
        c.app->group("Commands");
    help->group("Commands");
    // Called only now so that help and every command, with their subcommands, get -q and -v.
    addCommonFlags(cli);

    std::string ambiguous, where;
    // Shortened long options are expanded before CLI11 sees them; an ambiguous one fills ambiguous
    // with the message and where with the name to report it under.
    std::vector<std::string> args =
        expandAbbreviations(cli, std::vector<std::string>(argv + 1, argv + argc), ambiguous, where);
    if (!ambiguous.empty()) {
        setCommandName(where);
        return usageError(ambiguous);
    }
    // CLI11's parse of a vector takes the arguments in reverse order, consuming them from the
    // back.
    std::reverse(args.begin(), args.end());
    try {
        cli.parse(args);
    } catch (const CLI::CallForHelp&) {
        std::cout << chosen(cli)->help();
        return kExitOk;
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << '\n';
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        const CLI::App* at = errorPlace(cli);
        setCommandName(fullName(at));
        return usageError(describe(e, *at));
    }

    // The help command runs nothing; an unknown topic has already been reported by helpTopic,
    // which leaves only the exit status.
    if (help->parsed()) {
        const CLI::App* app = helpTopic(cli, topic);
        if (!app)
            return kExitUsage;
        std::cout << app->help();
        return kExitOk;
    }

    // Only the first parsed top-level command runs. An exception from it becomes a refusal
    // carrying its text, and held messages are flushed before the status is returned.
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

}  // namespace

int main(int argc, char** argv)
{
    // The program name and message language are set before run, so every message, usage errors
    // included, uses them.
    initCli(argv[0]);
    useEnvironmentLanguage();
    // Whatever the command did, output that did not reach its place is an error.
    return finishOutput(run(argc, argv));
}
