/*
 * Edits the ship's container groups: a sorted list of groups, and for the chosen group a name
 * field, a colour box and a checklist of all containers. Edits in the form only set dirty_;
 * nothing reaches the document until confirm, which applies membership moves, the rename, the
 * colour and the member list between beginChange and endChange. Cancel, resetPage and showGroup
 * reload the form from the document instead. loading_ is raised while code fills the widgets, so
 * their change signals are not taken for user edits. selected_ holds the chosen group's name, not
 * a row, and is compared with sameText.
 */
#include "ship_editor/views/GroupsPage.h"

#include <algorithm>
#include <iterator>

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "core/support/Text.h"
#include "desktop/BgrColor.h"
#include "desktop/StandardKeys.h"
#include "desktop/ToolbarIcons.h"
#include "qtadapter/QtTranslation.h"
#include "ship_editor/document/ShipDocument.h"
#include "ship_editor/views/GroupColors.h"

namespace spoolmar::hullform {

namespace {

// The box's entry after the twelve named colours.
constexpr int kCustomIndex = static_cast<int>(std::size(kGroupColors));

// The colour box's icon: a 16×12 pixmap filled with the BGR colour converted by bgrColor.
// drawRect(0, 0, 15, 11) with a 1-pixel pen outlines it up to the last pixel row and column.
QIcon swatch(uint32_t color)
{
    QPixmap pm(16, 12);
    pm.fill(bgrColor(color));
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 15, 11);
    return QIcon(pm);
}

// Sorts with localeAwareCompare, so the list follows the user's locale rather than character
// codes.
void sortedItems(QListWidget* list, QStringList names)
{
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    list->addItems(names);
}

}  // namespace

// Builds the page's widgets, then calls retranslate to give them text and resetPage to fill the
// lists with nothing selected.
GroupsPage::GroupsPage(ShipDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc)
{
    setObjectName(QStringLiteral("tabGroups"));
    auto action = [this](QAction*& a, const char* name, const QIcon& icon, auto slot) {
        a = new QAction(icon, QString(), this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    action(ActGrupoAdd, "ActGrupoAdd", ToolbarIcons::addRow(), [this] { addGroup(); });
    action(ActGrupoRemove, "ActGrupoRemove", ToolbarIcons::removeRow(), [this] { removeGroup(); });
    action(ActGrupoOk, "ActGrupoOk", QIcon(), [this] { confirm(); });
    action(ActGrupoCancel, "ActGrupoCancel", QIcon(), [this] { cancel(); });

    auto* tools = new QToolBar(this);
    tools->setIconSize(QSize(24, 24));
    tools->addActions({ActGrupoAdd, ActGrupoRemove});
    lblGroups_ = new QLabel(this);
    lstGroups = new QListWidget(this);
    lstGroups->setObjectName(QStringLiteral("lstGroups"));
    connect(lstGroups, &QListWidget::currentItemChanged, this, &GroupsPage::groupChosen);
    lblGroups_->setBuddy(lstGroups);
    // The list's keys, as on the containers' list: Ins adds, Del removes; the Menu key
    // offers both.
    ActGrupoAdd->setShortcut(QKeySequence(Qt::Key_Insert));
    ActGrupoRemove->setShortcuts(standardKeys(QKeySequence::Delete));
    for (QAction* a : {ActGrupoAdd, ActGrupoRemove}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        lstGroups->addAction(a);
    }
    lstGroups->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* left = new QVBoxLayout;
    left->addWidget(tools);
    left->addWidget(lblGroups_);
    left->addWidget(lstGroups, 1);

    grpData_ = new QGroupBox(this);
    auto* form = new QFormLayout(grpData_);
    txtGroupNome = new QLineEdit(grpData_);
    txtGroupNome->setObjectName(QStringLiteral("txtGroupNome"));
    connect(txtGroupNome, &QLineEdit::textEdited, this, &GroupsPage::edited);
    connect(txtGroupNome, &QLineEdit::returnPressed, this, [this] {
        if (ActGrupoOk->isEnabled())
            ActGrupoOk->trigger();
    });
    lblName_ = new QLabel(grpData_);
    lblName_->setBuddy(txtGroupNome);
    form->addRow(lblName_, txtGroupNome);
    colorBox = new QComboBox(grpData_);
    colorBox->setObjectName(QStringLiteral("colorBox"));
    // activated is emitted only for the user's choice, even when the same entry is picked again,
    // so choosing Custom again reopens the dialog. setCurrentIndex from code does not reach
    // colorChosen.
    connect(colorBox, &QComboBox::activated, this, &GroupsPage::colorChosen);
    colorLabel = new QLabel(grpData_);
    colorLabel->setBuddy(colorBox);
    form->addRow(colorLabel, colorBox);

    grpContainers_ = new QGroupBox(this);
    auto* contLayout = new QVBoxLayout(grpContainers_);
    lstGroupsCont = new QListWidget(grpContainers_);
    lstGroupsCont->setObjectName(QStringLiteral("lstGroupsCont"));
    connect(lstGroupsCont, &QListWidget::itemChanged, this, [this] {
        if (!loading_)
            edited();
    });
    contLayout->addWidget(lstGroupsCont);

    btGroupOk = new QPushButton(this);
    btGroupOk->setObjectName(QStringLiteral("btGroupOk"));
    btGroupCancel = new QPushButton(this);
    btGroupCancel->setObjectName(QStringLiteral("btGroupCancel"));
    connect(btGroupOk, &QPushButton::clicked, ActGrupoOk, &QAction::trigger);
    connect(btGroupCancel, &QPushButton::clicked, ActGrupoCancel, &QAction::trigger);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btGroupOk);
    buttons->addWidget(btGroupCancel);

    auto* right = new QVBoxLayout;
    right->addWidget(grpData_);
    right->addWidget(grpContainers_, 1);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(right, 2);
    retranslate();
    resetPage();
}

void GroupsPage::retranslate()
{
    lblGroups_->setText(qtr("Containers Groups"));
    grpData_->setTitle(qtr("  Group data  "));
    lblName_->setText(qtr("Name"));
    colorLabel->setText(qtr("Color"));
    grpContainers_->setTitle(qtr("  Containers  "));
    btGroupOk->setText(qtr("OK"));
    btGroupCancel->setText(qtr("Cancel"));
    ActGrupoAdd->setText(qtr("Add &Group"));
    ActGrupoAdd->setToolTip(qtr("Add a new group of containers"));
    ActGrupoRemove->setText(qtr("Remove Gr&oup"));
    ActGrupoRemove->setToolTip(qtr("Remove the selected group"));
    ActGrupoOk->setText(qtr("OK"));
    ActGrupoCancel->setText(qtr("Cancel"));
    fillColors();
}

// Rebuilds the colour entries so their names follow the language. It keeps the current index and
// the custom entry's colour: count() > kCustomIndex means the custom entry exists, and on the
// first call the count is 0, so the custom entry starts with no icon and no data. loading_ is
// saved and restored rather than cleared, since a caller may already be loading.
void GroupsPage::fillColors()
{
    const bool wasLoading = loading_;
    loading_ = true;
    const int current = colorBox->currentIndex();
    const QVariant custom = colorBox->count() > kCustomIndex ? colorBox->itemData(kCustomIndex) : QVariant();
    colorBox->clear();
    for (const GroupColor& c : kGroupColors)
        colorBox->addItem(swatch(c.color), qtr(c.name), QVariant::fromValue(c.color));
    // After the twelve: any other colour, from the colour dialog or from the file.
    colorBox->addItem(custom.isValid() ? swatch(custom.toUInt()) : QIcon(), qtr("Custom..."), custom);
    // Restoring by position works because the twelve named colours never move. On the first call
    // the index is -1, so nothing is shown.
    colorBox->setCurrentIndex(current);
    loading_ = wasLoading;
}

void GroupsPage::setInFront(bool inFront)
{
    inFront_ = inFront;
    updateEnabled();
}

// Drops the selection and any pending edits, then refills both lists and empties the form.
void GroupsPage::resetPage()
{
    selected_.clear();
    dirty_ = false;
    fillLists();
    showGroup();
}

void GroupsPage::fillLists()
{
    loading_ = true;
    const Navio& ship = doc_.ship();
    lstGroups->clear();
    QStringList names;
    for (const auto& g : ship.grupos)
        names << QString::fromStdString(g.nome);
    sortedItems(lstGroups, names);
    // Selecting the row while loading_ is set keeps groupChosen from treating it as the user's
    // choice.
    for (int i = 0; i < lstGroups->count(); ++i)
        if (sameText(lstGroups->item(i)->text().toStdString(), selected_))
            lstGroups->setCurrentRow(i);

    // Check marks not yet confirmed survive a change made elsewhere.
    QStringList checked;
    for (int i = 0; i < lstGroupsCont->count(); ++i)
        if (lstGroupsCont->item(i)->checkState() == Qt::Checked)
            checked << lstGroupsCont->item(i)->text();
    lstGroupsCont->clear();
    QStringList containers;
    for (const auto& c : ship.containers)
        containers << QString::fromStdString(c->nome);
    sortedItems(lstGroupsCont, containers);
    for (int i = 0; i < lstGroupsCont->count(); ++i) {
        QListWidgetItem* item = lstGroupsCont->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Checks survive only while edits are pending; otherwise every box is cleared and
        // showGroup sets them. For example, with A and B checked and B renamed elsewhere to C,
        // only A stays checked.
        item->setCheckState(dirty_ && checked.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
    loading_ = false;
}

// Called after the document changes elsewhere. If the selected group is gone, the selection and
// its pending edits go too. Pending edits on a group that still exists are kept, and the form is
// not reloaded over them.
void GroupsPage::refresh()
{
    if (!doc_.ship().findGroup(selected_)) {
        selected_.clear();
        dirty_ = false;
    }
    fillLists();
    if (!dirty_)
        showGroup();
    updateEnabled();
}

// Edits count as pending only while the group still exists and the document is writable.
bool GroupsPage::hasPendingChanges() const
{
    return dirty_ && doc_.hasShip() && !doc_.isReadOnly() && doc_.ship().findGroup(selected_);
}

// confirm can stop early, when the move question is cancelled, the name is empty or taken, or
// beginChange fails. dirty_ then stays set, so the result tells whether the edits were applied.
bool GroupsPage::applyPending()
{
    confirm();
    return !dirty_;
}

// When edits are pending and a different group is chosen, settleBeforeChoosing decides the matter;
// if it returns false, the choice is dropped. A null item gives an empty target, so no group is
// shown.
void GroupsPage::groupChosen(QListWidgetItem* item)
{
    if (loading_)
        return;
    const std::string target = item ? item->text().toStdString() : std::string();
    if (hasPendingChanges() && !sameText(target, selected_) &&
        !settleBeforeChoosing(this, *this, lstGroups, selectedGroup(), QString::fromStdString(target), loading_))
        return;
    selected_ = target;
    showGroup();
}

void GroupsPage::selectGroup(const QString& name)
{
    // MatchFixedString without MatchCaseSensitive ignores case. Setting the current item emits
    // currentItemChanged, so the group is shown as if it had been clicked.
    const auto items = lstGroups->findItems(name, Qt::MatchFixedString);
    if (!items.isEmpty())
        lstGroups->setCurrentItem(items.first());
}

void GroupsPage::setMember(const QString& container, bool checked)
{
    const auto items = lstGroupsCont->findItems(container, Qt::MatchFixedString);
    // Changing the check emits itemChanged, which marks the form dirty unless loading_ is set.
    if (!items.isEmpty())
        items.first()->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void GroupsPage::showGroup()
{
    loading_ = true;
    const ContainerGroup* g = doc_.ship().findGroup(selected_);
    txtGroupNome->setText(g ? QString::fromStdString(g->nome) : QString());
    // A colour of none of the twelve (a new group's black, a file's own) is shown as
    // the custom one, so that it is seen and kept.
    const int named = g ? colorBox->findData(QVariant::fromValue(g->cor)) : -1;
    if (g && (named < 0 || named >= kCustomIndex))
        showCustom(g->cor);
    else
        colorBox->setCurrentIndex(named);
    // lastColor_ is the entry to go back to when the colour dialog is cancelled.
    lastColor_ = colorBox->currentIndex();
    for (int i = 0; i < lstGroupsCont->count(); ++i) {
        QListWidgetItem* item = lstGroupsCont->item(i);
        const Container* c = doc_.ship().findContainer(item->text().toStdString());
        // A container is checked only when it is found by name and the group contains it.
        item->setCheckState(g && c && g->contains(c) ? Qt::Checked : Qt::Unchecked);
    }
    loading_ = false;
    dirty_ = false;
    updateEnabled();
}

// Marks the form dirty only for the user's edits on a selected group in a writable document.
void GroupsPage::edited()
{
    if (loading_ || selected_.empty() || doc_.isReadOnly())
        return;
    dirty_ = true;
    updateEnabled();
}

// The custom entry's data carries the colour, so confirm reads it the same way as a named entry.
void GroupsPage::showCustom(uint32_t color)
{
    colorBox->setItemData(kCustomIndex, QVariant::fromValue(color));
    colorBox->setItemIcon(kCustomIndex, swatch(color));
    colorBox->setCurrentIndex(kCustomIndex);
}

void GroupsPage::colorChosen(int index)
{
    // The dialog starts from the last custom colour, or from white. pickColor, when set, is called
    // instead of QColorDialog. An invalid colour means the dialog was cancelled.
    if (index == kCustomIndex) {
        const QVariant was = colorBox->itemData(kCustomIndex);
        const QColor start = was.isValid() ? bgrColor(was.toUInt()) : QColor(Qt::white);
        const QColor picked = pickColor ? pickColor(start) : QColorDialog::getColor(start, this);
        if (!picked.isValid()) {
            colorBox->setCurrentIndex(lastColor_);  // cancelled: the colour stays
            return;
        }
        showCustom(bgrOf(picked));
    }
    // For a named entry, or a newly picked custom one, this becomes the entry to go back to.
    lastColor_ = colorBox->currentIndex();
    edited();
}

// Add needs a writable ship and the page in front; Remove also needs an existing selected group.
// The name field stays enabled but read-only in a read-only document, so its text can still be
// selected. Ok and Cancel are enabled only when edits are pending.
void GroupsPage::updateEnabled()
{
    const bool writable = doc_.hasShip() && !doc_.isReadOnly();
    const bool sel = doc_.ship().findGroup(selected_) != nullptr;
    ActGrupoAdd->setEnabled(writable && inFront_);
    ActGrupoRemove->setEnabled(writable && inFront_ && lstGroups->count() > 0 && sel);
    txtGroupNome->setEnabled(sel);
    txtGroupNome->setReadOnly(!writable);
    colorLabel->setEnabled(sel);
    colorBox->setEnabled(sel && writable);
    lstGroupsCont->setEnabled(sel && writable);
    ActGrupoOk->setEnabled(sel && writable && dirty_);
    ActGrupoCancel->setEnabled(sel && writable && dirty_);
    btGroupOk->setEnabled(ActGrupoOk->isEnabled());
    btGroupCancel->setEnabled(ActGrupoCancel->isEnabled());
}

void GroupsPage::addGroup()
{
    std::string name;
    doc_.change(N_("Add Group"), [&](Navio& ship) {
        // Takes the first free number: with New Group 1 and New Group 2 taken, the loop stops at
        // New Group 3.
        for (int n = 1; name.empty() || ship.findGroup(name); ++n)
            name = ::tr("New Group ") + std::to_string(n);
        ContainerGroup g;
        g.nome = name;
        ship.addGroup(&g);
    });
    // The new group is the one to fill in, as a new container is.
    if (!name.empty() && doc_.ship().findGroup(name)) {
        selectGroup(QString::fromStdString(name));
        if (lstGroups->currentItem())
            lstGroups->scrollToItem(lstGroups->currentItem());
    }
}

void GroupsPage::removeGroup()
{
    if (!doc_.ship().findGroup(selected_) || doc_.isReadOnly())
        return;
    const int row = lstGroups->currentRow();
    const std::string name = selected_;
    // selected_ and dirty_ are cleared before the change, so anything run during it finds no
    // selection and no pending edits.
    selected_.clear();
    dirty_ = false;
    doc_.change(N_("Remove Group"), [&](Navio& ship) {
        // The members' group names are cleared first, so no container keeps the name of the
        // removed group.
        if (ContainerGroup* g = ship.findGroup(name))
            for (const auto& m : g->membros)
                if (m)
                    m->setGroup("");
        ship.removeGroup(name);
    });
    if (lstGroups->count() > 0) {
        // Selects the same row or, if the removed row was the last, the new last one. For example,
        // removing row 2 of 3 leaves 2 rows, and min(2, 1) selects row 1.
        lstGroups->setCurrentRow(std::min(row, lstGroups->count() - 1));
        lstGroups->scrollToItem(lstGroups->currentItem());
    }
    updateEnabled();
}

void GroupsPage::confirm()
{
    // Nothing is applied unless the group still exists and beginChange succeeds.
    if (!doc_.ship().findGroup(selected_) || !doc_.beginChange())
        return;
    Navio& ship = *doc_.editableShip();
    const std::string gName = ship.findGroup(selected_)->nome;
    const std::string newName = txtGroupNome->text().toStdString();
    const int colorIndex = colorBox->currentIndex();
    const char* const stepName = N_("Change Group");
    // 1. Containers of other groups checked here move after a question.
    for (int i = 0; i < lstGroupsCont->count(); ++i) {
        QListWidgetItem* item = lstGroupsCont->item(i);
        auto c = ship.findContainerShared(item->text().toStdString());
        if (!c)
            continue;
        const bool checked = item->checkState() == Qt::Checked;
        // A checked container that belongs to another group moves only after the user confirms. It
        // is then erased from its old group's members, given this group's name and appended to
        // this group's members.
        if (c->emGrupo && !sameText(c->group, gName) && checked) {
            const QString text =
                qtr("Container \"%1\" is already in group \"%2\".")
                    .arg(QString::fromStdString(c->nome), QString::fromStdString(c->group)) +
                QLatin1Char('\n') + qtr("Would you like to change the group of this container?");
            QMessageBox box(QMessageBox::Warning, QString::fromStdString(appTitle()), text,
                            QMessageBox::Ok | QMessageBox::Cancel, window());
            if (box.exec() != QMessageBox::Ok) {
                // What was moved so far stays moved.
                doc_.endChange(stepName);
                return;
            }
            if (ContainerGroup* h = ship.findGroup(c->group))
                std::erase_if(h->membros, [&](const std::shared_ptr<Container>& m) { return m == c; });
            c->setGroup(gName);
            if (ContainerGroup* g = ship.findGroup(gName))
                g->membros.push_back(c);
        } else if (!checked && sameText(c->group, gName)) {
            c->setGroup("");
        }
    }
    // 2. The name.
    ContainerGroup* g = ship.findGroup(gName);
    if (newName != g->nome) {
        const ContainerGroup* other = ship.findGroup(newName);
        // A name held by another group, or an empty name, is refused. The step then ends with the
        // moves from step 1 kept and dirty_ still set.
        if ((other && other != g) || newName.empty()) {
            doc_.endChange(stepName);
            reportMessage(newName.empty() ? "The group must have a name!" : "There is a group with this name already.",
                          MsgIcon::Error);
            return;
        }
        g->nome = newName;
        // selected_ follows the new name, so the group is still found.
        selected_ = newName;
    }
    // 3. The colour (a box left empty keeps the group's own).
    if (colorIndex >= 0)
        g->cor = colorBox->itemData(colorIndex).toUInt();
    // 4. The members, in list order.
    g->membros.clear();
    for (int i = 0; i < lstGroupsCont->count(); ++i) {
        QListWidgetItem* item = lstGroupsCont->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        if (auto c = ship.findContainerShared(item->text().toStdString())) {
            c->setGroup(g->nome);
            g->membros.push_back(c);
        }
    }
    dirty_ = false;
    doc_.endChange(stepName);
    if (lstGroups->currentItem())
        lstGroups->scrollToItem(lstGroups->currentItem());
}

void GroupsPage::cancel()
{
    dirty_ = false;
    fillLists();
    showGroup();
}

}  // namespace spoolmar::hullform
