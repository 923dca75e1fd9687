#include "core/calc/LoadBalance.h"

#include <cmath>

namespace spoolmar {

void LoadBalance::add(double x, double y, double kg)
{
    // A position or mass that is not a number would make every figure one.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(kg))
        return;
    mass += kg;
    listMoment += kg * x;
    trimMoment += kg * y;
    if (x < 0)
        port += kg;
    else if (x > 0)
        starboard += kg;
    else {
        port += kg / 2;
        starboard += kg / 2;
    }
}

double LoadBalance::centreAcross() const { return mass != 0 ? listMoment / mass : 0.0; }

double LoadBalance::centreAlong() const { return mass != 0 ? trimMoment / mass : 0.0; }

} // namespace spoolmar
