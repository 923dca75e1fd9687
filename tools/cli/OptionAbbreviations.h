#pragma once
#include <string>
#include <vector>

namespace CLI {
class App;
}

// Long options may be shortened to any beginning that names one option of the command
// ("--struct" for "--structure"), as getopt_long allows. Returns the arguments (without
// the program's name) with each shortened name written out in full; a beginning that
// fits several options is a usage error, said in error (and the arguments come back as
// given) with the command it was met in. Names of no option are left for the parser to
// call unknown.
std::vector<std::string> expandAbbreviations(const CLI::App& root, const std::vector<std::string>& args,
                                             std::string& error, std::string& command);
