#pragma once
#include <QDialog>

class QMenuBar;
class QTreeWidget;

namespace spoolmar {

// Help › Keyboard Shortcuts: every command of the window's menus that has a key, menu
// by menu, with its keys as the menus show them. Built anew each time it opens, so it
// follows the language and the commands of the moment.
class ShortcutsDialog : public QDialog {
    Q_OBJECT
public:
    ShortcutsDialog(QMenuBar* menus, QWidget* parent);

    // Fills the list from the menus and shows the dialog.
    void showShortcuts();
    QTreeWidget* list() const { return list_; }

private:
    QMenuBar* menus_;
    QTreeWidget* list_;
};

} // namespace spoolmar
