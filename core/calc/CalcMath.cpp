/*
 * Holds the bounded arithmetic behind the fill figures: clamped conversions, turn lengths, fill
 * percentage and volume, and text placement.
 */
#include "core/calc/CalcMath.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/support/LocalNumber.h"

namespace spoolmar::calc {

// Truncates toward zero: 3.9 gives 3, -3.9 gives -3, and 2e9 gives kIntLimit.
int itrunc(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= kIntLimit)
        return kIntLimit;
    if (v <= -kIntLimit)
        return -kIntLimit;
    return static_cast<int>(v);
}

float toFloat(double v)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax)
        return std::numeric_limits<float>::max();
    if (v < -kMax)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(v);
}

double dim(double v)
{
    if (std::isnan(v))
        return 0;
    if (v > kDimLimit)
        return kDimLimit;
    if (v < -kDimLimit)
        return -kDimLimit;
    return v;
}

double factor(double v) { return std::isfinite(v) ? v : 1.0; }

int millimetresToWind(double length) { return itrunc(dim(length) * 1000); }

// With r = 1000, 2π * 1000 = 6283.18 gives 6283 mm. A radius of 0 gives 1.
int turnLength(double r)
{
    const int len = itrunc(2 * std::numbers::pi * r);
    return len < 1 ? 1 : len;
}

// A = 500, K = 1000 and factor 1.1 give a divisor of 900 and about 55.56 %. A factor of 2 gives 0.
double percentFilled(double A, double K, double volumeSafetyFactor)
{
    if (!(K > 0))
        return 0;
    const double divisor = (2 - volumeSafetyFactor) * K;
    if (divisor == 0)
        return 0;
    const double p = A * 100 / divisor;
    return std::isfinite(p) ? p : 0;
}

// Radii are truncated to whole millimetres. mm² * 1e-6 gives m², and width * 0.001 gives metres.
// Diameters 2000 and 1000, width 1000 and 50 % give about 1.178 m³.
double filledVolume(double outerDiameter, double innerDiameter, double width, double fillPercent)
{
    const double re = itrunc(outerDiameter / 2);
    const double ri = itrunc(innerDiameter / 2);
    const double v = (std::numbers::pi * re * re * 1e-6 - std::numbers::pi * ri * ri * 1e-6) * width *
                     0.001 * fillPercent * 0.01;
    // An empty container has no volume, not a negative zero.
    return std::isfinite(v) && v != 0 ? v : 0;
}

std::string fixed2(double v)
{
    if (!std::isfinite(v))
        v = 0;
    // The same rounding and separators as every other figure shown.
    return spoolmar::showFixed(v, 2);
}

std::string clearanceText(double millimetres) { return fixed2(millimetres * 0.001) + "m"; }

}  // namespace spoolmar::calc

// With right = 500 and a text width of 100, room is 398: x = 450 moves to 398 and x = 300 stays. A
// text width of 600 gives 0.
int spoolmar::calc::keepTextInside(int x, int textWidth, int right)
{
    const int room = right - 2 - textWidth;
    if (x <= room)
        return x;
    return room > 0 ? room : 0;
}
