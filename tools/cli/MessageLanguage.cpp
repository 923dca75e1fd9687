/*
 * Chooses the message language from the locale variables and hands it to setLanguage.
 */
#include "tools/cli/MessageLanguage.h"

#include <cstdlib>
#include <string_view>

#include "core/support/Translation.h"

std::string languageOfEnvironment()
{
    // The first variable that is set and not empty decides, even "C", which gives "en"; only its
    // first two letters are compared.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        const std::string_view v(value);
        return v.substr(0, 2) == "pt" ? "pt_BR" : "en";
    }
    return "en";
}

void useEnvironmentLanguage() { setLanguage(languageOfEnvironment()); }
