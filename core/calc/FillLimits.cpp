#include "core/calc/FillLimits.h"

#include <cmath>

#include "core/containers/Container.h"

namespace spoolmar {

double weightPercent(const Container& c) { return c.cap > 0 ? c.peso * 100 / c.cap : 0.0; }

double volumePercent(const Container& c) { return c.pctVol; }

double heightPercent(const Container& c)
{
    const double g = (c.diamExt - c.diamInt) / 2;
    if (g <= 0)
        return 0;
    const double usable = c.tipo == kReel ? g * (2 - c.fSegVol) : (2 - c.fSegVol) * c.largura;
    if (usable == 0)
        return c.altura > 0 ? 100.0 : 0.0;
    return c.altura * 100 / usable;
}

int barPosition(double percent)
{
    if (std::isnan(percent) || percent <= 0)
        return 0;
    if (percent >= 100)
        return 100;
    return static_cast<int>(percent);
}

bool barIsRed(int position) { return position > 99; }

bool overLimit(double percent) { return barIsRed(barPosition(percent)); }

FillLimit firstOverLimit(const Container& c)
{
    if (overLimit(weightPercent(c)))
        return FillLimit::weight;
    if (overLimit(volumePercent(c)))
        return FillLimit::volume;
    if (overLimit(heightPercent(c)))
        return FillLimit::height;
    return FillLimit::none;
}

} // namespace spoolmar
