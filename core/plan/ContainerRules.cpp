#include "core/plan/ContainerRules.h"

#include <algorithm>

#include "core/containers/Carretel.h"
#include "core/support/NumberFormat.h"
#include "core/validity/Validity.h"

namespace spoolmar::plan {

ContainerRefusal containerRefusal(const Container& c)
{
    // Figures computed from impossible values would let the planner fill it beyond any truth.
    if (!validate(c).empty())
        return ContainerRefusal::invalid;
    // The same test as the container page's highlight.
    if (c.rule.rule_set && c.rule.rule_tag == formatReal(c.diamExt))
        return ContainerRefusal::ruleApplies;
    if (const auto* reel = dynamic_cast<const Carretel*>(&c)) {
        if (!reel->carr && !reel->perm.empty())
            return ContainerRefusal::reelTypeNotAllowed;
        if (reel->carr && !reel->perm.empty() &&
            std::none_of(reel->perm.begin(), reel->perm.end(),
                         [&](const auto& p) { return p && p->id == reel->carr->id && p->nome == reel->carr->nome; }))
            return ContainerRefusal::reelTypeNotAllowed;
    }
    return ContainerRefusal::none;
}

} // namespace spoolmar::plan
