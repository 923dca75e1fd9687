#pragma once
#include <functional>

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QUndoStack;

namespace spoolmar {

// Undo and Redo of the main window's Edit menu: they act on the history of the
// shipment window that is active and follow what it can undo or redo.
class UndoActions : public QObject {
    Q_OBJECT
public:
    // current: the history of the active shipment window, or null.
    UndoActions(std::function<QUndoStack*()> current, QObject* parent);

    QAction* undo() const { return undo_; }
    QAction* redo() const { return redo_; }
    void addTo(QMenu* menu) const;
    void retranslate();
    // The active window (or its history) changed: enable and connect again.
    void follow();

private:
    std::function<QUndoStack*()> current_;
    QPointer<QUndoStack> followed_;
    QAction* undo_;
    QAction* redo_;
};

} // namespace spoolmar
