#include "core/report/FigureText.h"

#include <cmath>

#include "core/containers/Carretel.h"
#include "core/containers/Container.h"
#include "core/records/Tramo.h"
#include "core/ship/Navio.h"
#include "core/support/LocalNumber.h"
#include "core/support/Translation.h"
#include "core/validity/Validity.h"

namespace spoolmar::figures {
namespace {

int truncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

// A figure computed from a value that breaks a rule, or one that came out inf or
// NaN, reads "invalid": a planner must never take it for a real figure.
bool trusted(const Container& c)
{
    return std::isfinite(c.peso) && std::isfinite(c.pctVol) && std::isfinite(c.altura) && std::isfinite(c.volume) &&
           !figuresInvalid(c);
}

std::string withSafety(const std::string& figure, double factor)
{
    return figure + " (" + tr("Safety:") + " " + std::to_string(safetyPercent(factor)) + "%)";
}

}  // namespace

std::string fixedText(double v, int decimals) { return showFixed(v, decimals); }

// Rounded: 1.15 * 100 - 100 is 14.999..., and the margin meant is 15%.
int safetyPercent(double factor) { return truncToInt(std::round(factor * 100 - 100)); }

std::string invalidText() { return tr("invalid"); }

bool figuresTrusted(const Container& c) { return trusted(c); }

bool figuresTrusted(const Navio& n)
{
    for (const auto& c : n.containers)
        if (c && !trusted(*c))
            return false;
    return true;
}

std::string shortWeight(const Container& c)
{
    if (!trusted(c))
        return invalidText();
    return fixedText(c.peso / 1000, 1) + "/" + fixedText(c.cap / 1000, 1) + "t";
}

std::string weightWithSafety(const Container& c)
{
    return trusted(c) ? withSafety(shortWeight(c), c.fSegPeso) : invalidText();
}

std::string shortVolume(const Container& c) { return trusted(c) ? fixedText(c.pctVol, 2) + "%" : invalidText(); }

std::string volumeWithSafety(const Container& c)
{
    return trusted(c) ? withSafety(shortVolume(c), c.fSegVol) : invalidText();
}

std::string height(const Container& c) { return trusted(c) ? fixedText(c.altura / 1000, 2) + "m" : invalidText(); }

double clearanceMetres(const Container& c)
{
    const auto* reel = dynamic_cast<const Carretel*>(&c);
    const double altSup = reel ? reel->altSup : 0.0;
    return ((c.diamExt - c.diamInt) / 2 + altSup - c.altura) / 1000;
}

std::string clearance(const Container& c)
{
    return trusted(c) ? fixedText(clearanceMetres(c), 2) + "m" : invalidText();
}

std::string sectionLength(const Tramo& t)
{
    return validate(t).empty() ? fixedText(t.comp, 1) + "m" : invalidText();
}

std::string sectionWeight(const Tramo& t)
{
    const double kg = t.peso();
    if (!validate(t).empty() || (t.est && !validate(*t.est).empty()) || !std::isfinite(kg))
        return invalidText();
    return fixedText(kg / 1000, 1) + "t";
}

std::string tonnes(double kg) { return std::isfinite(kg) ? fixedText(kg / 1000, 1) + "t" : invalidText(); }

std::string description(const Container& c)
{
    if (const auto* reel = dynamic_cast<const Carretel*>(&c))
        if (reel->carr)
            return reel->carr->nome;
    return c.descr;
}

}  // namespace spoolmar::figures
