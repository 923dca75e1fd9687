/*
 * Builds a two-column list of the menu bar's keyed commands, one bold group row per visible menu.
 * Commands of submenus are folded into their top menu's group. The captions and keys are read
 * again at every showShortcuts, so the list follows retranslation and changed menus. Groups that
 * end up empty are dropped.
 */
#include "desktop/ShortcutsDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "qtadapter/QtTranslation.h"

namespace spoolmar {

namespace {

// A caption as the list shows it: without its mnemonic mark and its "...".
QString plain(QString text)
{
    // A doubled ampersand is a literal one, so it is parked on a placeholder while the single
    // mnemonic marks are removed: "Save && &Close..." becomes "Save & Close".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text;
}

// Submenus add their rows to the same parent, so the list is only one level deep under each menu;
// hidden actions, separators and actions without keys add nothing.
void addCommands(QTreeWidgetItem* parent, const QMenu* menu)
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (const QMenu* sub = a->menu()) {
            addCommands(parent, sub);
            continue;
        }
        if (a->shortcuts().isEmpty())
            continue;
        QStringList keys;
        for (const QKeySequence& k : a->shortcuts())
            keys << k.toString(QKeySequence::NativeText);
        // An Undo that names its step is listed as the plain command.
        auto* item = new QTreeWidgetItem(parent, {plain(a->text().section(QLatin1Char(':'), 0, 0)),
                                                  keys.join(QStringLiteral(", "))});
        // The action's object name rides along in column 0 under Qt::UserRole, so a row can be
        // matched to its action.
        item->setData(0, Qt::UserRole, a->objectName());
    }
}

}  // namespace

ShortcutsDialog::ShortcutsDialog(QMenuBar* menus, QWidget* parent)
    : QDialog(parent), menus_(menus), list_(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("frmShortcuts"));
    list_->setObjectName(QStringLiteral("lstShortcuts"));
    list_->setColumnCount(2);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list_->header()->setStretchLastSection(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    resize(520, 560);
}

void ShortcutsDialog::showShortcuts()
{
    setWindowTitle(qtr("Keyboard Shortcuts"));
    list_->setHeaderLabels({qtr("Command"), qtr("Keys")});
    // The dialog's own Close box, found as a child, is retitled here so that it follows the
    // current language.
    if (auto* close = findChild<QDialogButtonBox*>())
        close->button(QDialogButtonBox::Close)->setText(qtr("&Close"));
    // The list is rebuilt from scratch, so opening the dialog again never duplicates rows.
    list_->clear();
    for (QAction* m : menus_->actions()) {
        const QMenu* menu = m->menu();
        if (!menu || !m->isVisible())
            continue;
        auto* group = new QTreeWidgetItem(list_, {plain(m->text())});
        QFont bold = group->font(0);
        bold.setBold(true);
        group->setFont(0, bold);
        group->setFirstColumnSpanned(true);
        addCommands(group, menu);
        // A menu with no keyed command would only leave a bare heading.
        if (group->childCount() == 0)
            delete group;
    }
    list_->expandAll();
    show();
    raise();
    activateWindow();
}

} // namespace spoolmar
