#pragma once
#include <string>
#include <vector>

#include "core/validity/RuleBreach.h"

class Carregamento;

// Writes each broken rule on standard error, one line each after "spoolmar-cli COMMAND:
// FILE breaks these rules, no figures computed"; true when there was any, so that a
// command computing figures refuses the file instead of printing inf, NaN or absurd values.
bool refuseInvalid(const std::string& command, const std::string& file,
                   const std::vector<spoolmar::RuleBreach>& breaches);
