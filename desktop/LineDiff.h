#pragma once
#include <QStringList>

namespace spoolmar {

// The lines that differ between two texts, for a person to read: each changed line with
// "- " (only in before) or "+ " (only in after), a few unchanged lines around each change
// with "  ", and "..." where unchanged lines were left out. Empty when the texts are equal.
QStringList lineDiff(const QStringList& before, const QStringList& after, int context = 2);

} // namespace spoolmar
