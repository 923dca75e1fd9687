/*
 * Turns RuleBreach records into translated sentences for forms, messages and lists.
 * breachMessageId picks an untranslated message id by kind. breachSentence translates it, putting
 * the caption in %1 and the bound, value or other caption in the later placeholders. breachLine
 * prefixes the translated element and name, and breachList and warnOfBreaches join such lines for
 * display.
 */
#include "desktop/BreachText.h"

#include <QStringList>

#include "core/support/NumberFormat.h"
#include "core/support/Reporter.h"
#include "qtadapter/NumberField.h"
#include "qtadapter/PlainCaption.h"
#include "qtadapter/QtTranslation.h"
#include "qtadapter/ReportText.h"

namespace spoolmar {
namespace {

QString number(double v) { return spoolmar::shownEditable(v); }

// Bounds made of another field's value.
bool boundIsOther(BreachKind kind) { return kind == BreachKind::NotBelow || kind == BreachKind::AboveOther; }

// Maps the element strings of RuleBreach to translated words. Any unmatched string, "container"
// and "ship" included, gets the translation of "container".
QString elementName(const std::string& element)
{
    if (element == "structure") return qtr("structure");
    if (element == "reel type") return qtr("reel type");
    if (element == "reel") return qtr("reel");
    if (element == "basket") return qtr("basket");
    if (element == "carousel") return qtr("carousel");
    if (element == "section") return qtr("section");
    if (element == "group") return qtr("group");
    if (element == "well") return qtr("well");
    return qtr("container");
}

}  // namespace

// namesOther selects the three-placeholder form, where %2 is the other field's caption and %3 its
// value. Without it, NotBelow and AboveOther show only the value.
const char* breachMessageId(BreachKind kind, bool namesOther)
{
    if (namesOther && kind == BreachKind::NotBelow)
        return "%1 must be below %2 (%3).";
    if (namesOther && kind == BreachKind::AboveOther)
        return "%1 must not exceed %2 (%3).";
    switch (kind) {
    case BreachKind::Blank: return "%1 must not be blank.";
    case BreachKind::Duplicate: return "%1 is already used by another one (letter case and blanks ignored).";
    case BreachKind::NotFinite: return "%1 is not a finite number.";
    case BreachKind::NotPositive: return "%1 must be greater than 0.";
    case BreachKind::Negative: return "%1 must be 0 or more.";
    case BreachKind::BelowMinimum: return "%1 must be %2 or more.";
    case BreachKind::AboveMaximum: return "%1 must be %2 or less.";
    case BreachKind::NotBelow: return "%1 must be below %2.";
    case BreachKind::AboveOther: return "%1 must not exceed %2.";
    case BreachKind::UnknownId: return "%1 names reel type id %2, which the ship does not hold.";
    }
    return "%1 is not a finite number.";
}

QString breachSentence(const RuleBreach& b, const QString& shownCaption, const QString& shownOther)
{
    // The captions as the form shows them, without the marks of their mnemonics.
    const QString caption = plainCaption(shownCaption), otherCaption = plainCaption(shownOther);
    // A bound made of another field is named only when the form gave that field's caption.
    // Otherwise the sentence uses the one-number form with the limit.
    if (!otherCaption.isEmpty() && boundIsOther(b.kind))
        return qtr(breachMessageId(b.kind, true)).arg(caption, otherCaption, number(b.limit));
    QString text = qtr(breachMessageId(b.kind)).arg(caption);
    switch (b.kind) {
    case BreachKind::BelowMinimum:
    case BreachKind::AboveMaximum:
    case BreachKind::NotBelow:
    case BreachKind::AboveOther: return text.arg(number(b.limit));
    // UnknownId keeps the id in value, not in limit.
    case BreachKind::UnknownId: return text.arg(number(b.value));
    default: return text;
    }
}

void reportBreach(const RuleBreach& b, const QString& caption, const QString& otherCaption)
{
    // namesOther must repeat breachSentence's choice, so that the reported message id is the one
    // whose translation was used.
    const bool namesOther = !otherCaption.isEmpty() && boundIsOther(b.kind);
    reportText(breachMessageId(b.kind, namesOther), breachSentence(b, caption, otherCaption), MsgIcon::Error);
}

QString breachLine(const RuleBreach& b)
{
    // The field name as the files write it serves as the caption, and no other caption is given,
    // so bounds show as numbers.
    return elementName(b.element) + QStringLiteral(" \"") + QString::fromStdString(b.name) + QStringLiteral("\": ") +
           breachSentence(b, QString::fromStdString(b.field));
}

QString breachList(const std::vector<RuleBreach>& breaches, int max)
{
    QStringList lines;
    for (const auto& b : breaches) {
        // At most max lines are listed. Twelve breaches with max 10 give ten lines plus "... and 2
        // more.".
        if (lines.size() == max)
            break;
        lines << breachLine(b);
    }
    if (static_cast<int>(breaches.size()) > max)
        lines << qtr("... and %1 more.").arg(static_cast<int>(breaches.size()) - max);
    return lines.join(QLatin1Char('\n'));
}

void warnOfBreaches(const std::vector<RuleBreach>& breaches)
{
    if (breaches.empty())
        return;
    static const char* const kId =
        "This file holds values that cannot be true; every figure computed from them shows \"invalid\" until "
        "they are corrected:";
    Message m;
    // The same text serves as the message id and as the source of its translation.
    m.id = kId;
    m.text = (qtr(kId) + QStringLiteral("\n\n") + breachList(breaches)).toStdString();
    m.icon = MsgIcon::Warning;
    m.caption = appTitle();
    reporter().report(m);
}

}  // namespace spoolmar
