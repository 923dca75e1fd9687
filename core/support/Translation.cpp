#include "core/support/Translation.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <libintl.h>

namespace {
const char* const kDomain = "spoolmar";
std::string language = "en";
bool ready = false;
std::string catalogues;
} // namespace

void initTranslation(const std::string& localeDir)
{
    // Messages follow LANGUAGE only when LC_MESSAGES is not plain "C"; C.UTF-8
    // exists on every glibc machine, so fall back to it.
    const char* cur = std::setlocale(LC_MESSAGES, nullptr);
    if (!cur || std::strcmp(cur, "C") == 0 || std::strcmp(cur, "POSIX") == 0) {
        if (!std::setlocale(LC_MESSAGES, "C.UTF-8"))
            std::setlocale(LC_MESSAGES, "C.utf8");
    }
    catalogues = localeDir;
    bindtextdomain(kDomain, localeDir.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    ready = true;
    setLanguage(language);
}

void setLanguage(const std::string& code)
{
    language = (code == "en") ? "en" : "pt_BR";
    setenv("LANGUAGE", language.c_str(), 1);
    // Changing the text domain makes gettext drop the translations it cached.
    textdomain(kDomain);
}

bool hasCatalogue(const std::string& code)
{
    if (code == "en")
        return true;
    std::error_code ec;
    return ready && std::filesystem::is_regular_file(std::filesystem::path(catalogues) / "pt_BR" / "LC_MESSAGES" /
                                                         (std::string(kDomain) + ".mo"),
                                                     ec);
}

const std::string& currentLanguage() { return language; }

std::string tr(const char* msgid)
{
    if (!ready || !msgid || !*msgid)
        return msgid ? msgid : "";
    return dgettext(kDomain, msgid);
}
