#pragma once
#include <string>

#include "core/settings/Usuario.h"

// A user's preferences of a run (language, last folder) kept in the operating-system
// user's own settings, for installations whose users file is read-only to its users: they
// then never need to write it. The file holds one section per login.
namespace spoolmar::preferences {

// $XDG_CONFIG_HOME (else ~/.config)/Corvane/Spoolmar/Preferences.ini
std::string defaultFile();
// Puts the language and last folder stored for u's login into u; false (u unchanged) when
// none are stored or the file cannot be read.
bool apply(Usuario& u, const std::string& file);
// Stores u's language and last folder under its login, under the file's change lock.
bool store(const Usuario& u, const std::string& file);

// At a login: where the users file is read-only to this operating-system user, the
// preferences of earlier runs come from the own settings (the record cannot hold them).
void applyAtLogin(Usuario& u, const std::string& usersFile, const std::string& file);
// At the end: the preferences go into the user's record where this user may write the
// users file (only those two fields, under its lock), else into the own settings. NoFile
// when there is no users file at all.
WriteBackResult keep(const Usuario& u, const std::string& usersFile, const std::string& file);

}  // namespace spoolmar::preferences
