#include "core/containers/Cesta.h"

namespace {

// A basket fills from its outer wall inwards, keeps the outer reduction free,
// draws its wall and sizes its scale font and label column from the fit.
constexpr CoilRules kBasketRules{
    .fromOuterWall = true,
    .drawOuterWall = true,
    .scaleFontFromFit = true,
    .labelsFromMargin = true,
    .whiteBrushAfter = true,
};

} // namespace

Cesta::Cesta() : CoiledContainer(kBasket) {}

int Cesta::colocaVolta(int turn, Canvas* canvas) { return placeCoil(turn, canvas); }

void Cesta::calcula(Canvas* canvas, int x, int y, int height, int width)
{
    coil(kBasketRules, canvas, x, y, height, width);
}
