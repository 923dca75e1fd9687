/*
 * Reads the command line before the application object exists. Arguments are scanned in order.
 * Help and version print to standard output and return an exit code. Qt's own options and their
 * values are passed over. Any other argument that starts with a dash is an error with code 2.
 * Arguments without a dash are left for the program.
 */
#include "desktop/ProgramOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string_view>

#include "desktop/ProgramInfo.h"

namespace spoolmar {

namespace {

// Options that QGuiApplication takes for itself, with a value and without one.
const std::set<std::string_view> kQtOptionsWithValue = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-qwindowtitle",
    "-qwindowicon", "-display", "-geometry", "-style", "-stylesheet", "-session", "-name", "-title",
    "--platform", "--style", "--stylesheet", "--qwindowgeometry", "--qwindowtitle", "--qwindowicon"};
const std::set<std::string_view> kQtFlags = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync",
                                              "--reverse"};

std::string_view versionNumber()
{
    // kVersion carries a leading blank for titles, and --version prints it without that blank: "
    // 1.2.2" becomes "1.2.2".
    std::string_view v = programInfo::kVersion;
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    return v;
}

void printHelp(const ProgramUsage& u)
{
    std::printf("Usage: %s [OPTION]... %s\n%s\n", u.name.c_str(), u.synopsis.c_str(), u.summary.c_str());
    if (!u.arguments.empty()) {
        std::printf("\nArguments:\n");
        for (const auto& [arg, what] : u.arguments)
            std::printf("  %-14s %s\n", arg.c_str(), what.c_str());
    }
    std::printf("\nOptions:\n"
                "  -h, --help     show this help and exit\n"
                "  --version      show the version and exit\n"
                "Qt's own options (-platform, -style, -reverse, ...) are accepted as well.\n"
                "\nExit status: 0 when the program ends normally, 1 when it cannot start or\n"
                "refuses its data, 2 on a usage error.\n"
                "See the manual page: man %s\n",
                u.name.c_str());
}

// Help and version that did not reach standard output are an error, said as such.
int finishOutput(const ProgramUsage& u)
{
    // Checks both the flush and the stream's error flag, so a closed pipe or a full disk turns
    // help into exit code 1 with errno's text.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    std::fprintf(stderr, "%s: write error: %s\n", u.name.c_str(), std::strerror(errno));
    return 1;
}

}  // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv, const ProgramUsage& u)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Everything after "--" is a plain argument, so a file named "-h" placed there is neither
        // help nor an unknown option.
        if (a == "--")
            break;
        // The first help or version option met ends the scan, and later options are never checked.
        if (a == "-h" || a == "--help") {
            printHelp(u);
            return finishOutput(u);
        }
        if (a == "--version") {
            std::printf("%s %.*s\n", u.name.c_str(), static_cast<int>(versionNumber().size()), versionNumber().data());
            return finishOutput(u);
        }
        if (kQtOptionsWithValue.contains(a)) {
            // Skips the value too, so in "-style Fusion" the word Fusion is not taken for an
            // argument of the program.
            ++i;
            continue;
        }
        // "-platform=offscreen" style as Qt reads it.
        if (const size_t eq = a.find('='); eq != std::string_view::npos && kQtOptionsWithValue.contains(a.substr(0, eq)))
            continue;
        if (kQtFlags.contains(a))
            continue;
        // A lone "-" and anything not starting with a dash pass through as arguments of the
        // program.
        if (a.size() > 1 && a.front() == '-') {
            std::fprintf(stderr, "%s: unknown option '%s'\nTry '%s --help' for more information.\n", u.name.c_str(),
                         argv[i], u.name.c_str());
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace spoolmar
