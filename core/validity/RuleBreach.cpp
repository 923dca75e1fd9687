/*
 * Renders a RuleBreach as one line of plain text. The line gives the element and its quoted name,
 * then where it is, then the field. It ends with a sentence chosen by the breach kind, with the
 * offending value and the bound written by formatReal.
 */
#include "core/validity/RuleBreach.h"

#include "core/support/NumberFormat.h"

namespace spoolmar {

std::string RuleBreach::text() const
{
    std::string line = element + " \"" + name + "\"";
    // For NotBelow and AboveOther, `other` names the bound and already appears in the sentence, so
    // it is not repeated in parentheses. For the other kinds it holds where the element is, such
    // as a section's container.
    if (!other.empty() && kind != BreachKind::NotBelow && kind != BreachKind::AboveOther)
        line += " (" + other + ")";
    line += ": " + field + ": ";
    const std::string is = ", is " + formatReal(value);
    switch (kind) {
    case BreachKind::Blank: return line + "must not be blank";
    case BreachKind::Duplicate: return line + "another one has this name (letter case and blanks ignored)";
    case BreachKind::NotFinite: return line + "not a finite number";
    case BreachKind::NotPositive: return line + "must be greater than 0" + is;
    case BreachKind::Negative: return line + "must be 0 or more" + is;
    case BreachKind::BelowMinimum: return line + "must be " + formatReal(limit) + " or more" + is;
    case BreachKind::AboveMaximum: return line + "must be " + formatReal(limit) + " or less" + is;
    case BreachKind::NotBelow: return line + "must be below " + other + " (" + formatReal(limit) + ")" + is;
    case BreachKind::AboveOther: return line + "must not exceed " + other + " (" + formatReal(limit) + ")" + is;
    case BreachKind::UnknownId: return line + "names reel type id " + formatReal(value) + ", which the ship does not hold";
    }
    return line;
}

}  // namespace spoolmar
