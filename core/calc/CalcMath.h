#pragma once
#include <string>

// Arithmetic shared by the fill calculations of reels, carousels and baskets.
// Every conversion to an integer goes through calc::itrunc so that absurd or
// corrupt dimensions give absurd figures and drawings, never undefined behaviour.
namespace spoolmar::calc {

// Integer working values (pixels, whole millimetres) stay within this magnitude,
// so that the sum of two of them still fits an int.
inline constexpr int kIntLimit = 1'000'000'000;

// Largest magnitude of a dimension in millimetres (1000 km); anything beyond,
// and infinities, are clamped here, NaN counts as 0. Real equipment is far below.
inline constexpr double kDimLimit = 1e9;

// Turns and lost laps placed by one calculation at most: about a thousand times
// the turns of the largest real load. Only a degenerate geometry (sub-millimetre
// pipe on a pin-sized hub, lengths of thousands of kilometres) gets near it.
inline constexpr int kMaxPositions = 1'000'000;

// Truncation toward zero; NaN gives 0 and values beyond +-kIntLimit stop there.
int itrunc(double v);

// Single precision of a working value; beyond the float range it stops at the
// largest float instead of being undefined.
float toFloat(double v);

// A dimension read from a container or structure, made finite and bounded.
double dim(double v);

// A safety factor made finite (a non-finite one counts as no safety, 1).
double factor(double v);

// Millimetres of pipe a section of length metres winds: its length in whole millimetres.
int millimetresToWind(double length);

// Millimetres wound by a turn whose circumference runs at radius r: the
// circumference truncated to whole millimetres, but at least 1 mm so that a
// winding at a zero or negative radius still comes to an end.
int turnLength(double r);

// Filled share of the usable volume, in percent: A*100 / ((2 - volumeSafetyFactor)*K).
// 0 when K is not positive, and 0 when the safety factor leaves a divisor of zero.
double percentFilled(double A, double K, double volumeSafetyFactor);

// Filled volume in cubic metres from the outer and inner diameters (whole
// millimetres of their radii), the width or height and the percentage.
double filledVolume(double outerDiameter, double innerDiameter, double width, double fillPercent);

// Left edge for a text that should start at x but must not run past the right edge
// of the drawing area (a long translation of a label placed near the edge): x, or
// moved left just enough, never left of 0.
int keepTextInside(int x, int textWidth, int right);

// A real with two decimals and a point, whatever the process locale ("%.2f").
std::string fixed2(double v);
// A reel's clearance (mm) as every text and picture shows it: "2.14m".
std::string clearanceText(double millimetres);

}  // namespace spoolmar::calc
