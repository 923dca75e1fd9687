#pragma once
#include <vector>

#include <QString>

#include "core/validity/RuleBreach.h"

// Broken validity rules as the programs show them, translated.
namespace spoolmar {

// One sentence about the field, named by the caption under which a form shows it:
// "Length (m) must be 100000 or less."
QString breachSentence(const RuleBreach& b, const QString& caption);
// One line for a file that is read: the element, its name, the attribute and the rule.
QString breachLine(const RuleBreach& b);
// The lines of a file's breaches, at most `max`, then how many more there are.
QString breachList(const std::vector<RuleBreach>& breaches, int max = 15);

}  // namespace spoolmar
