#pragma once
#include <optional>

#include <QLocale>
#include <QString>

#include "core/support/LocalNumber.h"

class QLineEdit;

// The people's number format on the Qt side: QLocale does the reading, after the
// library's judgement of what a text may mean (QLocale alone takes "1.500" as 1500
// in Portuguese and "1e3" in both languages).
namespace spoolmar {

QLocale localeOf(NumberStyle style);

// The same verdict as readTyped, the value read by QLocale.
TypedReading readTypedText(const QString& text, NumberKind kind, NumberStyle style = NumberStyle::current());

// A field's number, or nothing after the refusal was reported (the message names
// how the text was understood, with the field's caption under it) and the field
// selected for correction.
std::optional<double> readNumberField(QLineEdit* edit, NumberKind kind, const QString& caption);
// Reads without a word: for previews while the user types.
std::optional<double> peekNumberField(const QLineEdit* edit, NumberKind kind);
// The message a refused field would give; empty when it reads.
QString numberFieldProblem(const QLineEdit* edit, NumberKind kind);

// After a change of language: a field's text written in `from` is written again in
// the language now in use ("1.5" becomes "1,5"); a text that does not read is left.
void restyleNumberField(QLineEdit* edit, NumberStyle from);

QString shownFixed(double v, int decimals);
QString shownEditable(double v);
QString shownWhole(long long v);

}  // namespace spoolmar
