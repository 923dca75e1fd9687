/*
 * Edits the ship's containers (reels, baskets and carousels) and its reel types through a list, a
 * form and a second list of checkable reel types. The selection is kept by name in selected_ and
 * by id in selectedType_, and the lists are rebuilt from the model whenever they are filled.
 * showContainer copies the model into the fields while loading_ is set, so that only user typing
 * reaches fieldEdited and sets dirty_. confirm checks every field, then writes them all in one
 * doc_.change call. updateEnabled works out from the document, the selection, dirty_ and inFront_
 * which actions, fields and buttons can be used, and is called after each of these changes.
 */
#include "ship_editor/views/ContainersPage.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include "core/validity/SafetyFactorRule.h"
#include "core/validity/Validity.h"
#include "desktop/BreachText.h"
#include "core/containers/Carretel.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "core/support/NumberFormat.h"
#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "core/support/Text.h"
#include "qtadapter/NumberField.h"
#include "qtadapter/QtTranslation.h"
#include "qtadapter/ReportText.h"
#include "ship_editor/document/ShipDocument.h"
#include "ship_editor/forms/TfrmCarrTipo.h"

namespace spoolmar::hullform {

namespace {

// Positions are shown with two fixed decimals; every other value is shown in the editable form the
// user retypes.
QString real(double v) { return spoolmar::shownEditable(v); }
QString twoDecimals(double v) { return spoolmar::shownFixed(v, 2); }
// Kinds only matter for how "1.500" is judged; every field here holds a real.
std::optional<double> number(const QLineEdit* e, spoolmar::NumberKind kind = spoolmar::NumberKind::Length)
{
    // Returns no value when the text does not read as a number of that kind. confirm calls it only
    // after readNumberField has accepted the same fields, which is why it dereferences the
    // results.
    return spoolmar::peekNumberField(e, kind);
}

// "New Reel 1", "New Reel 2", ...: the lowest number the ship does not have yet.
std::string freeName(const Navio& ship, const std::string& prefix, bool reelType)
{
    // Counts up from 1 with no upper bound. With "New Reel 1" and "New Reel 3" taken, n=2 returns
    // "New Reel 2". reelType chooses whether reel-type names or container names are searched.
    for (int n = 1;; ++n) {
        std::string name = prefix + std::to_string(n);
        if (reelType ? !ship.findCarretelTipoByName(name) : !ship.findContainer(name))
            return name;
    }
}

void sortedItems(QListWidget* list, QStringList names)
{
    // The sort is locale-aware, so row order does not follow the ship's own order, and rows are
    // matched to model objects by text or stored id, never by index.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    list->addItems(names);
}

}  // namespace

ContainersPage::ContainersPage(ShipDocument& doc, TfrmCarrTipo& reelTypeDialog, QWidget* parent)
    : QWidget(parent), doc_(doc), reelTypeDialog_(reelTypeDialog)
{
    setObjectName(QStringLiteral("tabContainers"));
    // build must come first: retranslate and resetPage use the widgets it creates.
    build();
    retranslate();
    resetPage();
}

void ContainersPage::resetPage()
{
    // Drops the selection and any unconfirmed edits without asking.
    selected_.clear();
    selectedType_ = -1;
    dirty_ = false;
    fillLists();
    clearFields();
    updateEnabled();
}

void ContainersPage::setInFront(bool inFront)
{
    // inFront_ only gates the add, remove and edit actions in updateEnabled; the fields do not
    // depend on it.
    inFront_ = inFront;
    updateEnabled();
}

void ContainersPage::fillLists()
{
    // While loading_ is set, containerChosen and fieldEdited ignore the signals that clear() and
    // setCurrentRow raise.
    loading_ = true;
    const Navio& ship = doc_.ship();
    // Check marks not yet confirmed survive a change made elsewhere.
    QStringList checked;
    // Check marks are read before the list is cleared. They are put back below only while dirty_
    // is set, so they survive only while the form holds edits.
    for (int i = 0; i < lstCarreteis->count(); ++i)
        if (lstCarreteis->item(i)->checkState() == Qt::Checked)
            checked << lstCarreteis->item(i)->text();

    lstContainers->clear();
    QStringList names;
    for (const auto& c : ship.containers)
        names << QString::fromStdString(c->nome);
    sortedItems(lstContainers, names);
    // The current row is found again by name, compared with sameText as in containerChosen.
    for (int i = 0; i < lstContainers->count(); ++i)
        if (sameText(lstContainers->item(i)->text().toStdString(), selected_))
            lstContainers->setCurrentRow(i);

    lstCarreteis->clear();
    QStringList types;
    for (const auto& t : ship.carretelTipos)
        types << QString::fromStdString(t->nome);
    sortedItems(lstCarreteis, types);
    for (int i = 0; i < lstCarreteis->count(); ++i) {
        QListWidgetItem* item = lstCarreteis->item(i);
        auto t = ship.findCarretelTipoByName(item->text().toStdString());
        // selectedType_ is an id, so each row carries its type's id, or -1 when no type has that
        // name.
        item->setData(Qt::UserRole, t ? t->id : -1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(dirty_ && checked.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
        if (t && t->id == selectedType_)
            lstCarreteis->setCurrentRow(i);
    }
    loading_ = false;
}

void ContainersPage::refresh()
{
    const Navio& ship = doc_.ship();
    // A container deleted or renamed elsewhere loses the selection and its unconfirmed edits; a
    // vanished reel type only clears selectedType_.
    if (!ship.findContainer(selected_)) {
        selected_.clear();
        dirty_ = false;
    }
    if (!ship.findCarretelTipo(selectedType_))
        selectedType_ = -1;
    fillLists();
    // With edits pending, the form keeps the user's text instead of reloading the model's values.
    if (!dirty_)
        showContainer();
    updateEnabled();
}

bool ContainersPage::hasPendingChanges() const
{
    // Edits count as pending only while the container still exists and the document can be
    // written.
    return dirty_ && !doc_.isReadOnly() && doc_.ship().findContainer(selected_);
}

bool ContainersPage::applyPending()
{
    // Every refusal in confirm returns before dirty_ is cleared, so false means a value was
    // refused and the form still holds the edits.
    confirm();
    return !dirty_;
}

void ContainersPage::containerChosen(QListWidgetItem* item)
{
    if (loading_)
        return;
    // A null item, for example from a cleared list, gives an empty target, meaning nothing is
    // selected.
    const std::string target = item ? item->text().toStdString() : std::string();
    // Settling is asked only when leaving a container that has pending edits. A false result
    // abandons the choice, and selected_ and the form stay as they were.
    if (hasPendingChanges() && !sameText(target, selected_) &&
        !settleBeforeChoosing(this, *this, lstContainers, selectedContainer(), QString::fromStdString(target), loading_))
        return;
    selected_ = target;
    dirty_ = false;
    showContainer();
}

void ContainersPage::pageShown()
{
    // Edits still waiting (the page was brought back to show a refused value) stay.
    if (hasPendingChanges())
        return;
    // Nothing is pending here, so any stale dirty_ is dropped and the page is reloaded from the
    // model.
    dirty_ = false;
    fillLists();
    showContainer();
}

void ContainersPage::selectContainer(const QString& name)
{
    // MatchFixedString matches the whole text, ignoring case. No match leaves the current row as
    // it is.
    const auto items = lstContainers->findItems(name, Qt::MatchFixedString);
    if (!items.isEmpty())
        lstContainers->setCurrentItem(items.first());
}

void ContainersPage::selectReelType(const QString& name)
{
    const auto items = lstCarreteis->findItems(name, Qt::MatchFixedString);
    if (!items.isEmpty())
        lstCarreteis->setCurrentItem(items.first());
}

void ContainersPage::clearFields()
{
    loading_ = true;
    // All line edits are cleared, whichever kind of container they belong to; loading_ keeps these
    // changes from marking the form dirty.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    for (int i = 0; i < lstCarreteis->count(); ++i)
        lstCarreteis->item(i)->setCheckState(Qt::Unchecked);
    grpData->setTitle(QString());
    // With nothing selected, the stack rests on the basket page.
    dataStack_->setCurrentWidget(basketData_);
    setReelReductionsShown(false);
    loading_ = false;
}

void ContainersPage::showContainer()
{
    // A name that no longer resolves blanks the form instead of showing stale values.
    const Container* c = doc_.ship().findContainer(selected_);
    if (!c) {
        clearFields();
        updateEnabled();
        return;
    }
    loading_ = true;
    txtContName->setText(QString::fromStdString(c->nome));
    txtContX->setText(twoDecimals(c->x));
    txtContY->setText(twoDecimals(c->y));
    txtContFatPeso->setText(real(c->fSegPeso));
    txtContFatVol->setText(real(c->fSegVol));
    txtContRedDiamInt->setText(real(c->diamIntRed));
    txtContRedDiamExt->setText(real(c->diamExtRed));
    // The cast picks the reel page. Every other Container goes to the basket page, titled Basket
    // only when tipo is kBasket and Carousel otherwise.
    if (const auto* reel = dynamic_cast<const Carretel*>(c)) {
        grpData->setTitle(qtr("  Reel  "));
        dataStack_->setCurrentWidget(reelData_);
        setReelReductionsShown(true);
        txtContAlturaSup->setText(real(reel->altSup));
        txtContRedLeft->setText(real(reel->leftRed));
        txtContRedRight->setText(real(reel->rightRed));
        for (int i = 0; i < lstCarreteis->count(); ++i) {
            QListWidgetItem* item = lstCarreteis->item(i);
            bool allowed = false;
            // A row is checked if any non-null type in perm has exactly its text (a case-sensitive
            // comparison). This replaces any marks the user left unconfirmed.
            for (const auto& t : reel->perm)
                allowed = allowed || (t && QString::fromStdString(t->nome) == item->text());
            item->setCheckState(allowed ? Qt::Checked : Qt::Unchecked);
        }
    } else {
        grpData->setTitle(qtr(c->tipo == kBasket ? "  Basket  " : "  Carousel  "));
        dataStack_->setCurrentWidget(basketData_);
        setReelReductionsShown(false);
        txtContDesc->setText(QString::fromStdString(c->descr));
        txtContAltura->setText(real(c->largura));
        txtContDiamInt->setText(real(c->diamInt));
        txtContDiamExt->setText(real(c->diamExt));
        txtContPeso->setText(real(c->pCont));
        txtContCapacidade->setText(real(c->cap));
    }
    loading_ = false;
    // The form now matches the model, so nothing is pending.
    dirty_ = false;
    updateEnabled();
}

void ContainersPage::fieldEdited()
{
    // Changes made by code while loading_, edits with nothing selected, and edits on a read-only
    // document never make the form dirty.
    if (loading_ || selected_.empty() || doc_.isReadOnly())
        return;
    dirty_ = true;
    updateEnabled();
}

void ContainersPage::setReelReductionsShown(bool shown)
{
    // The left and right reduction rows sit in the safety form outside the stack, so they are
    // hidden here and not by the stack.
    safetyForm_->setRowVisible(txtContRedLeft, shown);
    safetyForm_->setRowVisible(txtContRedRight, shown);
    // (with the reel's or the basket's fields in the stack below)
    if (reelShown_ != int(shown)) {
        reelShown_ = shown;
        emit fieldsShownChanged();
    }
}

void ContainersPage::updateEnabled()
{
    const bool open = doc_.hasShip();
    const bool writable = open && !doc_.isReadOnly();
    // sel needs the container to still exist in the ship, not just a non-empty name.
    const bool sel = open && doc_.ship().findContainer(selected_);
    const bool confirmable = sel && writable && dirty_;
    // A control about to be disabled with the focus in it (Ok after a confirmed form)
    // hands the focus to the container list; Qt would give it to the next field of the
    // window, the ship's name, with its text selected for the next keystroke to replace.
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) {
        // The focus counts as lost when Ok or Cancel has it and there is nothing to confirm, when
        // a field has it and nothing is selected, or when the reel-type list has it and cannot be
        // used.
        const bool losing = ((f == btSalvar || f == btCancelar) && !confirmable) ||
                            (qobject_cast<QLineEdit*>(f) && !sel) || (f == lstCarreteis && !(sel && writable));
        if (losing)
            lstContainers->setFocus(Qt::OtherFocusReason);
    }
    for (QAction* a : {ActContAddCarr, ActContAddCesto, ActContAddCarrossel})
        a->setEnabled(writable && inFront_);
    // Removing needs a selected container on a writable document while the page is in front.
    ActContRemove->setEnabled(writable && inFront_ && doc_.ship().numContainers() > 0 && sel);
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        e->setEnabled(sel);
        e->setReadOnly(!writable);
    }
    lstCarreteis->setEnabled(sel && writable);
    ActCarrAdd->setEnabled(sel && writable && inFront_);
    // Removing a reel type needs one selected by id; selectedType_ is -1 when none is.
    ActCarrRemove->setEnabled(sel && writable && inFront_ && lstCarreteis->count() > 0 && selectedType_ >= 0);
    // Editing a type does not need a writable document: the dialog may open read-only, and
    // editReelType stops before changing anything.
    ActCarrEditar->setEnabled(sel && inFront_ && selectedType_ >= 0);
    ActContOk->setEnabled(confirmable);
    ActContCancelar->setEnabled(confirmable);
    // The buttons mirror the Ok and Cancel actions, so both follow confirmable.
    btSalvar->setEnabled(ActContOk->isEnabled());
    btCancelar->setEnabled(ActContCancelar->isEnabled());
    // Emitted on every update, including ones where nothing changed.
    emit formChanged();
}

void ContainersPage::addContainer(int tipo)
{
    // Any tipo other than kReel or kBasket is treated as a carousel, in the prefix, the label and
    // the object made.
    const char* prefix = tipo == kReel ? "New Reel " : tipo == kBasket ? "New Basket " : "New Carousel ";
    const char* what = tipo == kReel ? "Add Reel" : tipo == kBasket ? "Add Basket" : "Add Carousel";
    std::string name;
    doc_.change(what, [&](Navio& ship) {
        std::shared_ptr<Container> c;
        if (tipo == kReel)
            c = std::make_shared<Carretel>();
        else if (tipo == kBasket)
            c = std::make_shared<Cesta>();
        else
            c = std::make_shared<Carrossel>();
        // The translated prefix is numbered against the container names.
        c->nome = freeName(ship, ::tr(prefix), false);
        // A new container is a usable one from the start: the sizes, weights and
        // capacity of a common container of its kind (a reel until a type is mounted),
        // to be changed on the form.
        if (tipo == kReel) {
            c->diamExt = 9000;
            c->diamInt = 3600;
            c->largura = 4500;
            c->pCont = 70000;
            c->cap = 300000;
        } else if (tipo == kBasket) {
            c->diamExt = 14000;
            c->diamInt = 6000;
            c->largura = 4000;
            c->pCont = 60000;
            c->cap = 800000;
        } else {
            c->diamExt = 24000;
            c->diamInt = 8000;
            c->largura = 6000;
            c->pCont = 350000;
            c->cap = 2500000;
        }
        // name is set only inside the lambda; the check below guards the case where it stays
        // empty.
        name = c->nome;
        ship.addContainer(c);
    });
    // The new container is the one to fill in.
    if (!name.empty()) {
        // Selecting through the list makes the new container the one shown on the form.
        selectContainer(QString::fromStdString(name));
        lstContainers->scrollToItem(lstContainers->currentItem());
    }
}

void ContainersPage::removeContainer()
{
    if (!doc_.ship().findContainer(selected_) || doc_.isReadOnly())
        return;
    // The row is kept so that the next container takes the removed one's place. Removing row 3 of
    // rows 0 to 3 leaves 3 rows, and min(3, 2) selects row 2.
    const int row = lstContainers->currentRow();
    const std::string name = selected_;
    // The selection and any pending edits are dropped before the change, so nothing refers to the
    // removed container.
    selected_.clear();
    dirty_ = false;
    doc_.change(N_("Remove Container"), [&](Navio& ship) { ship.removeContainer(ship.findContainer(name)); });
    if (lstContainers->count() > 0) {
        lstContainers->setCurrentRow(std::min(row, lstContainers->count() - 1));
        lstContainers->scrollToItem(lstContainers->currentItem());
    }
    updateEnabled();
}

QString ContainersPage::captionOf(const QLineEdit* e) const
{
    // A field's caption is the text of the label whose buddy it is; without one, the object name
    // is used.
    for (const QLabel* l : labels_)
        if (l && l->buddy() == e)
            return l->text();
    return e->objectName();
}

void ContainersPage::refuseField(const char* msgid, QLineEdit* e)
{
    // The message names the field by its caption, and the whole text is selected so the next
    // keystroke replaces it.
    reportFieldMessage(msgid, captionOf(e), MsgIcon::Error);
    e->setFocus();
    e->selectAll();
}

void ContainersPage::confirm()
{
    const Container* c = doc_.ship().findContainer(selected_);
    if (!c || doc_.isReadOnly())
        return;
    const bool reel = c->tipo == kReel;
    // The fields in the form's order, each with the least it accepts; the first refused
    // one is named and gets the focus.
    using spoolmar::NumberKind;
    struct Need {
        QLineEdit* edit;
        double least;
        bool above;  // strictly above `least`
        NumberKind kind;
    };
    // A least of minus infinity never refuses a number, so those fields are only checked for
    // reading.
    constexpr double any = -std::numeric_limits<double>::infinity();
    std::vector<Need> needs = {{txtContX, any, false, NumberKind::Length},
                               {txtContY, any, false, NumberKind::Length},
                               {txtContFatPeso, any, false, NumberKind::Factor},
                               {txtContFatVol, any, false, NumberKind::Factor},
                               {txtContRedDiamInt, any, false, NumberKind::Diameter},
                               {txtContRedDiamExt, any, false, NumberKind::Diameter}};
    // Only the fields the current kind shows are checked: the reel's extras or the basket's sizes
    // and weights.
    if (reel)
        needs.insert(needs.end(), {{txtContRedLeft, any, false, NumberKind::Diameter},
                                   {txtContRedRight, any, false, NumberKind::Diameter},
                                   {txtContAlturaSup, any, false, NumberKind::Diameter}});
    else
        needs.insert(needs.end(), {{txtContAltura, 0, true, NumberKind::Diameter},
                                   {txtContDiamInt, 0, false, NumberKind::Diameter},
                                   {txtContDiamExt, 0, true, NumberKind::Diameter},
                                   {txtContPeso, 0, false, NumberKind::Weight},
                                   {txtContCapacidade, 0, false, NumberKind::Weight}});
    for (const Need& n : needs) {
        // A text that does not read says how it was understood; one out of range is refused below.
        const auto v = spoolmar::readNumberField(n.edit, n.kind, captionOf(n.edit));
        if (!v)
            return;
        // For txtContAltura (least 0, above), 0 is refused and 0.5 accepted. For txtContDiamInt
        // (least 0, not above), 0 is accepted and -1 refused.
        if (*v < n.least || (n.above && *v == n.least)) {
            refuseField("Invalid floating point numbers!", n.edit);
            return;
        }
    }
    const auto x = number(txtContX), y = number(txtContY), redInt = number(txtContRedDiamInt),
               redExt = number(txtContRedDiamExt), fatPeso = number(txtContFatPeso, NumberKind::Factor),
               fatVol = number(txtContFatVol, NumberKind::Factor);
    std::optional<double> altSup, left, right, diamInt, diamExt, altura, peso, cap;
    if (reel) {
        altSup = number(txtContAlturaSup);
        left = number(txtContRedLeft);
        right = number(txtContRedRight);
    } else {
        diamInt = number(txtContDiamInt);
        diamExt = number(txtContDiamExt);
        altura = number(txtContAltura);
        peso = number(txtContPeso, NumberKind::Weight);
        cap = number(txtContCapacidade, NumberKind::Weight);
    }
    // Baskets and carousels only; equal diameters pass this check.
    if (!reel && *diamExt < *diamInt) {
        reportMessage("External diameter must be bigger than internal diameter.", MsgIcon::Error);
        return;
    }
    // A non-null result is the message that refuses the pair of safety factors.
    const char* factorError = safetyFactorFault(*fatVol, *fatPeso);
    if (factorError) {
        reportMessage(factorError, MsgIcon::Error);
        return;
    }
    const std::string newName = txtContName->text().toStdString();
    // A name made only of blanks is refused; the text itself is stored untrimmed.
    if (QString::fromStdString(newName).trimmed().isEmpty()) {
        reportMessage("The container must have a name!", MsgIcon::Error);
        return;
    }
    QStringList allowedTypes;
    for (int i = 0; i < lstCarreteis->count(); ++i)
        if (lstCarreteis->item(i)->checkState() == Qt::Checked)
            allowedTypes << lstCarreteis->item(i)->text();
    {
        // The rules are checked on a copy built from the container, so a refusal leaves the ship
        // unchanged.
        ContainerSettings v = settingsOf(*c);
        v.nome = newName;
        v.x = *x;
        v.y = *y;
        v.diamIntRed = *redInt;
        v.diamExtRed = *redExt;
        v.fSegPeso = *fatPeso;
        v.fSegVol = *fatVol;
        if (reel) {
            v.altSup = *altSup;
            v.leftRed = *left;
            v.rightRed = *right;
            // The first allowed type is mounted on Ok: its drum is what the reductions reduce.
            if (!allowedTypes.isEmpty())
                if (auto t = doc_.ship().findCarretelTipoByName(allowedTypes.front().toStdString()))
                    v.setCarretelTipo(t);
        } else {
            v.diamInt = *diamInt;
            v.diamExt = *diamExt;
            v.largura = *altura;
            v.pCont = *peso;
            v.cap = *cap;
        }
        // Maps the field names in breaches to the edits that show them.
        const std::pair<const char*, QLineEdit*> fields[] = {
            {"x", txtContX},           {"y", txtContY},           {"diamIntRed", txtContRedDiamInt},
            {"diamExtRed", txtContRedDiamExt}, {"fSegPeso", txtContFatPeso}, {"fSegVol", txtContFatVol},
            {"altSup", txtContAlturaSup}, {"leftRed", txtContRedLeft}, {"rightRed", txtContRedRight},
            {"diamInt", txtContDiamInt}, {"diamExt", txtContDiamExt}, {"largura", txtContAltura},
            {"pCont", txtContPeso},     {"cap", txtContCapacidade}};
        // The first breach that names a field shown on the page is reported and stops the
        // confirmation. A breach on a hidden field, such as altSup for a basket, is passed over.
        for (const RuleBreach& b : validate(v))
            for (const auto& [field, e] : fields)
                if (b.field == field && e->isVisibleTo(this)) {
                    // A bound that is another field shown on the page is named with its value.
                    QString otherCaption;
                    for (const auto& [otherField, other] : fields)
                        if (b.other == otherField && other->isVisibleTo(this))
                            otherCaption = captionOf(other);
                    reportBreach(b, captionOf(e), otherCaption);
                    e->setFocus();
                    e->selectAll();
                    return;
                }
    }
    // Names differing only by blanks around them are one name.
    for (const auto& other : doc_.ship().containers)
        if (other && other.get() != c && sameName(other->nome, newName)) {
            reportMessage("There is a container with this name already!", MsgIcon::Error);
            return;
        }
    if (newName != c->nome) {
        const Container* other = doc_.ship().findContainer(newName);
        // A new spelling of the same name is a rename too.
        if (other && other != c) {
            reportMessage("There is a container with this name already!", MsgIcon::Error);
            return;
        }
        if (newName.empty()) {
            reportMessage("The container must have a name!", MsgIcon::Error);
            return;
        }
    }
    // Checked names are taken in list order, so the first checked row in the sorted list is the
    // one mounted.
    QStringList allowed;
    for (int i = 0; i < lstCarreteis->count(); ++i)
        if (lstCarreteis->item(i)->checkState() == Qt::Checked)
            allowed << lstCarreteis->item(i)->text();

    // The lambda looks the container up by its old name, since it may rename it.
    const std::string oldName = selected_;
    // selected_ takes the new name before the change, so the selection follows a rename when the
    // lists are filled again.
    dirty_ = false;
    selected_ = newName;
    doc_.change(N_("Change Container"), [&](Navio& ship) {
        Container* k = ship.findContainer(oldName);
        if (k->nome != newName) {
            // The groups list their members by name; the group keeps it.
            k->nome = newName;
        }
        k->x = *x;
        k->y = *y;
        k->diamIntRed = *redInt;
        k->diamExtRed = *redExt;
        k->fSegPeso = *fatPeso;
        k->fSegVol = *fatVol;
        if (auto* r = dynamic_cast<Carretel*>(k)) {
            r->altSup = *altSup;
            r->leftRed = *left;
            r->rightRed = *right;
            // perm is rebuilt from the checked names, and checked names that no longer resolve to
            // a type are skipped.
            r->perm.clear();
            for (const QString& name : allowed)
                if (auto t = ship.findCarretelTipoByName(name.toStdString()))
                    r->perm.push_back(t);
            if (!r->perm.empty())
                r->setCarretelTipo(r->perm.front());
        } else {
            // The description is stored only for non-reels and goes through no check.
            k->descr = txtContDesc->text().toStdString();
            k->diamInt = *diamInt;
            k->diamExt = *diamExt;
            k->largura = *altura;
            k->pCont = *peso;
            k->cap = *cap;
        }
    });
    if (lstContainers->currentItem())
        lstContainers->scrollToItem(lstContainers->currentItem());
    // The form is reloaded from the model, so it shows stored values, with positions at two
    // decimals.
    showContainer();
}

void ContainersPage::cancel()
{
    // dirty_ is cleared before fillLists, so the unconfirmed check marks are dropped too.
    dirty_ = false;
    fillLists();
    showContainer();
}

namespace {
// Every reel that still has allowed types takes the first of them again.
void remount(Navio& ship)
{
    // Reels with no allowed types keep whatever type they had mounted.
    for (const auto& c : ship.containers)
        if (auto* r = dynamic_cast<Carretel*>(c.get()); r && !r->perm.empty())
            r->setCarretelTipo(r->perm.front());
}
}  // namespace

void ContainersPage::addReelType()
{
    doc_.change(N_("Add Reel Type"), [&](Navio& ship) {
        auto t = std::make_shared<CarretelTipo>();
        // Numbered against reel-type names, not container names.
        t->nome = freeName(ship, ::tr("Reel Type "), true);
        ship.addCarretelTipo(t);
    });
}

void ContainersPage::removeReelType()
{
    if (selectedType_ < 0 || doc_.isReadOnly())
        return;
    // As in removeContainer, the row is kept so that the next type takes the removed one's place.
    const int row = lstCarreteis->currentRow();
    const int id = selectedType_;
    selectedType_ = -1;
    doc_.change(N_("Remove Reel Type"), [&](Navio& ship) {
        ship.removeCarretelTipo(ship.findCarretelTipo(id).get());
        remount(ship);
    });
    if (lstCarreteis->count() > 0) {
        lstCarreteis->setCurrentRow(std::min(row, lstCarreteis->count() - 1));
        // The new current row's stored id becomes the selection; it is -1 if that row's name did
        // not resolve.
        selectedType_ = lstCarreteis->currentItem()->data(Qt::UserRole).toInt();
    }
    updateEnabled();
}

void ContainersPage::editReelType()
{
    auto type = doc_.ship().findCarretelTipo(selectedType_);
    if (!type)
        return;
    // The dialog edits a copy; the model is untouched until every reel that mounts the type passes
    // the rules.
    CarretelTipo edited = *type;
    // The type's own name is left out, so keeping it unchanged is not reported as taken.
    reelTypeDialog_.takenNames.clear();
    for (const auto& t : doc_.ship().carretelTipos)
        if (t->id != type->id)
            reelTypeDialog_.takenNames << QString::fromStdString(t->nome);
    // A declined dialog, or a document that became read-only, ends here without changes.
    if (!reelTypeDialog_.EditReelType(edited) || doc_.isReadOnly())
        return;
    // The reels that mount the type keep their reductions: a narrower drum must
    // still leave them room, else the change is refused with the rules it breaks.
    std::vector<RuleBreach> broken;
    for (const auto& c : doc_.ship().containers) {
        const auto* reel = dynamic_cast<const Carretel*>(c.get());
        // Only reels that have this type mounted (carr) are checked; reels that merely allow it
        // are not.
        if (!reel || !reel->carr || reel->carr->id != edited.id)
            continue;
        // Each reel is checked with its own settings and the edited drum's sizes, weights and
        // capacity.
        ContainerSettings s = settingsOf(*reel);
        s.diamExt = edited.diamExt;
        s.diamInt = edited.diamInt;
        s.largura = edited.largura;
        s.pCont = edited.pCont;
        s.cap = edited.cap;
        // The breaches of all such reels are collected so they are listed in a single message.
        for (RuleBreach& b : validate(s))
            broken.push_back(std::move(b));
    }
    if (!broken.empty()) {
        // Not the warning of a file just opened: nothing was changed here.
        reportText("The reel type is not changed: the reels that mount it would break these rules:",
                   qtr("The reel type is not changed: the reels that mount it would break these rules:") +
                       QLatin1Char('\n') + breachList(broken),
                   MsgIcon::Error);
        return;
    }
    // remount mounts each reel's first allowed type again, so reels that mount the edited type
    // take its new values.
    doc_.change(N_("Change Reel Type"), [&](Navio& ship) {
        if (auto t = ship.findCarretelTipo(edited.id))
            *t = edited;
        remount(ship);
    });
    if (auto* item = lstCarreteis->currentItem())
        lstCarreteis->scrollToItem(item);
}

}  // namespace spoolmar::hullform
