/*
 * Turns a calculation's figures into the three bar shares and judges them: each share is truncated
 * and clamped to a 0..100 bar position, and a bar is red only at 100, so a share is over the limit
 * exactly when it is at least 100 or infinite. firstOverLimit checks weight, volume and height in
 * that order and names the first red one.
 */
#include "core/calc/FillLimits.h"

#include <cmath>

#include "core/containers/Container.h"

namespace spoolmar {

namespace {

double weightShare(double peso, double cap) { return cap > 0 ? peso * 100 / cap : 0.0; }

double heightShare(int32_t tipo, double diamExt, double diamInt, double largura, double fSegVol, double altura)
{
    const double g = (diamExt - diamInt) / 2;
    if (g <= 0)
        return 0;
    // Uses fSegVol as given, not bounded. Example: a reel with g = 500 and fSegVol = 1.1 has 450
    // usable, so altura 450 gives 100 %.
    const double usable = tipo == kReel ? g * (2 - fSegVol) : (2 - fSegVol) * largura;
    if (usable == 0)
        return altura > 0 ? 100.0 : 0.0;
    return altura * 100 / usable;
}

FillLimit firstRed(double weight, double volume, double height)
{
    if (overLimit(weight))
        return FillLimit::weight;
    if (overLimit(volume))
        return FillLimit::volume;
    if (overLimit(height))
        return FillLimit::height;
    return FillLimit::none;
}

} // namespace

double weightPercent(const ContainerInputs& c, const FillFigures& f) { return weightShare(f.peso, c.cap); }

double heightPercent(const ContainerInputs& c, const FillFigures& f)
{
    return heightShare(c.tipo, c.diamExt, c.diamInt, c.largura, c.fSegVol, f.altura);
}

FillLimit firstOverLimit(const ContainerInputs& c, const FillFigures& f)
{
    return firstRed(weightPercent(c, f), f.pctVol, heightPercent(c, f));
}

int barPosition(double percent)
{
    if (std::isnan(percent) || percent <= 0)
        return 0;
    if (percent >= 100)
        return 100;
    // Truncation keeps 99.9 at 99, which is not red.
    return static_cast<int>(percent);
}

bool barIsRed(int position) { return position > 99; }

bool overLimit(double percent) { return barIsRed(barPosition(percent)); }

} // namespace spoolmar
