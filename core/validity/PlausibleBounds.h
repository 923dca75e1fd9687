#pragma once

// What a real pipe, drum or voyage can measure. A value outside these bounds is a
// typing slip or a damaged file, and every figure computed from it would mislead;
// README.md lists them for the users.
namespace spoolmar::bounds {

constexpr double kMaxSectionLength = 100000;    // m: 100 km, longer than any section made in one piece
constexpr int kMaxLostLaps = 1000;              // lost laps at one end of a section
constexpr int kMaxLayingOrder = 1000000;        // a section's place in the laying order (0: none given)
constexpr double kMaxAccessoryWeight = 100000;  // kg: 100 t of end fittings
constexpr double kMinPipeDiameter = 10;         // mm: the thinnest umbilical or cable
constexpr double kMaxPipeDiameter = 2000;       // mm: 2 m, above any flexible pipe
constexpr double kMaxBendRadius = 50000;        // mm: 50 m
constexpr double kMaxWeightPerMetre = 10000;    // kg/m: 10 t per metre
constexpr double kMaxDrumSize = 40000;          // mm: diameters, widths and heights of reels, baskets, carousels
constexpr double kMaxContainerWeight = 1e7;     // kg: 10 000 t of container or capacity
constexpr double kMaxDeckPosition = 1000;       // m: from the ship's origin, either way
constexpr double kMaxListMomentBound = 1e12;    // t·m: a bound on a load's list moment above this bounds nothing
// Safety factors. The volume factor divides the usable volume by (2 - factor):
// at 2 nothing is usable and above 2 the percentage turns negative, so a tenth of
// the volume is the least that is left usable.
constexpr double kMinSafetyFactor = 1;
constexpr double kMaxVolumeSafetyFactor = 1.9;
constexpr double kMaxWeightSafetyFactor = 3;

}  // namespace spoolmar::bounds
