#pragma once
#include <QKeySequence>
#include <QList>

class QAction;

namespace spoolmar {

// The keys of a standard command: the platform's own (the first is the one menus
// show), then those the three programs offer on every platform, so that Ctrl+Q quits
// and Ctrl+W or Ctrl+F4 closes wherever they run.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key);

// Gives the action the keys of the standard command.
void setStandardKeys(QAction* action, QKeySequence::StandardKey key);

} // namespace spoolmar
