/*
 * Keeps an Undo and a Redo QAction in step with the QUndoStack currently set. Each index change of
 * the stack reruns update, which names the next step, sets the enabled state and emits
 * textsChanged. Triggering an action acts only while a stack is set and the optional condition
 * holds. An event filter on line edits lets the undo and redo shortcuts fall through to these
 * actions when the field has nothing of its own to undo or redo.
 */
#include "desktop/UndoMenuActions.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUndoStack>

#include "desktop/StandardKeys.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar {

QString describeStep(const QUndoCommand* step)
{
    // With no step, the result is an empty string.
    if (!step)
        return {};
    if (const auto* d = dynamic_cast<const DescribedCommand*>(step))
        return d->describe();
    return qtr(step->text().toStdString());
}

UndoMenuActions::UndoMenuActions(QObject* parent)
    : QObject(parent), undo_(new QAction(this)), redo_(new QAction(this))
{
    undo_->setObjectName(QStringLiteral("ActDesfazer"));
    redo_->setObjectName(QStringLiteral("ActRefazer"));
    setStandardKeys(undo_, QKeySequence::Undo);
    setStandardKeys(redo_, QKeySequence::Redo);
    connect(undo_, &QAction::triggered, this, [this] {
        // The condition is checked again here, since it may have changed after update last enabled
        // the action.
        if (stack_ && (!allowed_ || allowed_()))
            stack_->undo();
    });
    connect(redo_, &QAction::triggered, this, [this] {
        if (stack_ && (!allowed_ || allowed_()))
            stack_->redo();
    });
    update();
}

void UndoMenuActions::setStack(QUndoStack* stack)
{
    // Setting the same stack again returns early, so its signal is never connected twice.
    if (stack == stack_)
        return;
    if (stack_)
        disconnect(stack_, nullptr, this, nullptr);
    stack_ = stack;
    if (stack)
        connect(stack, &QUndoStack::indexChanged, this, &UndoMenuActions::update);
    update();
}

void UndoMenuActions::setAllowed(std::function<bool()> allowed)
{
    allowed_ = std::move(allowed);
    update();
}

void UndoMenuActions::update()
{
    const bool allowed = !allowed_ || allowed_();
    // The next step to undo is command(index − 1) and the next to redo is command(index). With
    // three steps and one undone, the index is 2: Undo names step 1 and Redo names step 2.
    const int index = stack_ ? stack_->index() : 0;
    const bool canUndo = allowed && stack_ && stack_->canUndo();
    const bool canRedo = allowed && stack_ && stack_->canRedo();
    // "Undo: Move Section", so the user knows what the command will take back; the
    // step is named now, in the language of the moment.
    undo_->setText(canUndo ? qtr("&Undo: %1").arg(describeStep(stack_->command(index - 1))) : qtr("&Undo"));
    redo_->setText(canRedo ? qtr("&Redo: %1").arg(describeStep(stack_->command(index))) : qtr("&Redo"));
    undo_->setEnabled(canUndo);
    redo_->setEnabled(canRedo);
    emit textsChanged();
}

void UndoMenuActions::passUndoFrom(QWidget* root)
{
    for (QLineEdit* e : root->findChildren<QLineEdit*>())
        e->installEventFilter(this);
}

bool UndoMenuActions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence typed(key->keyCombination());
        // The key passes through only when it matches the action's shortcut and the field has no
        // undo or redo history of its own.
        const bool undo = edit && undo_->shortcuts().contains(typed) && !edit->isUndoAvailable();
        const bool redo = edit && redo_->shortcuts().contains(typed) && !edit->isRedoAvailable();
        if (undo || redo) {
            // Not taken by the field: the window's Undo or Redo gets the key.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace spoolmar
