#include "tools/cli/InvalidFigures.h"

#include <cstdio>

bool refuseInvalid(const std::string& command, const std::string& file,
                   const std::vector<spoolmar::RuleBreach>& breaches)
{
    if (breaches.empty())
        return false;
    std::fprintf(stderr, "spoolmar-cli %s: '%s' breaks these rules, no figures computed:\n", command.c_str(),
                 file.c_str());
    for (const auto& b : breaches)
        std::fprintf(stderr, "invalid: %s\n", b.text().c_str());
    return true;
}
