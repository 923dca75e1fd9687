#pragma once

#include "core/calc/FillCalculation.h"

// How the container pages judge a container's figures: the share behind each
// of the three bars (weight, volume, height) and when a bar turns red. The
// pages, the cards and the search for what still fits use these alone, so that
// "fits" means exactly "no bar turns red".
namespace spoolmar {

// The bars in the order the pages show them; none for "no bar".
enum class FillLimit { none, weight, volume, height };

// Shares behind the bars, in percent (not limited to 0..100), judged on a
// calculation's result. Weight: peso against cap with its safety already in
// peso; 0 when cap is not positive. Volume: pctVol as the calculation left
// it. Height: altura against the usable depth (flange depth of a reel, height
// of a basket or carousel) narrowed by the volume safety factor; 0 when the
// container has no depth. A factor of 2 leaves no usable depth: any winding
// is then over the limit.
double weightPercent(const ContainerInputs& c, const FillFigures& f);
double heightPercent(const ContainerInputs& c, const FillFigures& f);

// What a 0..100 bar shows for a share: truncated, limited to the range, 0 for
// a value that is not a number.
int barPosition(double percent);
// A bar whose shown position exceeds 99 turns red.
bool barIsRed(int position);
// The share would show a red bar.
bool overLimit(double percent);

// The first red bar in page order, or none.
FillLimit firstOverLimit(const ContainerInputs& c, const FillFigures& f);

} // namespace spoolmar
