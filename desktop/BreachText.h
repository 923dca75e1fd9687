#pragma once
#include <vector>

#include <QString>

#include "core/validity/RuleBreach.h"

// Broken validity rules as the programs show them, translated.
namespace spoolmar {

// One sentence about the field, named by the caption under which a form shows it:
// "Length (m) must be 100000 or less."
QString breachSentence(const RuleBreach& b, const QString& caption);
// The untranslated message id of a breach's sentence.
const char* breachMessageId(BreachKind kind);
// Refuses a form's value: the breach's sentence in an error box.
void reportBreach(const RuleBreach& b, const QString& caption);
// One line for a file that is read: the element, its name, the attribute and the rule.
QString breachLine(const RuleBreach& b);
// The lines of a file's breaches, at most `max`, then how many more there are.
QString breachList(const std::vector<RuleBreach>& breaches, int max = 15);

// Tells the user, in one warning box, which rules a file just opened breaks; nothing
// when it breaks none. The file stays open: its figures read "invalid" meanwhile.
void warnOfBreaches(const std::vector<RuleBreach>& breaches);

}  // namespace spoolmar
