/*
 * Joins the platform's key bindings for a standard command with a fixed set the program offers
 * everywhere. The platform's keys come first and the fixed keys are appended without duplicates,
 * and setStandardKeys puts the joined list on an action.
 */
#include "desktop/StandardKeys.h"

#include <QAction>

namespace spoolmar {

namespace {

// What every program offers for the command, whatever the platform's scheme says
// (a desktop without one gives Quit no key at all).
QList<QKeySequence> promised(QKeySequence::StandardKey key)
{
    switch (key) {
    case QKeySequence::New: return {QKeySequence(Qt::CTRL | Qt::Key_N)};
    case QKeySequence::Open: return {QKeySequence(Qt::CTRL | Qt::Key_O)};
    case QKeySequence::Save: return {QKeySequence(Qt::CTRL | Qt::Key_S)};
    case QKeySequence::SaveAs: return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)};
    case QKeySequence::Print: return {QKeySequence(Qt::CTRL | Qt::Key_P)};
    case QKeySequence::Close: return {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)};
    case QKeySequence::Quit: return {QKeySequence(Qt::CTRL | Qt::Key_Q)};
    case QKeySequence::Undo: return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
    case QKeySequence::Redo: return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};
    case QKeySequence::Cut: return {QKeySequence(Qt::CTRL | Qt::Key_X)};
    case QKeySequence::Copy: return {QKeySequence(Qt::CTRL | Qt::Key_C)};
    case QKeySequence::Paste: return {QKeySequence(Qt::CTRL | Qt::Key_V)};
    case QKeySequence::Delete: return {QKeySequence(Qt::Key_Delete)};
    case QKeySequence::SelectAll: return {QKeySequence(Qt::CTRL | Qt::Key_A)};
    case QKeySequence::Find: return {QKeySequence(Qt::CTRL | Qt::Key_F)};
    case QKeySequence::FindNext: return {QKeySequence(Qt::Key_F3)};
    case QKeySequence::HelpContents: return {QKeySequence(Qt::Key_F1)};
    case QKeySequence::ZoomIn: return {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)};
    case QKeySequence::ZoomOut: return {QKeySequence(Qt::CTRL | Qt::Key_Minus)};
    // Other standard commands get no extra keys, only what the platform binds.
    default: return {};
    }
}

}  // namespace

QList<QKeySequence> standardKeys(QKeySequence::StandardKey key)
{
    // The platform's bindings come first, so its preferred key stays the one a menu shows.
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    for (const QKeySequence& k : promised(key))
        if (!keys.contains(k))
            keys.append(k);
    return keys;
}

void setStandardKeys(QAction* action, QKeySequence::StandardKey key)
{
    // A null action is ignored.
    if (action)
        action->setShortcuts(standardKeys(key));
}

} // namespace spoolmar
