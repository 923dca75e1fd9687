#pragma once

class Canvas;
class Navio;

namespace spoolmar {

// The ship's outline and, when asked, its containers (reels as drum and flanges, baskets
// and carousels as circles, in their group's colour); (cx, cy) is the ship's origin on the
// canvas, scale in px/m.
void drawShipOutline(const Navio& ship, Canvas& canvas, int cx, int cy, double scale, bool withContainers);

}  // namespace spoolmar
