#pragma once
#include <string>
#include <vector>

// Where an installed program finds what it ships with. The build tree keeps everything
// beside the programs (bin/locale); an installation spreads it over the usual folders
// (bin/, share/locale/, share/) at fixed places relative to each other, so a program
// finds them from its own folder wherever the installation was put.
namespace spoolmar::install {

// The folder of the compiled catalogues (<lang>/LC_MESSAGES/spoolmar.mo) for a program in
// programFolder: "locale" beside it when present, else the installation's locale folder.
std::string catalogueFolder(const std::string& programFolder);

// The folder of the programs that only another program starts (libexec/spoolmar/ for a
// program in bin/ or in that folder itself).
std::string helperFolder(const std::string& programFolder);
// The commands' folder (bin/) of the installation a program in programFolder belongs to:
// programFolder itself, or bin/ for a program in the helpers' folder.
std::string commandFolder(const std::string& programFolder);

// The installation's shared data folder (share/ for a program in bin/ or libexec/spoolmar/).
std::string dataFolder(const std::string& programFolder);

// The all-users data folders of the desktop, most important first: $XDG_DATA_DIRS, or
// /usr/local/share and /usr/share when it is unset or empty. Relative entries are skipped.
std::vector<std::string> xdgDataDirs();

}  // namespace spoolmar::install
