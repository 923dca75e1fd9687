/*
 * Undo and Redo actions whose triggers act on whichever undo stack the callback returns at that
 * moment. follow() must be called when the active window changes: it binds the actions' enabled
 * state to the new stack's canUndo/canRedo signals and sets that state at once.
 */
#include "shipment_editor/mainwindow/UndoActions.h"

#include <QAction>
#include <QMenu>
#include <QUndoStack>

#include "qtadapter/QtTranslation.h"

namespace spoolmar {

UndoActions::UndoActions(std::function<QUndoStack*()> current, QObject* parent)
    : QObject(parent), current_(std::move(current)), undo_(new QAction(this)), redo_(new QAction(this))
{
    undo_->setObjectName(QStringLiteral("ActDesfazer"));
    redo_->setObjectName(QStringLiteral("ActRefazer"));
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // The stack is asked for on each trigger, so undo reaches the active window even before
    // follow() has run.
    connect(undo_, &QAction::triggered, this, [this] {
        if (QUndoStack* s = current_())
            s->undo();
    });
    connect(redo_, &QAction::triggered, this, [this] {
        if (QUndoStack* s = current_())
            s->redo();
    });
    retranslate();
    follow();
}

void UndoActions::addTo(QMenu* menu) const
{
    menu->addAction(undo_);
    menu->addAction(redo_);
}

void UndoActions::retranslate()
{
    undo_->setText(qtr("&Undo"));
    redo_->setText(qtr("&Redo"));
}

void UndoActions::follow()
{
    // An empty callback counts as no stack: both actions end disabled.
    QUndoStack* s = current_ ? current_() : nullptr;
    if (s != followed_) {
        if (followed_)
            disconnect(followed_, nullptr, this, nullptr);
        followed_ = s;
        if (s) {
            connect(s, &QUndoStack::canUndoChanged, undo_, &QAction::setEnabled);
            connect(s, &QUndoStack::canRedoChanged, redo_, &QAction::setEnabled);
        }
    }
    // Set directly on every call, because the connected signals only report later changes.
    undo_->setEnabled(s && s->canUndo());
    redo_->setEnabled(s && s->canRedo());
}

} // namespace spoolmar
