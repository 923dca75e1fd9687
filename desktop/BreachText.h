#pragma once
#include <vector>

#include <QString>

#include "core/validity/RuleBreach.h"

// Broken validity rules as the programs show them, translated.
namespace spoolmar {

// One sentence about the field, named by the caption under which a form shows it:
// "Length (m) must be 100000 or less." When another field's value is the bound and
// the form shows that field, otherCaption names it with the value:
// "Weight empty must not exceed Weight full (50)."
QString breachSentence(const RuleBreach& b, const QString& caption, const QString& otherCaption = {});
// The untranslated message id of a breach's sentence; namesOther for the form that
// names the field which is the bound.
const char* breachMessageId(BreachKind kind, bool namesOther = false);
// Refuses a form's value: the breach's sentence in an error box.
void reportBreach(const RuleBreach& b, const QString& caption, const QString& otherCaption = {});
// One line for a file that is read: the element, its name, the attribute and the rule.
QString breachLine(const RuleBreach& b);
// The lines of a file's breaches, at most `max`, then how many more there are.
QString breachList(const std::vector<RuleBreach>& breaches, int max = 15);

// Tells the user, in one warning box, which rules a file just opened breaks; nothing
// when it breaks none. The file stays open: its figures read "invalid" meanwhile.
void warnOfBreaches(const std::vector<RuleBreach>& breaches);

}  // namespace spoolmar
