// The Containers page's widgets: the list with its tool buttons, the form of the selected
// container and, for reels, the allowed reel types; and their texts in the current language.
#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/containers/Container.h"
#include "core/ship/Navio.h"
#include "desktop/Icons.h"
#include "desktop/StandardKeys.h"
#include "desktop/ToolbarIcons.h"
#include "qtadapter/NumberField.h"
#include "qtadapter/QtTranslation.h"
#include "ship_editor/document/ShipDocument.h"
#include "ship_editor/views/ContainersPage.h"

namespace spoolmar::hullform {

namespace {

// Indexes into labels_, in the same order as the captions in retranslate's texts array. The
// sixteen entries, LName to LCap, match that array's sixteen strings and its loop bound of 16, so
// a new label needs a place in all three.
enum Label {
    LName, LX, LY, LFatPeso, LFatVol, LRedInt, LRedExt, LRedLeft, LRedRight, LAltSup, LDesc, LAltura, LDiamInt,
    LDiamExt, LPeso, LCap
};

// The command's keys, active while the focus is in the widget.
void keysIn(QWidget* widget, QAction* action, const QList<QKeySequence>& keys)
{
    action->setShortcuts(keys);
    // WidgetWithChildrenShortcut limits the keys to this widget and its children. That lets the
    // same Ins and Del keys drive different actions in the containers' list and the reel types'
    // list. Adding the action to the widget is what makes the shortcut live there, and it also
    // puts the action in that widget's ActionsContextMenu.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    widget->addAction(action);
}

}  // namespace

// Every form field goes through here. The object name lets the field be found by name. Only
// textEdited is connected, and Qt emits it for the user's typing but not for setText, so filling
// the form from code never marks it changed through fieldEdited.
QLineEdit* ContainersPage::edit(const char* name)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    connect(e, &QLineEdit::textEdited, this, &ContainersPage::fieldEdited);
    // Enter in a field confirms the form, as Ok does.
    connect(e, &QLineEdit::returnPressed, this, [this] {
        // While Ok is disabled, Enter in a field does nothing.
        if (ActContOk->isEnabled())
            ActContOk->trigger();
    });
    return e;
}

// Creates the actions first, because the toolbars, key bindings and buttons below refer to them.
// Every caption is left empty here, so retranslate must run afterwards to give the page its texts.
void ContainersPage::build()
{
    // Makes an action owned by the page, with no text and an object name for lookup, and connects
    // its triggered signal to the given lambda; retranslate sets its caption and tooltip.
    auto action = [this](QAction*& a, const char* name, const QIcon& icon, auto slot) {
        a = new QAction(icon, QString(), this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    // The three add actions differ only in the kind passed to addContainer; their 24 px icons
    // match the toolbar's icon size set below.
    action(ActContAddCarr, "ActContAddCarr", QIcon(spoolmar::icons::kindIcon(kReel, 24)), [this] { addContainer(kReel); });
    action(ActContAddCesto, "ActContAddCesto", QIcon(spoolmar::icons::kindIcon(kBasket, 24)), [this] { addContainer(kBasket); });
    action(ActContAddCarrossel, "ActContAddCarrossel", QIcon(spoolmar::icons::kindIcon(kCarousel, 24)),
           [this] { addContainer(kCarousel); });
    action(ActContRemove, "ActContRemove", ToolbarIcons::removeRow(), [this] { removeContainer(); });
    // Ok and Cancel get no icon and are put on no toolbar here; the form's push buttons reach
    // them.
    action(ActContOk, "ActContOk", QIcon(), [this] { confirm(); });
    action(ActContCancelar, "ActContCancelar", QIcon(), [this] { cancel(); });
    action(ActCarrAdd, "ActCarrAdd", ToolbarIcons::addRow(), [this] { addReelType(); });
    action(ActCarrRemove, "ActCarrRemove", ToolbarIcons::removeRow(), [this] { removeReelType(); });
    action(ActCarrEditar, "ActCarrEditar", ToolbarIcons::editRow(), [this] { editReelType(); });

    // Left: the containers.
    auto* tools = new QToolBar(this);
    tools->setIconSize(QSize(24, 24));
    tools->addActions({ActContAddCarr, ActContAddCesto, ActContAddCarrossel, ActContRemove});
    lblContainers_ = new QLabel(this);
    lstContainers = new QListWidget(this);
    lstContainers->setObjectName(QStringLiteral("lstContainers"));
    lstContainers->setMinimumWidth(200);
    // The list's current row decides which container the form shows, through containerChosen.
    connect(lstContainers, &QListWidget::currentItemChanged, this, &ContainersPage::containerChosen);
    // The list's keys: Ins adds a reel, Del removes the container. They act where the
    // focus is, so that Del in a field still deletes a character.
    keysIn(lstContainers, ActContAddCarr, {QKeySequence(Qt::Key_Insert)});
    keysIn(lstContainers, ActContRemove, standardKeys(QKeySequence::Delete));
    // The Menu key (and a right click) offers the list's commands.
    lstContainers->insertActions(ActContRemove, {ActContAddCesto, ActContAddCarrossel});
    lstContainers->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The buddy lets the label's mnemonic, once retranslate gives it text, move the focus to the
    // list.
    lblContainers_->setBuddy(lstContainers);
    auto* left = new QVBoxLayout;
    left->addWidget(tools);
    left->addWidget(lblContainers_);
    left->addWidget(lstContainers, 1);

    // Right: the form.
    auto rowOf = [this](QFormLayout* form, int label, QLineEdit* e) {
        labels_[label] = new QLabel(this);
        labels_[label]->setBuddy(e);
        form->addRow(labels_[label], e);
    };
    auto* nameForm = new QFormLayout;
    txtContName = edit("txtContName");
    rowOf(nameForm, LName, txtContName);
    // A second handle to the name's label, besides labels_[LName].
    lblName_ = labels_[LName];

    grpPosition_ = new QGroupBox(this);
    auto* posForm = new QFormLayout(grpPosition_);
    txtContX = edit("txtContX");
    txtContY = edit("txtContY");
    rowOf(posForm, LX, txtContX);
    rowOf(posForm, LY, txtContY);

    grpSafety_ = new QGroupBox(this);
    auto* safetyLayout = new QVBoxLayout(grpSafety_);
    // One form for the factors and every reduction, so their fields share one column;
    // the reel's left and right reductions are rows hidden for other kinds.
    auto* safetyForm = new QFormLayout;
    // The form is kept so that code outside build can reach its rows.
    safetyForm_ = safetyForm;
    txtContFatPeso = edit("txtContFatPeso");
    txtContFatVol = edit("txtContFatVol");
    txtContRedDiamInt = edit("txtContRedDiamInt");
    txtContRedDiamExt = edit("txtContRedDiamExt");
    rowOf(safetyForm, LFatPeso, txtContFatPeso);
    rowOf(safetyForm, LFatVol, txtContFatVol);
    rowOf(safetyForm, LRedInt, txtContRedDiamInt);
    rowOf(safetyForm, LRedExt, txtContRedDiamExt);
    txtContRedLeft = edit("txtContRedLeft");
    txtContRedRight = edit("txtContRedRight");
    rowOf(safetyForm, LRedLeft, txtContRedLeft);
    rowOf(safetyForm, LRedRight, txtContRedRight);
    safetyLayout->addLayout(safetyForm);

    grpData = new QGroupBox(this);
    grpData->setObjectName(QStringLiteral("grpData"));
    // The stack gets two pages: index 0 for reel data and index 1 for the basket fields. The stack
    // itself does not decide which page is shown.
    dataStack_ = new QStackedWidget(grpData);
    auto* dataLayout = new QVBoxLayout(grpData);
    dataLayout->addWidget(dataStack_);

    // Made without a parent; addWidget on the stack reparents it, so the stack owns it.
    reelData_ = new QWidget;
    auto* reelLayout = new QVBoxLayout(reelData_);
    reelLayout->setContentsMargins(0, 0, 0, 0);
    auto* reelForm = new QFormLayout;
    txtContAlturaSup = edit("txtContAlturaSup");
    rowOf(reelForm, LAltSup, txtContAlturaSup);
    reelLayout->addLayout(reelForm);
    grpAllowed_ = new QGroupBox(reelData_);
    auto* allowedLayout = new QVBoxLayout(grpAllowed_);
    auto* typeTools = new QToolBar(grpAllowed_);
    typeTools->setIconSize(QSize(20, 20));
    typeTools->addActions({ActCarrAdd, ActCarrRemove, ActCarrEditar});
    lstCarreteis = new QListWidget(grpAllowed_);
    lstCarreteis->setObjectName(QStringLiteral("lstCarreteis"));
    // itemChanged fires for check toggles and also while code fills the list. The loading_ test
    // drops the latter, so only the user's checks mark the form changed.
    connect(lstCarreteis, &QListWidget::itemChanged, this, [this] {
        if (!loading_)
            fieldEdited();
    });
    connect(lstCarreteis, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (loading_)
            return;
        // The item's UserRole holds the type id, and -1 means no current item. While loading_,
        // neither selectedType_ nor the enabled states are touched.
        selectedType_ = item ? item->data(Qt::UserRole).toInt() : -1;
        updateEnabled();
    });
    connect(lstCarreteis, &QListWidget::itemDoubleClicked, this, [this] { editReelType(); });
    // Space checks a type; F2 or Enter edits it.
    keysIn(lstCarreteis, ActCarrAdd, {QKeySequence(Qt::Key_Insert)});
    keysIn(lstCarreteis, ActCarrRemove, standardKeys(QKeySequence::Delete));
    // Return and Enter are both bound, since the main key and the keypad key are distinct keys.
    keysIn(lstCarreteis, ActCarrEditar,
           {QKeySequence(Qt::Key_F2), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // The context menu offers the three type actions that keysIn added to this list.
    lstCarreteis->setContextMenuPolicy(Qt::ActionsContextMenu);
    allowedLayout->addWidget(typeTools);
    allowedLayout->addWidget(lstCarreteis);
    reelLayout->addWidget(grpAllowed_, 1);
    dataStack_->addWidget(reelData_);

    basketData_ = new QWidget;
    auto* basketForm = new QFormLayout(basketData_);
    basketForm->setContentsMargins(0, 0, 0, 0);
    txtContDesc = edit("txtContDesc");
    txtContAltura = edit("txtContAltura");
    txtContDiamInt = edit("txtContDiamInt");
    txtContDiamExt = edit("txtContDiamExt");
    txtContPeso = edit("txtContPeso");
    txtContCapacidade = edit("txtContCapacidade");
    rowOf(basketForm, LDesc, txtContDesc);
    rowOf(basketForm, LAltura, txtContAltura);
    rowOf(basketForm, LDiamInt, txtContDiamInt);
    rowOf(basketForm, LDiamExt, txtContDiamExt);
    rowOf(basketForm, LPeso, txtContPeso);
    rowOf(basketForm, LCap, txtContCapacidade);
    dataStack_->addWidget(basketData_);

    btSalvar = new QPushButton(this);
    btSalvar->setObjectName(QStringLiteral("btSalvar"));
    btCancelar = new QPushButton(this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    // The buttons trigger the actions instead of calling confirm or cancel, so a click and a key
    // press take the same path.
    connect(btSalvar, &QPushButton::clicked, ActContOk, &QAction::trigger);
    connect(btCancelar, &QPushButton::clicked, ActContCancelar, &QAction::trigger);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btSalvar);
    buttons->addWidget(btCancelar);

    auto* middle = new QVBoxLayout;
    middle->addLayout(nameForm);
    middle->addWidget(grpPosition_);
    middle->addWidget(grpSafety_);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(grpData, 1);
    right->addLayout(buttons);

    auto* top = new QHBoxLayout(this);
    // Stretch factors 2:3:3 share spare width; with 800 px to spare, the list column gets 200 and
    // each of the others 300.
    top->addLayout(left, 2);
    top->addLayout(middle, 3);
    top->addLayout(right, 3);
}

// Resets every visible text through qtr for the current language. It dereferences the labels,
// group boxes, buttons and actions that build creates, so it must run after build.
void ContainersPage::retranslate()
{
    // Numbers shown or typed in the language before are written again in this one.
    const char shownDecimal = property("shownDecimal").toChar().toLatin1();
    // On the first call the property is unset, so toChar yields a null char and no field is
    // restyled. Later calls find the decimal mark of the previous language there. For example,
    // after a switch from ',' to '.', each number field's text is restyled from the style {',',
    // '.'} in which it was written.
    if (shownDecimal != 0)
        for (QLineEdit* e : {txtContX, txtContY, txtContFatPeso, txtContFatVol, txtContRedDiamInt, txtContRedDiamExt,
                             txtContRedLeft, txtContRedRight, txtContAlturaSup, txtContAltura, txtContDiamInt,
                             txtContDiamExt, txtContPeso, txtContCapacidade})
            if (e)
                spoolmar::restyleNumberField(e, spoolmar::NumberStyle{shownDecimal, shownDecimal == ',' ? '.' : ','});
    // Stores the current decimal mark for the next call to compare against.
    setProperty("shownDecimal", QChar::fromLatin1(spoolmar::NumberStyle::current().decimal));
    lblContainers_->setText(qtr("Containers"));
    const char* texts[] = {"Name", "X (m)", "Y (m)", "Weight Factor", "Volume Factor", "Int Diam Incr (mm)",
                           "Ext Diam Red (mm)", "Left Reduction (mm)", "Right Reduction (mm)", "Support Height (mm)",
                           "Description", "Height (mm)", "Internal Diameter (mm)", "External Diameter (mm)",
                           "Weight (kg)", "Capacity (kg)"};
    // The same order as the Label enum, so texts[i] captions labels_[i].
    for (int i = 0; i < 16; ++i)
        labels_[i]->setText(qtr(texts[i]));
    grpPosition_->setTitle(qtr("  Position  "));
    grpSafety_->setTitle(qtr("  Safety  "));
    grpAllowed_->setTitle(qtr("  Allowed Reels  "));
    btSalvar->setText(qtr("OK"));
    btCancelar->setText(qtr("Cancel"));
    // Sets an action's caption, with its & mnemonic, and its tooltip.
    auto hint = [](QAction* a, const char* text, const char* tip) {
        a->setText(qtr(text));
        a->setToolTip(qtr(tip));
    };
    // The captions the Edit menu shows; the tool buttons show the hints.
    hint(ActContAddCarr, "&Add Reel", "Add a new Reel container to the ship");
    hint(ActContAddCesto, "Add &Basket", "Add a new Basket container to the ship");
    hint(ActContAddCarrossel, "Add &Carousel", "Add a new Carrousel container to the ship");
    hint(ActContRemove, "Re&move Container", "Remove the selected container");
    hint(ActContOk, "Ok", "Saves the changes made in the selected container");
    hint(ActContCancelar, "Cancel", "Cancel changes made in the selected container");
    hint(ActCarrAdd, "Add Reel &Type", "Add a new type of Reel in this ship");
    hint(ActCarrRemove, "Remo&ve Reel Type", "Remove Reel Type");
    hint(ActCarrEditar, "&Edit Reel Type...", "Edit Reel Type");
    // The buttons copy the actions' tooltips, which were just set above.
    btSalvar->setToolTip(ActContOk->toolTip());
    btCancelar->setToolTip(ActContCancelar->toolTip());
    // With no selected container the data box has no title; any kind other than reel or basket is
    // titled Carousel.
    const Container* c = doc_.ship().findContainer(selected_);
    grpData->setTitle(!c ? QString()
                         : qtr(c->tipo == kReel ? "  Reel  " : c->tipo == kBasket ? "  Basket  " : "  Carousel  "));
}

}  // namespace spoolmar::hullform
