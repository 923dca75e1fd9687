/*
 * Refuses a file when its list of broken rules is not empty: a heading naming the command and
 * file, then one line per breach, all on standard error.
 */
#include "tools/cli/InvalidFigures.h"

#include "tools/cli/CliSupport.h"

#include <cstdio>

bool refuseInvalid(const std::string& command, const std::string& file,
                   const std::vector<spoolmar::RuleBreach>& breaches)
{
    if (breaches.empty())
        return false;
    std::fprintf(stderr, "%s\n",
                 say(N_("spoolmar-cli %1: '%2' breaks these rules, no figures computed:"), {command, file}).c_str());
    for (const auto& b : breaches)
        std::fprintf(stderr, "%s\n", say(N_("invalid: %1"), {b.text()}).c_str());
    return true;
}
