#pragma once
#include <string>

namespace spoolmar {

// The user's home: $HOME, else the account's own, else /tmp.
std::string homeFolder();

// One of the desktop's base folders for the user: the variable's value where it is an
// absolute path (as the XDG rules ask), else underHome inside the home folder.
//   xdgFolder("XDG_STATE_HOME", ".local/state")
std::string xdgFolder(const char* variable, const char* underHome);

}  // namespace spoolmar
