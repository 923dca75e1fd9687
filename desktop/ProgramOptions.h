#pragma once
#include <optional>
#include <string>
#include <vector>

namespace spoolmar {

// What a desktop program says about its command line in --help.
struct ProgramUsage {
    std::string name;                // the command, as typed
    std::string synopsis;            // the arguments after the command
    std::string summary;             // one line on what the program is
    std::vector<std::pair<std::string, std::string>> arguments;  // argument, what it is
};

// Answers --help and --version (on standard output) and refuses an unknown option (on
// standard error) before the program touches a display, its data or its locks. Qt's own
// options (-platform, -style, ...) are left for the application object. Returns the exit
// code when the program ends here: 0 after help or version, 2 on a usage error.
std::optional<int> answerCommandLine(int argc, const char* const* argv, const ProgramUsage& usage);

}  // namespace spoolmar
