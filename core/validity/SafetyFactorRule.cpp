#include "core/validity/SafetyFactorRule.h"

#include "core/support/Translation.h"
#include "core/validity/PlausibleBounds.h"

namespace spoolmar {

const char* safetyFactorFault(double volume, double weight)
{
    using namespace bounds;
    // Negated comparisons, so that a value that is not a number is refused too.
    if (!(volume >= kMinSafetyFactor))
        return N_("The minimum Volume Safety Factor is 1.");
    if (!(volume <= kMaxVolumeSafetyFactor))
        return N_("The maximum Volume Safety Factor is 1.9.");
    if (!(weight >= kMinSafetyFactor))
        return N_("The minimum Weight Safety Factor is 1.");
    if (!(weight <= kMaxWeightSafetyFactor))
        return N_("The maximum Weight Safety Factor is 3.");
    return nullptr;
}

}  // namespace spoolmar
