/*
 * Turns a program's folder into the installation's other folders by joining build-set relative
 * paths and normalizing the text. Only the locale folder beside the program is checked on disk.
 * commandFolder recognizes a program started from the helpers' folder, and every other lookup goes
 * through it, so helpers find the same folders as commands.
 */
#include "core/support/InstallLayout.h"

#include <cstdlib>
#include <filesystem>

// Set by the build from the install folders; the defaults are those of a /usr-like tree.
#ifndef SPOOLMAR_BIN_TO_DATA
#define SPOOLMAR_BIN_TO_DATA "../share"
#endif
#ifndef SPOOLMAR_BIN_TO_LOCALE
#define SPOOLMAR_BIN_TO_LOCALE "../share/locale"
#endif
#ifndef SPOOLMAR_BIN_TO_HELPERS
#define SPOOLMAR_BIN_TO_HELPERS "../libexec/spoolmar"
#endif
#ifndef SPOOLMAR_HELPERS_TO_BIN
#define SPOOLMAR_HELPERS_TO_BIN "../../bin"
#endif

namespace fs = std::filesystem;

namespace spoolmar::install {

namespace {

// An absolute setting is used as it stands. Otherwise, with the defaults, '/opt/x/bin' and
// '../share' give '/opt/x/share'.
std::string resolved(const std::string& programFolder, const char* relative)
{
    const fs::path p(relative);
    if (p.is_absolute())
        return p.lexically_normal().string();
    return (fs::path(programFolder) / p).lexically_normal().string();
}

}  // namespace

std::string helperFolder(const std::string& programFolder)
{
    return resolved(commandFolder(programFolder), SPOOLMAR_BIN_TO_HELPERS);
}

std::string commandFolder(const std::string& programFolder)
{
    // With the defaults, '/opt/x/libexec/spoolmar' gives bin '/opt/x/bin', whose helpers' folder
    // is the given one, so '/opt/x/bin' is returned. For '/opt/x/bin' the round trip gives
    // '/opt/libexec/spoolmar', so the folder comes back unchanged.
    const std::string bin = resolved(programFolder, SPOOLMAR_HELPERS_TO_BIN);
    std::string given = fs::path(programFolder).lexically_normal().string();
    // lexically_normal keeps a trailing separator, which would spoil the comparison below.
    while (given.size() > 1 && given.back() == '/')
        given.pop_back();
    return resolved(bin, SPOOLMAR_BIN_TO_HELPERS) == given ? bin : programFolder;
}

std::string catalogueFolder(const std::string& programFolder)
{
    std::error_code ec;
    const fs::path beside = fs::path(programFolder) / "locale";
    // The error_code form makes a path that cannot be checked count as absent instead of throwing.
    if (fs::is_directory(beside, ec))
        return beside.string();
    return resolved(commandFolder(programFolder), SPOOLMAR_BIN_TO_LOCALE);
}

std::string dataFolder(const std::string& programFolder)
{
    std::string d = resolved(commandFolder(programFolder), SPOOLMAR_BIN_TO_DATA);
    while (d.size() > 1 && d.back() == '/')
        d.pop_back();
    return d;
}

std::vector<std::string> xdgDataDirs()
{
    std::vector<std::string> dirs;
    const char* v = std::getenv("XDG_DATA_DIRS");
    const std::string all = v ? v : "";
    size_t start = 0;
    // Using <= gives one pass even for an empty variable and reads the piece after a final colon.
    // For example, '/a/:rel::/b' yields '/a' and '/b'.
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos)
            end = all.size();
        std::string one = all.substr(start, end - start);
        if (!one.empty() && one.front() == '/') {
            while (one.size() > 1 && one.back() == '/')
                one.pop_back();
            dirs.push_back(one);
        }
        start = end + 1;
    }
    // The fallback also applies when every entry is relative or empty.
    if (dirs.empty())
        dirs = {"/usr/local/share", "/usr/share"};
    return dirs;
}

}  // namespace spoolmar::install
