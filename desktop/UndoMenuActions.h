#pragma once
#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUndoCommand>

class QAction;
class QUndoStack;
class QWidget;

namespace spoolmar {

// A step whose name needs more than a fixed message (a structure code, say). Steps
// of any other kind carry their message id as their text and are named through
// the catalogue when the menu is shown, so the name follows a language switch.
class DescribedCommand : public QUndoCommand {
public:
    using QUndoCommand::QUndoCommand;
    // What the step does, in the current language.
    virtual QString describe() const = 0;
};

// The name of a step in the current language.
QString describeStep(const QUndoCommand* step);

// The Undo and Redo commands of a program's Edit menu over one history at a time:
// "Undo: Move Section", enabled while there is something to take back. The
// shipment editor switches the history with the active window; the editors of one
// file keep theirs.
class UndoMenuActions : public QObject {
    Q_OBJECT
public:
    explicit UndoMenuActions(QObject* parent);

    QAction* undo() const { return undo_; }
    QAction* redo() const { return redo_; }
    // The history the commands act on, or null for none.
    void setStack(QUndoStack* stack);
    QUndoStack* stack() const { return stack_; }
    // An extra condition for both commands (e.g. the file is editable).
    void setAllowed(std::function<bool()> allowed);
    // Texts and enabled state again (after a language switch or a change of the condition).
    void update();
    // Ctrl+Z and Ctrl+Shift+Z typed in a text field under root reach this history when
    // the field has nothing of its own to take back (a field just filled from the
    // document), instead of doing nothing while the menu's Undo would work.
    void passUndoFrom(QWidget* root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // Texts changed; programs that show hints derived from the texts refresh them.
    void textsChanged();

private:
    QPointer<QUndoStack> stack_;
    std::function<bool()> allowed_;
    QAction* undo_;
    QAction* redo_;
};

} // namespace spoolmar
