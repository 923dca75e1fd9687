/*
 * Implements the modal container settings dialog. prepare fills the fields from a container and
 * shows only the fields that suit its kind. Button2Click reads and checks the numbers in the
 * form's order, warns about the container's diameter rule, and runs refuseBreach against
 * validate(). Only settings that pass are stored in result_ before accept(). configura wraps
 * prepare and exec and returns result_ only when the dialog was accepted. container_ is set only
 * between prepare and the end of configura.
 */
#include "shipment_editor/dialogs/TfrmContainer.h"

#include <algorithm>
#include <optional>

#include <QComboBox>
#include <QFontMetrics>
#include <QSpacerItem>
#include <QFormLayout>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/validity/SafetyFactorRule.h"
#include "core/validity/Validity.h"
#include "desktop/BreachText.h"
#include "core/containers/Carretel.h"
#include "core/support/NumberFormat.h"
#include "core/support/Reporter.h"
#include "qtadapter/NumberField.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar::dialogs {

namespace {

// Formats the number as it is shown for editing.
QString general(double v) { return spoolmar::shownEditable(v); }

}  // namespace

TfrmContainer::TfrmContainer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmContainer"));
    setModal(true);
    // Creates a named line edit with a label as its buddy, so the label's mnemonic focuses the
    // field.
    auto edit = [this](const char* name, QLabel*& label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        label = new QLabel(this);
        label->setBuddy(e);
        return e;
    };
    intdiamred = edit("intdiamred", lblIntDiamRed_);
    extdiamred = edit("extdiamred", lblExtDiamRed_);
    leftwred = edit("leftwred", lblLeftRed_);
    rightwred = edit("rightwred", lblRightRed_);
    volsafefactot = edit("volsafefactot", lblVolSafe_);
    weisafefactot = edit("weisafefactot", lblWeiSafe_);
    // Safety factors are short numbers, so four characters are enough.
    volsafefactot->setMaxLength(4);
    weisafefactot->setMaxLength(4);
    carretel = new QComboBox(this);
    carretel->setObjectName(QStringLiteral("carretel"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(carretel);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->addRow(Label1, carretel);
    form->addRow(lblIntDiamRed_, intdiamred);
    form->addRow(lblExtDiamRed_, extdiamred);
    form->addRow(lblLeftRed_, leftwred);
    form->addRow(lblRightRed_, rightwred);
    form->addRow(lblVolSafe_, volsafefactot);
    form->addRow(lblWeiSafe_, weisafefactot);

    auto* buttons = new QDialogButtonBox(this);
    Button2 = buttons->addButton(QDialogButtonBox::Ok);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);
    Button1 = buttons->addButton(QDialogButtonBox::Cancel);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Only Ok answers Enter; Cancel must not become the default when it has focus.
    Button1->setAutoDefault(false);
    // Tab follows the form from the top: the reel first, as it is shown.
    QWidget* previous = carretel;
    // Each call chains the widget after the one before it, from the reel combo down to Cancel.
    for (QWidget* w : {static_cast<QWidget*>(intdiamred), static_cast<QWidget*>(extdiamred),
                       static_cast<QWidget*>(leftwred), static_cast<QWidget*>(rightwred),
                       static_cast<QWidget*>(volsafefactot), static_cast<QWidget*>(weisafefactot),
                       static_cast<QWidget*>(Button2), static_cast<QWidget*>(Button1)}) {
        setTabOrder(previous, w);
        previous = w;
    }

    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addSpacing(8);
    all->addWidget(buttons);
    // An invisible spacer whose width setCaption adjusts, so that the fixed-size dialog is at
    // least as wide as its title needs.
    captionRoom_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    all->addItem(captionRoom_);
    // The dialog takes exactly its layout's size hint, so hiding fields in prepare shrinks it and
    // a wider spacer widens it.
    all->setSizeConstraint(QLayout::SetFixedSize);
    // The size is settled now, so the first showing is not at a default size.
    all->activate();

    connect(Button2, &QPushButton::clicked, this, &TfrmContainer::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    retranslate();
}

void TfrmContainer::retranslate()
{
    lblIntDiamRed_->setText(qtr("Internal Radius Increase(mm)"));
    lblExtDiamRed_->setText(qtr("External Diameter Reduction(mm)"));
    lblLeftRed_->setText(qtr("Left Reduction(mm)"));
    lblRightRed_->setText(qtr("Right Reduction(mm)"));
    lblVolSafe_->setText(qtr("Volume Safety Factor"));
    lblWeiSafe_->setText(qtr("Weight Safety Factor"));
    Label1->setText(qtr("Reel"));
    Button2->setText(qtr("OK"));
    Button1->setText(qtr("Cancel"));
    if (container_)
        setCaption();
}

void TfrmContainer::setCaption()
{
    setWindowTitle(qtr("Setup Container ") + QString::fromStdString(container_->nome));
    // Title bars use a bold font; the rest is the icon and the three buttons.
    QFont bold = font();
    bold.setBold(true);
    // The bold width plus 120 pixels for the title bar's icon and buttons, capped at 900 so that a
    // long name cannot stretch the dialog without limit.
    const int wanted = QFontMetrics(bold).horizontalAdvance(windowTitle()) + 120;
    captionRoom_->changeSize(std::min(wanted, 900), 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The new spacer size takes effect at once, because the fixed-size constraint is recomputed.
    layout()->invalidate();
    layout()->activate();
}

void TfrmContainer::setShown(QLineEdit* edit, bool shown)
{
    edit->setVisible(shown);
    // Item 0 of the outer layout is the form, added first in the constructor; its label for the
    // field is hidden along with the field.
    if (QWidget* label = qobject_cast<QFormLayout*>(layout()->itemAt(0)->layout())->labelForField(edit))
        label->setVisible(shown);
}

void TfrmContainer::prepare(const Container& c)
{
    // Read back by Button2Click; the container must outlive the dialog's showing.
    container_ = &c;
    result_ = settingsOf(c);
    intdiamred->setText(general(c.diamIntRed));
    extdiamred->setText(general(c.diamExtRed));
    volsafefactot->setText(general(c.fSegVol));
    weisafefactot->setText(general(c.fSegPeso));
    const auto* reel = dynamic_cast<const Carretel*>(&c);
    // Cleared for every container, so a non-reel leaves no stale reel types behind.
    carretel->clear();
    if (reel) {
        leftwred->setText(general(reel->leftRed));
        rightwred->setText(general(reel->rightRed));
        for (const auto& t : reel->perm)
            carretel->addItem(t ? QString::fromStdString(t->nome) : QString());
        const QString mounted = reel->carr ? QString::fromStdString(reel->carr->nome) : QString();
        // The mounted type is found by name, ignoring letter case; with no mounted type, no row is
        // selected.
        carretel->setCurrentIndex(reel->carr ? carretel->findText(mounted, Qt::MatchFixedString) : -1);
    }
    setCaption();
    carretel->setVisible(reel);
    Label1->setVisible(reel);
    // Reels show left and right reductions and hide the external diameter reduction; other
    // containers show the opposite.
    setShown(leftwred, reel);
    setShown(rightwred, reel);
    setShown(extdiamred, !reel);
    intdiamred->setFocus();
}

std::optional<ContainerSettings> TfrmContainer::configura(const Container& c)
{
    prepare(c);
    const int answer = exec();
    // Cleared so that a late Ok click, after the loop has ended, does nothing.
    container_ = nullptr;
    if (answer != QDialog::Accepted)
        return std::nullopt;
    return result_;
}

void TfrmContainer::Button2Click()
{
    if (!container_)
        return;
    const auto* reel = dynamic_cast<const Carretel*>(container_);
    // Read in the form's order; a refused text is reported with its field and selected.
    std::optional<double> intRed, extRed, left, right, vol, wei;
    auto read = [](QLineEdit* e, const QLabel* caption, NumberKind kind, std::optional<double>& into) {
        into = readNumberField(e, kind, caption ? caption->text() : QString());
        return into.has_value();
    };
    // The || chain stops at the first refused field, so only one error is reported. The external
    // reduction is read only for non-reels, and left and right only for reels, so a hidden field's
    // text is never read.
    if (!read(intdiamred, lblIntDiamRed_, NumberKind::Diameter, intRed) ||
        (!reel && !read(extdiamred, lblExtDiamRed_, NumberKind::Diameter, extRed)) ||
        (reel && !read(leftwred, lblLeftRed_, NumberKind::Diameter, left)) ||
        (reel && !read(rightwred, lblRightRed_, NumberKind::Diameter, right)) ||
        !read(volsafefactot, lblVolSafe_, NumberKind::Factor, vol) ||
        !read(weisafefactot, lblWeiSafe_, NumberKind::Factor, wei))
        return;
    // A non-null result is the message describing why the pair of factors is refused.
    if (const char* fault = safetyFactorFault(*vol, *wei)) {
        reportMessage(fault, MsgIcon::Error);
        return;
    }

    // Starting from the container's present values keeps whatever this dialog does not edit, such
    // as a reel's reductions when they are not read.
    ContainerSettings s = settingsOf(*container_);
    s.diamIntRed = *intRed;
    if (extRed)
        s.diamExtRed = *extRed;
    s.fSegVol = *vol;
    s.fSegPeso = *wei;
    if (reel) {
        s.leftRed = *left;
        s.rightRed = *right;
        const int i = carretel->currentIndex();
        // A row out of range or holding a null type leaves the mounted type unchanged.
        if (i >= 0 && i < static_cast<int>(reel->perm.size()) && reel->perm[static_cast<size_t>(i)]) {
            std::shared_ptr<CarretelTipo> chosen = reel->perm[static_cast<size_t>(i)];
            const Rule& rule = reel->rule;
            // The rule applies only when its tag equals the chosen type's external diameter,
            // formatted as the rule stores it.
            if (rule.rule_set && rule.rule_tag == formatReal(chosen->diamExt)) {
                // The rule's own words, as the ship editor stored them: not translated.
                const QString text = QStringLiteral("A rule was set for this specific condition: \"") +
                                     QString::fromStdString(rule.rule_text) +
                                     QStringLiteral("\". Want to continue the operation?");
                const auto answer = QMessageBox::warning(this, QStringLiteral("Warning"), text,
                                                         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
                // Declining keeps the operation going but falls back to the reel's first allowed
                // type.
                if (answer != QMessageBox::Ok)
                    chosen = reel->perm.front();
            }
            // An empty first allowed type leaves the mounted one.
            if (chosen)
                s.setCarretelTipo(chosen);
        }
    }
    // A breach in a shown field keeps the dialog open with that field selected.
    if (!refuseBreach(s))
        return;
    result_ = s;
    // Ends exec() with Accepted, so configura returns result_.
    accept();
}

bool TfrmContainer::refuseBreach(const ContainerSettings& s)
{
    struct Field {
        const char* name;
        QLabel* caption;
        QLineEdit* edit;
    };
    // Maps the field names of validate() breaches to their captions and edits.
    const Field fields[] = {{"diamIntRed", lblIntDiamRed_, intdiamred}, {"diamExtRed", lblExtDiamRed_, extdiamred},
                            {"leftRed", lblLeftRed_, leftwred},         {"rightRed", lblRightRed_, rightwred},
                            {"fSegVol", lblVolSafe_, volsafefactot},    {"fSegPeso", lblWeiSafe_, weisafefactot}};
    // Only what this dialog edits is refused here: a value it does not show (a reel
    // type's size, the deck position) is the ship editor's to mend.
    for (const RuleBreach& b : validate(s))
        for (const Field& f : fields)
            if (b.field == f.name && f.edit->isVisibleTo(this)) {
                // The first breach that lands on a visible field is reported, captioned with that
                // field's label, and the field is selected for correction.
                reportBreach(b, f.caption->text());
                f.edit->setFocus();
                f.edit->selectAll();
                return false;
            }
    return true;
}

}  // namespace spoolmar::dialogs
