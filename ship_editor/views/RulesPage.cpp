/*
 * Shows the ship's reels in one list and the outer diameters of the chosen reel's types in
 * another, and sets or removes the reel's single warning rule through the document's change.
 * reelChosen settles waiting edits before another reel is taken. showReel rebuilds the diameters
 * and fields from the document and clears edited_. rulesShow rebuilds the reel list but keeps a
 * rule still being typed. loading_ is set whenever the code itself moves a list's current item, so
 * the selection handlers do not take that for the user's choice.
 */
#include "ship_editor/views/RulesPage.h"

#include <algorithm>
#include <initializer_list>

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/containers/Carretel.h"
#include "core/support/NumberFormat.h"
#include "core/support/Text.h"
#include "core/support/Translation.h"
#include "qtadapter/NumberField.h"
#include "qtadapter/QtTranslation.h"
#include "ship_editor/document/ShipDocument.h"

namespace spoolmar::hullform {

namespace {

// The mark of a reel that has a rule: a warning triangle.
QIcon ruleIcon()
{
    // Painted once, on the first call, and shared after that: a 16 by 16 pixel triangle with a
    // stroke and a dot inside.
    static const QIcon icon = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x80, 0x50, 0x00), 1));
        p.setBrush(QColor(0xF5, 0xC0, 0x20));
        p.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(15, 14.5), QPointF(1, 14.5)}));
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(8, 5.5), QPointF(8, 10));
        p.drawPoint(QPointF(8, 12.5));
        return QIcon(pm);
    }();
    return icon;
}

const Carretel* reelOf(const Navio& ship, const std::string& name)
{
    // Null both when no container has that name and when the container is not a reel, so every
    // caller treats a non-reel like no choice at all.
    return dynamic_cast<const Carretel*>(ship.findContainer(name));
}

}  // namespace

RulesPage::RulesPage(ShipDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc)
{
    setObjectName(QStringLiteral("rules"));
    lblContainer_ = new QLabel(this);
    lstContainers2 = new QListWidget(this);
    lstContainers2->setObjectName(QStringLiteral("lstContainers2"));
    // reelChosen checks loading_ itself, unlike the diameters list, which filters it in its
    // lambda.
    connect(lstContainers2, &QListWidget::currentItemChanged, this, &RulesPage::reelChosen);
    lblContainer_->setBuddy(lstContainers2);
    auto* left = new QVBoxLayout;
    left->addWidget(lblContainer_);
    left->addWidget(lstContainers2, 1);

    lbl_diameter = new QLabel(this);
    lstDiameters = new QListWidget(this);
    lstDiameters->setObjectName(QStringLiteral("lstDiameters"));
    lbl_diameter->setBuddy(lstDiameters);
    // showReel's setCurrentRow runs under loading_, so showing a stored rule does not mark the
    // form as edited.
    connect(lstDiameters, &QListWidget::currentItemChanged, this, [this] {
        if (!loading_)
            diameterChosen();
    });
    // The diameters column keeps its place while no reel is chosen, so the rule's
    // fields and buttons stay in their own column instead of sliding to the middle.
    for (QWidget* w : std::initializer_list<QWidget*>{lbl_diameter, lstDiameters}) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
    }
    auto* middle = new QVBoxLayout;
    middle->addWidget(lbl_diameter);
    middle->addWidget(lstDiameters, 1);

    lbl_info = new QLabel(this);
    lbl_info->setObjectName(QStringLiteral("lbl_info"));
    QFont bold = lbl_info->font();
    bold.setBold(true);
    lbl_info->setFont(bold);
    lbl_warningMsg = new QLabel(this);
    edt_warningMsg = new QLineEdit(this);
    edt_warningMsg->setObjectName(QStringLiteral("edt_warningMsg"));
    lbl_warningMsg->setBuddy(edt_warningMsg);
    edt_warningMsg->setMinimumWidth(320);
    btn_set = new QPushButton(this);
    btn_set->setObjectName(QStringLiteral("btn_set"));
    btn_remove = new QPushButton(this);
    btn_remove->setObjectName(QStringLiteral("btn_remove"));
    connect(btn_set, &QPushButton::clicked, this, &RulesPage::setRule);
    // textEdited comes only from typing, not from setText, so showReel filling in the stored
    // warning leaves edited_ false.
    connect(edt_warningMsg, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    // Return sets the rule only under the same conditions that enable the button.
    connect(edt_warningMsg, &QLineEdit::returnPressed, this, [this] {
        if (btn_set->isEnabled())
            setRule();
    });
    connect(btn_remove, &QPushButton::clicked, this, &RulesPage::removeRule);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_set);
    buttons->addWidget(btn_remove);
    buttons->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(lbl_info);
    right->addSpacing(8);
    right->addWidget(lbl_warningMsg);
    right->addWidget(edt_warningMsg);
    right->addLayout(buttons);
    right->addStretch();

    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 2);
    top->addLayout(middle, 1);
    top->addLayout(right, 3);
    retranslate();
    resetPage();
}

void RulesPage::retranslate()
{
    lblContainer_->setText(qtr("Container"));
    lbl_diameter->setText(qtr("Diameters"));
    lbl_warningMsg->setText(qtr("Warning Message"));
    btn_set->setText(qtr("Set Rule"));
    btn_remove->setText(qtr("Remove Rule"));
}

void RulesPage::resetPage()
{
    reel_.clear();
    rulesShow();
}

bool RulesPage::hasPendingChanges() const
{
    const Carretel* reel = reelOf(doc_.ship(), reel_);
    const QListWidgetItem* diameter = lstDiameters->currentItem();
    // Nothing is pending on a read-only or empty document, so settling never asks there.
    if (!edited_ || !reel || !diameter || !doc_.hasShip() || doc_.isReadOnly())
        return false;
    const std::string tag = diameter->text().toStdString();
    const std::string text = edt_warningMsg->text().toStdString();
    // With a rule set, any change of diameter or text counts as pending. Without one, a chosen
    // diameter counts only once some warning has been typed.
    return reel->rule.rule_set ? tag != reel->rule.rule_tag || text != reel->rule.rule_text : !text.empty();
}

bool RulesPage::applyPending()
{
    // Always true: setRule cannot refuse, and with no reel or diameter it does nothing.
    setRule();
    return true;
}

void RulesPage::reelChosen(QListWidgetItem* item)
{
    if (loading_)
        return;
    // A null item, as when the list is cleared, becomes an empty target.
    const std::string target = item ? item->text().toStdString() : std::string();
    // Choosing the row already being edited asks nothing.
    if (hasPendingChanges() && !sameText(target, reel_)) {
        if (!settlePendingForm(this, *this)) {
            // Puts reel_'s row back under loading_, once now and once after this event turn,
            // because the mouse press selects its row after this handler has run.
            auto back = [this] {
                loading_ = true;
                const auto items = lstContainers2->findItems(QString::fromStdString(reel_), Qt::MatchFixedString);
                if (!items.isEmpty())
                    lstContainers2->setCurrentItem(items.first());
                loading_ = false;
            };
            back();
            QTimer::singleShot(0, this, back);
            return;
        }
        // Applying may have rebuilt the list, so the target row is made current again, quietly so
        // that this handler is not entered a second time.
        loading_ = true;
        const auto items = lstContainers2->findItems(QString::fromStdString(target), Qt::MatchFixedString);
        if (!items.isEmpty())
            lstContainers2->setCurrentItem(items.first());
        loading_ = false;
    }
    // reel_ changes only after settling, so the question names the reel being left.
    reel_ = target;
    showReel();
}

void RulesPage::rulesShow()
{
    // A rule being made survives the list's refresh (the ship's name confirmed meanwhile).
    QString keptDiameter, keptText;
    // Read before rulesShowAnew, since showReel clears the diameters and resets edited_.
    const bool keep = hasPendingChanges();
    if (keep) {
        keptDiameter = lstDiameters->currentItem()->text();
        keptText = edt_warningMsg->text();
    }
    rulesShowAnew();
    // Only when the reel still exists: rulesShowAnew clears reel_ when it has gone.
    if (keep && reelOf(doc_.ship(), reel_)) {
        // loading_ is false here, so diameterChosen runs. For a reel without a rule it clears the
        // warning field, which is why the text is restored only after this.
        selectDiameter(keptDiameter);
        edt_warningMsg->setText(keptText);
    }
}

void RulesPage::rulesShowAnew()
{
    loading_ = true;
    const Navio& ship = doc_.ship();
    // A reel that was removed or renamed drops the choice.
    if (!reelOf(ship, reel_))
        reel_.clear();
    lstContainers2->clear();
    std::vector<const Carretel*> reels;
    for (const auto& c : ship.containers)
        if (const auto* r = dynamic_cast<const Carretel*>(c.get()))
            reels.push_back(r);
    // Listed by a locale-aware comparison of names, not in the ship's order.
    std::sort(reels.begin(), reels.end(), [](const Carretel* a, const Carretel* b) {
        return QString::localeAwareCompare(QString::fromStdString(a->nome), QString::fromStdString(b->nome)) < 0;
    });
    for (const Carretel* r : reels) {
        auto* item = new QListWidgetItem(QString::fromStdString(r->nome), lstContainers2);
        if (r->rule.rule_set)
            item->setIcon(ruleIcon());
        // Made current while loading_ is set, so reelChosen ignores it, and showReel is called
        // directly below.
        if (sameText(r->nome, reel_))
            lstContainers2->setCurrentItem(item);
    }
    loading_ = false;
    showReel();
}

void RulesPage::showReel()
{
    // A freshly shown reel has nothing pending.
    edited_ = false;
    loading_ = true;
    lstDiameters->clear();
    const Carretel* reel = reelOf(doc_.ship(), reel_);
    QString info;
    bool hasRule = false;
    if (reel) {
        info = QString::fromStdString(reel->nome);
        // Null entries of perm are skipped.
        for (const auto& t : reel->perm)
            if (t)
            {
                // Shown in the user's language; the rule keeps the file's form.
                auto* entry = new QListWidgetItem(spoolmar::shownEditable(t->diamExt), lstDiameters);
                // The role keeps the diameter in the file's number form, which is what rule_tag is
                // compared with and what setRule stores.
                entry->setData(Qt::UserRole, QString::fromStdString(formatReal(t->diamExt)));
            }
        if (reel->rule.rule_set) {
            hasRule = true;
            const QString tag = QString::fromStdString(reel->rule.rule_tag);
            QString shownTag = tag;
            // If no diameter matches the stored tag, no row is made current and the info line
            // shows the tag as stored.
            for (int i = 0; i < lstDiameters->count(); ++i)
                if (lstDiameters->item(i)->data(Qt::UserRole).toString() == tag) {
                    lstDiameters->setCurrentRow(i);
                    lstDiameters->setFocus();
                    shownTag = lstDiameters->item(i)->text();
                    break;
                }
            info += QStringLiteral(" > ") + shownTag;
            edt_warningMsg->setText(QString::fromStdString(reel->rule.rule_text));
        }
    }
    // Without a reel the diameters are hidden, but they keep their space because of the retained
    // size policy.
    lbl_diameter->setVisible(reel);
    lstDiameters->setVisible(reel);
    // The warning field appears for a stored rule, and diameterChosen shows it once a diameter is
    // picked for a reel without a rule.
    lbl_warningMsg->setVisible(hasRule);
    edt_warningMsg->setVisible(hasRule);
    lbl_info->setText(info);
    loading_ = false;
    updateEnabled();
}

void RulesPage::diameterChosen()
{
    const Carretel* reel = reelOf(doc_.ship(), reel_);
    QListWidgetItem* item = lstDiameters->currentItem();
    if (!reel || !item)
        return;
    edited_ = true;
    lbl_info->setText(QString::fromStdString(reel->nome) + QStringLiteral(" > ") + item->text());
    // A reel that has a rule keeps its warning when another diameter is chosen, so the rule can be
    // moved with its text.
    if (!reel->rule.rule_set) {
        edt_warningMsg->clear();
        lbl_warningMsg->show();
        edt_warningMsg->show();
    }
    updateEnabled();
}

void RulesPage::updateEnabled()
{
    const Carretel* reel = reelOf(doc_.ship(), reel_);
    const bool writable = doc_.hasShip() && !doc_.isReadOnly();
    // Setting needs a chosen diameter, while removing needs a stored rule.
    btn_set->setEnabled(writable && reel && lstDiameters->currentItem());
    btn_remove->setEnabled(writable && reel && reel->rule.rule_set);
    edt_warningMsg->setReadOnly(!writable);
}

// Not quiet: the choice passes through reelChosen like the user's, so waiting edits are settled.
void RulesPage::selectReel(const QString& name)
{
    const auto items = lstContainers2->findItems(name, Qt::MatchFixedString);
    if (!items.isEmpty())
        lstContainers2->setCurrentItem(items.first());
}

void RulesPage::selectDiameter(const QString& caption)
{
    // Matches the shown caption case-sensitively, unlike the reel list's MatchFixedString.
    const auto items = lstDiameters->findItems(caption, Qt::MatchExactly);
    if (!items.isEmpty())
        lstDiameters->setCurrentItem(items.first());
}

void RulesPage::setRule()
{
    QListWidgetItem* item = lstDiameters->currentItem();
    if (!reelOf(doc_.ship(), reel_) || !item)
        return;
    // Stores the file form kept in the item's data, not the caption in the user's language.
    const std::string tag = item->data(Qt::UserRole).toString().toStdString();
    const std::string text = edt_warningMsg->text().toStdString();
    // Cleared before the change, so nothing counts as pending during any refresh that the change
    // brings.
    edited_ = false;
    doc_.change(N_("Set Rule"), [&](Navio& ship) {
        if (Container* c = ship.findContainer(reel_))
            c->setRule(tag, text);
    });
}

void RulesPage::removeRule()
{
    if (!reelOf(doc_.ship(), reel_))
        return;
    edited_ = false;
    doc_.change(N_("Remove Rule"), [&](Navio& ship) {
        if (Container* c = ship.findContainer(reel_))
            c->clearRule();
    });
}

}  // namespace spoolmar::hullform
