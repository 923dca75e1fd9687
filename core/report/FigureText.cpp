#include "core/report/FigureText.h"

#include <cmath>

#include "core/calc/CalcMath.h"
#include "core/calc/ShipmentFigures.h"
#include "core/containers/Carretel.h"
#include "core/containers/Container.h"
#include "core/records/Tramo.h"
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

std::string withSafety(const std::string& figure, double factor)
{
    return figure + " (" + tr("Safety:") + " " + std::to_string(safetyPercent(factor)) + "%)";
}

}  // namespace

std::string fixedText(double v, int decimals) { return showFixed(v, decimals); }

// Rounded: 1.15 * 100 - 100 is 14.999..., and the margin meant is 15%.
int safetyPercent(double factor) { return truncToInt(std::round(factor * 100 - 100)); }

std::string invalidText() { return tr("invalid"); }

// A figure computed from a value that breaks a rule, or one that came out inf or
// NaN, reads "invalid": a planner must never take it for a real figure.
std::string shortWeight(const ContainerFigures& f)
{
    if (!f.trusted)
        return invalidText();
    return fixedText(f.weight / 1000, 1) + "/" + fixedText(f.inputs.cap / 1000, 1) + "t";
}

std::string weightWithSafety(const ContainerFigures& f)
{
    return f.trusted ? withSafety(shortWeight(f), f.inputs.fSegPeso) : invalidText();
}

std::string shortVolume(const ContainerFigures& f) { return f.trusted ? fixedText(f.pctVol, 2) + "%" : invalidText(); }

std::string volumeWithSafety(const ContainerFigures& f)
{
    return f.trusted ? withSafety(shortVolume(f), f.inputs.fSegVol) : invalidText();
}

std::string height(const ContainerFigures& f) { return f.trusted ? fixedText(f.height / 1000, 2) + "m" : invalidText(); }

// The picture's dimension line says the same (one text of one value).
std::string clearance(const ContainerFigures& f)
{
    return f.clearanceValid ? calc::clearanceText(f.clearance) : invalidText();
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
