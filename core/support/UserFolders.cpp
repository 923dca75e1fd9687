/*
 * homeFolder tries $HOME, then the account's password entry, then /tmp; xdgFolder falls back to a
 * folder inside it.
 */
#include "core/support/UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace spoolmar {

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/tmp";
}

std::string xdgFolder(const char* variable, const char* underHome)
{
    // An empty or relative value such as "state" is ignored.
    if (const char* v = std::getenv(variable); v && *v == '/')
        return v;
    return homeFolder() + "/" + underHome;
}

}  // namespace spoolmar
