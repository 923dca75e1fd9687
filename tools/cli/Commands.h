#pragma once
#include "tools/cli/CliSupport.h"

// Each command adds itself, its options and their checks to the command line; what it
// returns runs the command once the line is parsed and gives the exit code.
Command addCheck(CLI::App& cli);
Command addResave(CLI::App& cli);
Command addCalc(CLI::App& cli);
Command addFit(CLI::App& cli);
Command addDraw(CLI::App& cli);
Command addReport(CLI::App& cli);
Command addUsers(CLI::App& cli);
Command addPlan(CLI::App& cli);
Command addPackingList(CLI::App& cli);
