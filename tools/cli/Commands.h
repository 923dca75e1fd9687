#pragma once
#include <string>
#include <vector>

// Each sub-command takes its arguments (after the command word) and returns the exit code.
using Args = std::vector<std::string>;
int cmdCheck(const Args& args);
int cmdResave(const Args& args);
int cmdCalc(const Args& args);
int cmdFit(const Args& args);
int cmdDraw(const Args& args);
int cmdReport(const Args& args);
int cmdUsers(const Args& args);
int cmdPlan(const Args& args);
int cmdPackingList(const Args& args);
