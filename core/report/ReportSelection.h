#pragma once
#include <string>
#include <vector>

class Container;
class Navio;

namespace spoolmar::report {

// Containers named by "all", "none" or a comma-separated list of names (letter case
// ignored; empty names between commas are skipped), in ship order as the print dialog lists them. A name the ship does not
// hold is an error: false, with that name in unknownName.
bool selectContainers(const Navio& ship, const std::string& choice, std::vector<Container*>& out,
                      std::string& unknownName);

}  // namespace spoolmar::report
