/*
 * Reads numbers typed into line edits in two steps. The library's readTyped first decides whether
 * a text is acceptable and how it is grouped, and then QLocale for the matching style converts it.
 * The field helpers build on this for silent previews, problem texts and reported refusals, and
 * restyleNumberField rewrites a field after the decimal separator changes.
 */
#include "qtadapter/NumberField.h"

#include <QLineEdit>

#include "core/support/Reporter.h"
#include "qtadapter/PlainCaption.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar {

QLocale localeOf(NumberStyle style)
{
    // A comma as the decimal separator picks Brazilian Portuguese; any other character picks US
    // English.
    return style.decimal == ',' ? QLocale(QLocale::Portuguese, QLocale::Brazil)
                                : QLocale(QLocale::English, QLocale::UnitedStates);
}

TypedReading readTypedText(const QString& text, NumberKind kind, NumberStyle style)
{
    TypedReading reading = readTyped(text.toStdString(), kind, style);
    if (!reading.value)
        return reading;
    QLocale locale = localeOf(style);
    locale.setNumberOptions(reading.grouped ? QLocale::DefaultNumberOptions : QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = locale.toDouble(text.trimmed(), &ok);
    if (!ok) {
        reading.value.reset();
        reading.fault = TypedFault::NotANumber;
        return reading;
    }
    // Adding 0.0 turns a negative zero into positive zero, so "-0" reads as 0.
    reading.value = v + 0.0;
    return reading;
}

std::optional<double> peekNumberField(const QLineEdit* edit, NumberKind kind)
{
    return readTypedText(edit->text(), kind).value;
}

QString numberFieldProblem(const QLineEdit* edit, NumberKind kind)
{
    const TypedReading reading = readTypedText(edit->text(), kind);
    return QString::fromStdString(typedFaultMessage(edit->text().toStdString(), reading));
}

std::optional<double> readNumberField(QLineEdit* edit, NumberKind kind, const QString& caption)
{
    const TypedReading reading = readTypedText(edit->text(), kind);
    if (reading.value)
        return reading.value;
    // The detail line names the field without its mnemonic mark; an empty caption gives no detail.
    const std::string detail = caption.isEmpty() ? std::string() : qtr("Field: %1").arg(plainCaption(caption)).toStdString();
    reporter().report(Message{typedFaultId(reading.fault), typedFaultMessage(edit->text().toStdString(), reading),
                              MsgIcon::Error, appTitle(), detail});
    // Focus and selection go back to the refused field so the user can retype at once.
    edit->setFocus();
    edit->selectAll();
    return std::nullopt;
}

void restyleNumberField(QLineEdit* edit, NumberStyle from)
{
    const NumberStyle to = NumberStyle::current();
    if (from.decimal == to.decimal)
        return;
    const TypedReading reading = readTyped(edit->text().toStdString(), NumberKind::Length, from);
    if (!reading.value)
        return;
    // As many decimals as were shown, so a figure of two decimals keeps them.
    const QString text = edit->text().trimmed();
    // Worked example: with from using ',' and the text "12,50", point is 2 and the size is 5, so
    // decimals is 2 and the field becomes shownFixed(12.5, 2) in the new style; a text without the
    // separator goes through shownEditable.
    const qsizetype point = text.lastIndexOf(QLatin1Char(from.decimal));
    const int decimals = point < 0 ? 0 : static_cast<int>(text.size() - point - 1);
    edit->setText(decimals > 0 ? shownFixed(*reading.value, decimals) : shownEditable(*reading.value));
}

QString shownFixed(double v, int decimals) { return QString::fromStdString(showFixed(v, decimals)); }

QString shownEditable(double v) { return QString::fromStdString(showEditable(v)); }

QString shownWhole(long long v) { return QString::fromStdString(showWhole(v)); }

}  // namespace spoolmar
