/*
 * Makes Enter in an editable combo box of codes accept the code and move focus onward, instead of
 * reaching the dialog's default button. The filter is installed on the combo and on its line edit.
 * For each Enter press with no list open, it finds the listed item the text completes to, makes
 * that item current with its listed spelling, and then sends a Tab to the combo.
 */
#include "shipment_editor/dialogs/CodeComboEnter.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

namespace spoolmar::dialogs {

CodeComboEnter* CodeComboEnter::install(QComboBox* combo)
{
    return new CodeComboEnter(combo);
}

CodeComboEnter::CodeComboEnter(QComboBox* combo) : QObject(combo), combo_(combo)
{
    combo->installEventFilter(this);
    // A combo that is not editable has no line edit, so only the combo itself is watched.
    if (combo->lineEdit())
        combo->lineEdit()->installEventFilter(this);
}

int CodeComboEnter::completionIndex(const QComboBox* combo, const QString& text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return -1;
    // MatchFixedString ignores letter case, so typing "abc" finds the listed "ABC".
    const int exact = combo->findText(typed, Qt::MatchFixedString);
    if (exact >= 0)
        return exact;
    // The first item that begins with the text wins: with "ABC" listed before "abd", typing "ab"
    // gives 0, the index of "ABC".
    return combo->findText(typed, Qt::MatchStartsWith);
}

bool CodeComboEnter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Other keys pass on untouched.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // While the drop-down or completer popup is open, Enter belongs to it and picks the
    // highlighted entry.
    if (combo_->view() && combo_->view()->isVisible())
        return false;
    if (const QCompleter* c = combo_->completer(); c && c->popup() && c->popup()->isVisible())
        return false;
    // The line edit may hold an inline completion still selected; the whole text is
    // what the user accepts.
    const int index = completionIndex(combo_, combo_->currentText());
    if (index >= 0) {
        if (combo_->currentIndex() != index)
            combo_->setCurrentIndex(index);
        // An exact match typed in another letter case is rewritten to the listed spelling.
        if (combo_->currentText() != combo_->itemText(index))
            combo_->setEditText(combo_->itemText(index));
    }
    if (combo_->lineEdit())
        combo_->lineEdit()->deselect();
    // Move on as Tab would.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(combo_, &tab);
    // Consuming the press keeps it from reaching the dialog's default button.
    return true;
}

}  // namespace spoolmar::dialogs
