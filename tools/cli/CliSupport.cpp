/*
 * Shared command-line support: it holds library messages, prints prefixed error, warning and note
 * lines, formats help screens and checks option values. initCli installs cliReporter, so library
 * messages are joined into its pending text; fail or flushHeldMessages then empties it into one
 * line with commandName in front. setUsage fills the usages map, which CliFormatter::make_usage
 * reads when help is drawn, so it must be called before help is printed. setVerbosity sets the
 * level that quiet, verbose, note and warn check.
 */
#include "tools/cli/CliSupport.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include <CLI/CLI.hpp>

#include "core/support/NumberFormat.h"
#include "core/support/InstallLayout.h"
#include "core/support/TextArgs.h"
#include "core/support/Translation.h"

namespace {

// Receives library messages from initCli on, until fail or flushHeldMessages takes them.
CliReporter cliReporter;
std::string commandName = "spoolmar-cli";
// Keyed by the parsed command's address; commands with no entry get the library's generic usage
// line.
std::map<const CLI::App*, std::string> usages;
// Below zero is quiet, above zero verbose, zero normal.
int verbosity = 0;

// Greedy word wrap: runs of spaces become one separator and a newline in the text is kept. A word
// longer than width is never split. Example with width 5: "aa bb cc" gives "aa bb\ncc", because 5
// + 1 + 2 > 5.
std::string wrap(const std::string& text, size_t width)
{
    std::string out, word;
    size_t column = 0;
    auto flush = [&] {
        if (word.empty())
            return;
        // A word goes to a new line only if the line already has one; so the first word on a line
        // is never moved, however long.
        if (column > 0 && column + 1 + word.size() > width) {
            out += '\n';
            column = 0;
        } else if (column > 0) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            flush();
            // The newline is written after flushing, so the word before it ends that line.
            if (c == '\n') {
                out += '\n';
                column = 0;
            }
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

// Usage lines written for readers, in place of the generic "[OPTIONS] [SUBCOMMAND]".
class CliFormatter : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App* app, std::string name) const override
    {
        // No usage set for this command: the library builds its own line.
        const auto it = usages.find(app);
        if (it == usages.end())
            return CLI::Formatter::make_usage(app, name);
        // Walks up to the top-level app to prefix every parent's name, e.g. "usage: spoolmar-cli
        // fit FILE.vdf --structure CODE [OPTIONS]".
        std::string full = app->get_name();
        for (const CLI::App* p = app->get_parent(); p; p = p->get_parent())
            full = p->get_name() + " " + full;
        return "usage: " + full + " " + it->second + "\n";
    }
    // Descriptions wrapped to the width of a terminal, beside the option names.
    std::string make_option_desc(const CLI::Option* opt) const override
    {
        // With the 24-column width that useCliFormatter sets, descriptions wrap at 56 characters.
        return wrap(CLI::Formatter::make_option_desc(opt), 80 - get_column_width());
    }
    // The value's name only: what is required or excluded shows in the usage line, the
    // accepted values in the description.
    std::string make_option_opts(const CLI::Option* opt) const override
    {
        // Positionals, flags (type size 0) and options with no type name show no value name.
        if (opt->get_positional() || opt->get_type_size() == 0 || opt->get_type_name().empty())
            return {};
        const std::string name = opt->get_type_name();
        // Only the part before the first ':' is shown; with no colon, find gives npos and the
        // whole name stays.
        return " " + name.substr(0, name.find(':'));
    }
    // "-h, --help", as GNU tools list them.
    std::string make_option_name(const CLI::Option* opt, bool positional) const override
    {
        if (positional)
            return CLI::Formatter::make_option_name(opt, positional);
        std::string names;
        // Short names first with one dash, then long ones with two, all joined by ", ".
        for (const std::string& s : opt->get_snames())
            names += (names.empty() ? "-" : ", -") + s;
        for (const std::string& l : opt->get_lnames())
            names += (names.empty() ? "--" : ", --") + l;
        return names;
    }
};

}  // namespace

void CliReporter::report(const Message& m)
{
    // Messages held together are separated by one space.
    if (!pending_.empty())
        pending_ += ' ';
    pending_ += m.text;
}

std::string CliReporter::take()
{
    std::string s;
    // Swapping hands back the text and leaves the pending text empty, so no message is said twice.
    s.swap(pending_);
    return s;
}

void initCli(const char* argv0)
{
    std::error_code ec;
    // The program's real path, so the catalogues are found beside it whatever folder it is run
    // from.
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    // If /proc/self/exe cannot be resolved, argv0 is made absolute against the current folder.
    if (ec)
        exe = std::filesystem::absolute(argv0, ec);
    initTranslation(spoolmar::install::catalogueFolder(exe.parent_path().string()));
    setLanguage("en");
    setReporter(&cliReporter);
}

void setCommandName(const std::string& name) { commandName = name; }

int fail(int code, const std::string& text)
{
    std::string held = cliReporter.take();
    std::string line = commandName + ": ";
    // Example: held "Corrupted or invalid ship file!" and text "a.vdn: bad" give "spoolmar-cli:
    // Corrupted or invalid ship file! a.vdn: bad".
    if (!held.empty())
        line += held + (text.empty() ? "" : " ");
    line += text + "\n";
    std::fputs(line.c_str(), stderr);
    return code;
}

std::string say(const char* msgid, std::initializer_list<std::string_view> args)
{
    return fillArgs(tr(msgid), args);
}

void sayWhereUsageIs()
{
    std::fprintf(stderr, "%s\n", say(N_("Try '%1 --help' for more information."), {commandName}).c_str());
}

int usageError(const std::string& text)
{
    // The returned code is ignored here because kExitUsage is returned after the hint line.
    fail(kExitUsage, text);
    sayWhereUsageIs();
    return kExitUsage;
}

void setVerbosity(int level) { verbosity = level; }
bool quiet() { return verbosity < 0; }
bool verbose() { return verbosity > 0; }

void note(const std::string& text)
{
    if (verbose())
        std::fprintf(stderr, "%s: %s\n", commandName.c_str(), text.c_str());
}

void warn(const std::string& text)
{
    if (!quiet())
        std::fprintf(stderr, "%s\n", say(N_("%1: warning: %2"), {commandName, text}).c_str());
}

void flushHeldMessages()
{
    const std::string held = cliReporter.take();
    if (!held.empty())
        std::fprintf(stderr, "%s: %s\n", commandName.c_str(), held.c_str());
}

void setUsage(CLI::App* app, std::string usage) { usages[app] = std::move(usage); }

void useCliFormatter(CLI::App& app)
{
    auto f = std::make_shared<CliFormatter>();
    f->column_width(24);
    app.formatter(f);
}

CLI::Validator wholeNumber(long lo, long hi)
{
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            // Returning an empty string accepts the value; any other text is the error the parser
            // shows. The range is inclusive at both ends.
            const auto v = parseInt(text);
            if (!v || *v < lo || *v > hi)
                return say(N_("must be a whole number from %1 to %2, not '%3'"),
                           {std::to_string(lo), std::to_string(hi), text});
            return {};
        },
        "", "whole number");
}

CLI::Validator realAtLeast(double lo, const std::string& unit)
{
    return CLI::Validator(
        [lo, unit](std::string& text) -> std::string {
            const auto v = parseReal(text);
            // isfinite refuses infinity and NaN, which no comparison with lo would catch.
            if (!v || !std::isfinite(*v) || *v < lo)
                return say(N_("must be a number of %1, %2 or more, written with a point, not '%3'"),
                           {tr(unit), formatReal(lo), text});
            return {};
        },
        "", "number");
}

CLI::Validator realBetween(double lo, double hi, const std::string& unit)
{
    return CLI::Validator(
        [lo, hi, unit](std::string& text) -> std::string {
            const auto v = parseReal(text);
            if (!v || !std::isfinite(*v) || *v < lo || *v > hi)
                return say(N_("must be a number of %1 from %2 to %3, written with a point, not '%4'"),
                           {tr(unit), formatReal(lo), formatReal(hi), text});
            return {};
        },
        "", "number");
}

CLI::Validator oneOf(std::vector<std::string> words)
{
    return CLI::Validator(
        [words](std::string& text) -> std::string {
            // The match is exact, letter case included.
            for (const std::string& w : words)
                if (text == w)
                    return {};
            std::string list;
            for (size_t i = 0; i < words.size(); ++i)
                list += (i == 0 ? "" : i + 1 == words.size() ? say(N_(" or ")) : ", ") + words[i];
            return say(N_("must be %1, not '%2'"), {list, text});
        },
        "", "word");
}
