#pragma once
#include <string>
#include <vector>

#include "core/calc/ShipmentFigures.h"

class Container;

namespace spoolmar::report {

// What the window warns about on a container, for the report to say on its page:
// the limits its figures break, its diameter rule in force, the sections wound
// below their minimum bend radius.
struct ContainerWarnings {
    bool invalid = false;  // a value breaks a validity rule: no figure is shown
    bool overWeight = false;
    bool overVolume = false;
    bool overHeight = false;
    bool ruleInForce = false;
    std::string ruleText;
    std::vector<int> bentSections;  // indices in stowing order, from 0

    bool any() const
    {
        return invalid || overWeight || overVolume || overHeight || ruleInForce || !bentSections.empty();
    }
    bool bent(int index) const;
    // One translated sentence per warning, in the order the window's page shows them.
    std::vector<std::string> texts(const Container& c) const;
};

// The warnings of a container, read from its figures (the window's and the report's).
ContainerWarnings warningsOf(const Container& c, const ContainerFigures& f);

}  // namespace spoolmar::report
