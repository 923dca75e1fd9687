/*
 * Sets up a carousel: coiling starts at the core, with no outer wall and a fixed scale font, using
 * the shared coil routine.
 */
#include "core/containers/Carrossel.h"

namespace {

constexpr CoilRules kCarouselRules{
    .fromOuterWall = false,
    .drawOuterWall = false,
    .scaleFontFromFit = false,
    .labelsFromMargin = false,
    .whiteBrushAfter = false,
};

} // namespace

Carrossel::Carrossel() : CoiledContainer(kCarousel) {}

int Carrossel::colocaVolta(int turn, Canvas* canvas) { return placeCoil(turn, canvas); }

void Carrossel::calcula(Canvas* canvas, int x, int y, int height, int width)
{
    coil(kCarouselRules, canvas, x, y, height, width);
}
