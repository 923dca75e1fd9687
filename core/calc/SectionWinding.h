#pragma once
#include "core/calc/CalcMath.h"
#include "core/draw/Canvas.h"

// The order in which reels, carousels and baskets place one section; internal to
// the calculations. Only how a position is placed differs between the kinds.
namespace calc {

// Places a section's bottom lost laps, then turns until rem millimetres are wound
// (each turn winds turnLength(R), R taken after the placement), then its top lost
// laps; afterTurns runs just before the top laps. count counts every position;
// placed bounds the positions of the whole calculation. Returns the label anchor:
// the first turn, else the first lost lap, else idle() (where the winding stands).
template <class Place, class AnchorHere, class AfterTurns, class Idle>
CanvasPoint windSection(int fLaps, int tLaps, int& rem, int& count, int& placed, const double& R,
                        Place place, AnchorHere anchorHere, AfterTurns afterTurns, Idle idle)
{
    bool turnAnchor = false;
    bool lapAnchor = false;
    CanvasPoint turnAt, lapAt;
    auto lostLaps = [&](int laps) {
        for (int j = 0; j < laps && placed < kMaxPositions; ++j, ++placed) {
            place(0);
            ++count;
            if (!lapAnchor) {
                lapAt = anchorHere();
                lapAnchor = true;
            }
        }
    };
    lostLaps(fLaps);
    while (rem > 0 && placed < kMaxPositions) {
        place(1);
        ++placed;
        ++count;
        if (!turnAnchor) {
            turnAt = anchorHere();
            turnAnchor = true;
        }
        rem = rem - turnLength(R);
    }
    afterTurns();
    lostLaps(tLaps);
    if (turnAnchor)
        return turnAt;
    return lapAnchor ? lapAt : idle();
}

} // namespace calc
