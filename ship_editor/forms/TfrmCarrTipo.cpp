/*
 * Edits one reel type in a modal dialog. load copies the type's name and five numbers into line
 * edits, the Ok button runs check, and store copies the fields back only once check has passed.
 * check reads each number field in form order with its kind and lower bound. It then compares the
 * two diameters, requires a non-blank name that matches none of takenNames, and runs the core
 * validation on a candidate built by store. EditReelType ties these together around exec.
 */
#include "ship_editor/forms/TfrmCarrTipo.h"

#include <QGridLayout>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/validity/Validity.h"
#include "desktop/BreachText.h"
#include "core/support/NumberFormat.h"
#include "core/support/Reporter.h"
#include "core/support/Text.h"
#include "qtadapter/NumberField.h"
#include "qtadapter/QtTranslation.h"
#include "qtadapter/ReportText.h"

namespace spoolmar::hullform {

namespace {
// Number fields default to the Diameter kind, so only the two weight fields pass a kind.
std::optional<double> number(const QLineEdit* e, spoolmar::NumberKind kind = spoolmar::NumberKind::Diameter)
{
    return spoolmar::peekNumberField(e, kind);
}
QString text(double v) { return spoolmar::shownEditable(v); }
}  // namespace

TfrmCarrTipo::TfrmCarrTipo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCarrTipo"));
    setWindowFlag(Qt::Tool);
    setModal(true);
    auto* grid = new QGridLayout;
    // Each call appends a label and its edit on the grid's next free row, found by rowCount. The
    // buddy lets the label's mnemonic move focus to the edit.
    auto row = [&](QLabel*& label, QLineEdit*& edit, const char* name) {
        label = new QLabel(this);
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        label->setBuddy(edit);
        const int r = grid->rowCount();
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
    };
    row(lblName_, txtCarrName, "txtCarrName");
    row(lblLargura_, txtCarrLargura, "txtCarrLargura");
    row(lblDiamInt_, txtCarrDiamInt, "txtCarrDiamInt");
    row(lblDiamExt_, txtCarrDiamExt, "txtCarrDiamExt");
    row(lblPeso_, txtCarrPeso, "txtCarrPeso");
    row(lblCapacidade_, txtCarrCapacidade, "txtCarrCapacidade");
    grid->setColumnMinimumWidth(1, 160);

    auto* buttons = new QDialogButtonBox(this);
    btSalvar = buttons->addButton(QDialogButtonBox::Ok);
    btSalvar->setObjectName(QStringLiteral("btSalvar"));
    btSalvar->setDefault(true);
    btCancelar = buttons->addButton(QDialogButtonBox::Cancel);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btCancelar->setAutoDefault(false);
    connect(btSalvar, &QPushButton::clicked, this, &TfrmCarrTipo::btSalvarClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);
    // Runs last because it sets the text of labels and buttons that the rows and button box above
    // have just created.
    retranslate();
}

void TfrmCarrTipo::retranslate()
{
    // The catalogue id keeps its leading blanks; both catalogues show the caption without them.
    setWindowTitle(qtr("  Reel Type Data"));
    lblName_->setText(qtr("Name"));
    lblLargura_->setText(qtr("Width (mm)"));
    lblDiamInt_->setText(qtr("Internal Diameter (mm)"));
    lblDiamExt_->setText(qtr("External Diameter (mm)"));
    lblPeso_->setText(qtr("Weight (kg)"));
    lblCapacidade_->setText(qtr("Capacity (kg)"));
    btSalvar->setText(qtr("OK"));
    btCancelar->setText(qtr("Cancel"));
}

void TfrmCarrTipo::load(const CarretelTipo& t)
{
    txtCarrName->setText(QString::fromStdString(t.nome));
    txtCarrLargura->setText(text(t.largura));
    txtCarrDiamInt->setText(text(t.diamInt));
    txtCarrDiamExt->setText(text(t.diamExt));
    txtCarrPeso->setText(text(t.pCont));
    txtCarrCapacidade->setText(text(t.cap));
}

bool TfrmCarrTipo::check()
{
    // In the form's order, each with the least it accepts: the first refused field is
    // named and gets the focus.
    using spoolmar::NumberKind;
    const struct {
        QLineEdit* edit;
        QLabel* label;
        bool above;  // strictly above 0
        NumberKind kind;
    } needs[] = {{txtCarrLargura, lblLargura_, true, NumberKind::Diameter},
                 {txtCarrDiamInt, lblDiamInt_, false, NumberKind::Diameter},
                 {txtCarrDiamExt, lblDiamExt_, true, NumberKind::Diameter},
                 {txtCarrPeso, lblPeso_, false, NumberKind::Weight},
                 {txtCarrCapacidade, lblCapacidade_, false, NumberKind::Weight}};
    // Example: width 0 is refused because above is true, while an internal diameter of 0 passes. A
    // field that does not read at all ends the check at once, without focusing it here.
    for (const auto& n : needs) {
        const auto v = spoolmar::readNumberField(n.edit, n.kind, n.label->text());
        if (!v)
            return false;
        if (*v < 0 || (n.above && *v == 0)) {
            reportFieldMessage("Invalid floating point numbers!", n.label->text(), MsgIcon::Error);
            n.edit->setFocus();
            n.edit->selectAll();
            return false;
        }
    }
    // Both fields were read successfully in the loop above, so the values are dereferenced without
    // a further test. Example: external 300 with internal 400 is refused, while equal diameters
    // pass.
    const auto diamInt = number(txtCarrDiamInt), diamExt = number(txtCarrDiamExt);
    if (*diamExt < *diamInt) {
        reportMessage("External diameter must be bigger than internal diameter.", MsgIcon::Error);
        return false;
    }
    // The name is trimmed before both the empty test and the comparison with takenNames, so a name
    // of only blanks counts as empty.
    const std::string name = txtCarrName->text().trimmed().toStdString();
    if (name.empty()) {
        reportMessage("The reel type must have a name!", MsgIcon::Error);
        return false;
    }
    for (const QString& taken : takenNames)
        if (spoolmar::sameName(taken.toStdString(), name)) {
            reportMessage("There is a reel type with this name already!", MsgIcon::Error);
            return false;
        }
    // The core rules see the values exactly as store would commit them, name included.
    CarretelTipo candidate;
    store(candidate);
    const std::pair<const char*, QLineEdit*> fields[] = {{"largura", txtCarrLargura}, {"diamInt", txtCarrDiamInt},
                                                         {"diamExt", txtCarrDiamExt}, {"pCont", txtCarrPeso},
                                                         {"cap", txtCarrCapacidade}};
    // Maps an edit back to its caption. Any edit that is not one of the first four falls to the
    // capacity label, so it is only called with edits from fields.
    auto captionOf = [this](const QLineEdit* e) {
        return (e == txtCarrLargura   ? lblLargura_
                : e == txtCarrDiamInt ? lblDiamInt_
                : e == txtCarrDiamExt ? lblDiamExt_
                : e == txtCarrPeso    ? lblPeso_
                                      : lblCapacidade_)
            ->text();
    };
    // Only breaches on one of the five listed fields stop the check. A breach naming any other
    // field is passed over, and when no breach matches, the values are accepted.
    for (const spoolmar::RuleBreach& b : spoolmar::validate(candidate))
        for (const auto& [field, e] : fields)
            if (b.field == field) {
                // A bound that is another field of the form is named with its value.
                QString otherCaption;
                for (const auto& [otherField, other] : fields)
                    if (b.other == otherField)
                        otherCaption = captionOf(other);
                spoolmar::reportBreach(b, captionOf(e), otherCaption);
                e->setFocus();
                e->selectAll();
                return false;
            }
    return true;
}

// Relies on check having passed: each number field is dereferenced as read.
void TfrmCarrTipo::store(CarretelTipo& t) const
{
    // Blanks around a name would make a second spelling of the same name.
    t.nome = txtCarrName->text().trimmed().toStdString();
    t.largura = *number(txtCarrLargura);
    t.diamInt = *number(txtCarrDiamInt);
    t.diamExt = *number(txtCarrDiamExt);
    t.pCont = *number(txtCarrPeso, spoolmar::NumberKind::Weight);
    t.cap = *number(txtCarrCapacidade, spoolmar::NumberKind::Weight);
}

void TfrmCarrTipo::btSalvarClick()
{
    if (check())
        accept();
}

bool TfrmCarrTipo::EditReelType(CarretelTipo& t)
{
    load(t);
    if (parentWidget()) {
        // The size the layout wants first: before the first show the dialog has none,
        // and it would be centred by a default size.
        adjustSize();
        // Centres the dialog on the parent's top-level window, not on the parent widget itself.
        move(parentWidget()->window()->geometry().center() - rect().center());
    }
    txtCarrName->setFocus();
    // Cancel or closing the dialog returns before store, so the caller's t keeps its values.
    if (exec() != QDialog::Accepted)
        return false;
    store(t);
    return true;
}

}  // namespace spoolmar::hullform
