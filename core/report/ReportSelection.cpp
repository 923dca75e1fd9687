/*
 * Turns the print dialog's container choice into a list of containers. The choice is either a
 * keyword or names split at commas, and each name is matched against the ship's containers.
 * Matches are marked in a flag vector, so the result follows ship order and holds each container
 * once.
 */
#include "core/report/ReportSelection.h"

#include "core/ship/Navio.h"
#include "core/support/Text.h"

namespace spoolmar::report {
namespace {

std::string trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

}  // namespace

bool selectContainers(const Navio& ship, const std::string& choice, std::vector<Container*>& out,
                      std::string& unknownName)
{
    out.clear();
    unknownName.clear();
    const std::string what = trimmed(choice);
    if (sameText(what, "none"))
        return true;
    // One flag per container slot, so a name given twice marks the same flag and adds nothing
    // twice.
    std::vector<bool> chosen(static_cast<size_t>(ship.numContainers()), false);
    if (sameText(what, "all")) {
        chosen.assign(chosen.size(), true);
    } else {
        size_t from = 0;
        for (;;) {
            const size_t comma = what.find(',', from);
            // Once no comma is left, the rest of the string is the last name; "A, B" yields "A",
            // then "B".
            const std::string name = trimmed(what.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            // Empty names, as in "Reel 1," or "A,,B", name nothing.
            bool found = name.empty();
            // The search stops at the first container with that name, and null slots are skipped.
            for (int i = 0; !name.empty() && i < ship.numContainers(); ++i) {
                if (ship.containerAt(i) && sameText(ship.containerAt(i)->nome, name)) {
                    chosen[static_cast<size_t>(i)] = true;
                    found = true;
                    break;
                }
            }
            if (!found) {
                unknownName = name;
                return false;
            }
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
    }
    for (int i = 0; i < ship.numContainers(); ++i)
        if (chosen[static_cast<size_t>(i)])
            out.push_back(ship.containerAt(i));
    return true;
}

}  // namespace spoolmar::report
