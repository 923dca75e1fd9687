#pragma once
#include <string>

// Message catalogues "en" and "pt_BR" through GNU gettext. The switch works on a
// machine whose only locale is C.UTF-8: the language is chosen with LANGUAGE,
// which gettext honours for any locale but plain "C".

// Sets the folder that holds <lang>/LC_MESSAGES/spoolmar.mo and prepares gettext.
void initTranslation(const std::string& localeDir);
// Whether the catalogue of a language is in the folder initTranslation was given;
// English, the message ids themselves, needs none.
bool hasCatalogue(const std::string& code);
// "en" gives English; anything else Portuguese ("pt_BR").
void setLanguage(const std::string& code);
const std::string& currentLanguage();
// The translation of a message id; the id itself when the catalogue lacks it.
std::string tr(const char* msgid);
inline std::string tr(const std::string& msgid) { return tr(msgid.c_str()); }
// Marks a literal for the catalogues without translating it here.
#define N_(s) s
