#pragma once
#include <string>

// The language of the user's environment, as a terminal program takes it: the
// first of LC_ALL, LC_MESSAGES and LANG that is set and not empty; a Portuguese
// value ("pt_BR.UTF-8", "pt") gives "pt_BR", anything else "en".
std::string languageOfEnvironment();

// Messages through the catalogues in that language. JSON and files keep their
// fixed form whatever it is.
void useEnvironmentLanguage();
