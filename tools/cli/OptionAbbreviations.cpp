/*
 * Rewrites the arguments before the CLI11 parser sees them, writing shortened long options out in
 * full. The walk keeps a current command, which starts at the root and moves into a subcommand
 * when a bare word names one, so each option is looked up among that command's own options. An
 * option that takes a value carries the next argument along untouched, so a value that begins with
 * "-" is never read as an option. An ambiguous beginning stops the walk, fills error and returns
 * the arguments as given.
 */
#include "tools/cli/OptionAbbreviations.h"

#include "tools/cli/CliSupport.h"

#include <CLI/CLI.hpp>

namespace {

// Both counts must be positive; a flag, which expects no value, gives false.
bool takesValue(const CLI::Option* opt) { return opt->get_type_size_max() > 0 && opt->get_expected_max() > 0; }

const CLI::Option* byShortName(const CLI::App& app, char c)
{
    for (const CLI::Option* opt : app.get_options())
        for (const std::string& s : opt->get_snames())
            if (s.size() == 1 && s[0] == c)
                return opt;
    return nullptr;
}

const CLI::App* subcommandNamed(const CLI::App& app, const std::string& word)
{
    for (const CLI::App* sub : app.get_subcommands({}))
        if (sub->get_name() == word)
            return sub;
    return nullptr;
}

}  // namespace

std::vector<std::string> expandAbbreviations(const CLI::App& root, const std::vector<std::string>& args,
                                             std::string& error, std::string& command)
{
    std::vector<std::string> out;
    const CLI::App* app = &root;
    command = root.get_name();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Everything from "--" on is positional and is copied as it is.
        if (arg == "--") {
            out.insert(out.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            const size_t eq = arg.find('=');
            // The name between "--" and any "=", e.g. "--struct=a.xml" gives "struct".
            const std::string given = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
            const CLI::Option* exact = nullptr;
            std::vector<std::pair<std::string, const CLI::Option*>> fits;
            for (const CLI::Option* opt : app->get_options())
                for (const std::string& name : opt->get_lnames()) {
                    // An exact name wins over prefix matches, so a name that is also the start of
                    // a longer one is never ambiguous.
                    if (name == given)
                        exact = opt;
                    else if (!given.empty() && name.compare(0, given.size(), given) == 0)
                        fits.emplace_back(name, opt);
                }
            const CLI::Option* opt = exact;
            std::string full = arg;
            if (!exact && fits.size() == 1) {
                opt = fits.front().second;
                full = "--" + fits.front().first + (eq == std::string::npos ? "" : arg.substr(eq));
            } else if (!exact && fits.size() > 1) {
                std::string names;
                // Lists the candidates as "'--a', '--b' or '--c'", with the translated " or "
                // before the last.
                for (size_t k = 0; k < fits.size(); ++k)
                    names += std::string(k == 0 ? "'--" : k + 1 == fits.size() ? say(N_(" or ")) + "'--" : ", '--")
                             + fits[k].first + "'";
                error = say(N_("option '--%1' is ambiguous; it may be %2"), {given, names});
                return args;
            }
            out.push_back(full);
            // Its value is the next argument, whatever it looks like.
            if (opt && eq == std::string::npos && takesValue(opt) && i + 1 < args.size())
                out.push_back(args[++i]);
            continue;
        }
        if (arg.size() == 2 && arg[0] == '-' && arg[1] != '-') {
            out.push_back(arg);
            if (const CLI::Option* opt = byShortName(*app, arg[1]); opt && takesValue(opt) && i + 1 < args.size())
                out.push_back(args[++i]);
            continue;
        }
        // The parser takes a word that names a command of the current one as that command.
        if (arg.empty() || arg[0] != '-')
            if (const CLI::App* sub = subcommandNamed(*app, arg)) {
                app = sub;
                command += " " + arg;
            }
        out.push_back(arg);
    }
    return out;
}
