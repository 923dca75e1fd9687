#include "desktop/BreachText.h"

#include <QStringList>

#include "core/files/NumberFormat.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar {
namespace {

QString number(double v) { return QString::fromStdString(formatReal(v)); }

QString elementName(const std::string& element)
{
    if (element == "structure") return qtr("structure");
    if (element == "reel type") return qtr("reel type");
    if (element == "reel") return qtr("reel");
    if (element == "basket") return qtr("basket");
    if (element == "carousel") return qtr("carousel");
    if (element == "section") return qtr("section");
    if (element == "group") return qtr("group");
    return qtr("container");
}

}  // namespace

QString breachSentence(const RuleBreach& b, const QString& caption)
{
    switch (b.kind) {
    case BreachKind::Blank: return qtr("%1 must not be blank.").arg(caption);
    case BreachKind::Duplicate: return qtr("%1 is already used by another one (letter case and blanks ignored).").arg(caption);
    case BreachKind::NotFinite: return qtr("%1 is not a finite number.").arg(caption);
    case BreachKind::NotPositive: return qtr("%1 must be greater than 0.").arg(caption);
    case BreachKind::Negative: return qtr("%1 must be 0 or more.").arg(caption);
    case BreachKind::BelowMinimum: return qtr("%1 must be %2 or more.").arg(caption, number(b.limit));
    case BreachKind::AboveMaximum: return qtr("%1 must be %2 or less.").arg(caption, number(b.limit));
    case BreachKind::NotBelow: return qtr("%1 must be below %2.").arg(caption, number(b.limit));
    case BreachKind::AboveOther: return qtr("%1 must not exceed %2.").arg(caption, number(b.limit));
    case BreachKind::UnknownId:
        return qtr("%1 names reel type id %2, which the ship does not hold.").arg(caption, number(b.value));
    }
    return caption;
}

QString breachLine(const RuleBreach& b)
{
    return elementName(b.element) + QStringLiteral(" \"") + QString::fromStdString(b.name) + QStringLiteral("\": ") +
           breachSentence(b, QString::fromStdString(b.field));
}

QString breachList(const std::vector<RuleBreach>& breaches, int max)
{
    QStringList lines;
    for (const auto& b : breaches) {
        if (lines.size() == max)
            break;
        lines << breachLine(b);
    }
    if (static_cast<int>(breaches.size()) > max)
        lines << qtr("... and %1 more.").arg(static_cast<int>(breaches.size()) - max);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace spoolmar
