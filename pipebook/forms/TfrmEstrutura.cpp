/*
 * A modal dialog that shows one structure for adding, duplicating, editing or viewing.
 * setEstrutura must be called first: it fills the fields, records the text each one shows, and
 * sets the mode, the list to check against and the structure's own index. On OK, readFields builds
 * a structure from the original, taking only fields whose text changed (and every figure in Add
 * mode), parsing numbers and refusing bad ones. accept then runs checkEstrutura and stores the
 * result only when it passes. The seven numeric fields share one table, figures_, that ties each
 * field to its edit, its Estrutura member and its labels.
 */
#include "pipebook/forms/TfrmEstrutura.h"

#include <cstdint>
#include <limits>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/validity/Validity.h"
#include "desktop/BreachText.h"
#include "core/support/NumberFormat.h"
#include "core/support/Reporter.h"
#include "qtadapter/NumberField.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar::pipebook {

using F = EstruturaField;

namespace {

// Fields in the order of EstruturaField, for the texts shown.
constexpr int kFields = static_cast<int>(F::Obs) + 1;

QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

}  // namespace

TfrmEstrutura::TfrmEstrutura(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEstrutura"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    txtCod = lineEdit(this, "txtCod");
    txtFab = lineEdit(this, "txtFab");
    txtDescr = lineEdit(this, "txtDescr");
    txtTipo = lineEdit(this, "txtTipo");
    txtDiamExt = lineEdit(this, "txtDiamExt");
    txtDiamInt = lineEdit(this, "txtDiamInt");
    txtMbr = lineEdit(this, "txtMbr");
    txtPCheia = lineEdit(this, "txtPCheia");
    txtPVazia = lineEdit(this, "txtPVazia");
    txtPCheiaAg = lineEdit(this, "txtPCheiaAg");
    txtPVaziaAg = lineEdit(this, "txtPVaziaAg");
    memObs = new QPlainTextEdit(this);
    memObs->setObjectName(QStringLiteral("memObs"));
    memObs->setTabChangesFocus(true);
    txtCod->setMinimumWidth(180);
    txtDescr->setMinimumWidth(380);
    txtTipo->setMaximumWidth(90);

    grpIdent_ = new QGroupBox(this);
    auto* ident = new QFormLayout(grpIdent_);
    lblCod_ = new QLabel(grpIdent_);
    lblFab_ = new QLabel(grpIdent_);
    lblDescr_ = new QLabel(grpIdent_);
    lblTipo_ = new QLabel(grpIdent_);
    ident->addRow(lblCod_, txtCod);
    ident->addRow(lblFab_, txtFab);
    ident->addRow(lblDescr_, txtDescr);
    ident->addRow(lblTipo_, txtTipo);
    // The labels name their fields for the mnemonics given as the form is shown.
    lblCod_->setBuddy(txtCod);
    lblFab_->setBuddy(txtFab);
    lblDescr_->setBuddy(txtDescr);
    lblTipo_->setBuddy(txtTipo);

    grpDims_ = new QGroupBox(this);
    grpWeights_ = new QGroupBox(this);
    // Each entry holds the field, its edit and the Estrutura member it reads and writes. The label
    // and unit stay null until the loop below creates them.
    figures_ = {
        {F::DiamExt, txtDiamExt, &Estrutura::diamExt, nullptr, nullptr},
        {F::DiamInt, txtDiamInt, &Estrutura::diamInt, nullptr, nullptr},
        {F::Mbr, txtMbr, &Estrutura::mbr, nullptr, nullptr},
        {F::PCheia, txtPCheia, &Estrutura::pCheia, nullptr, nullptr},
        {F::PVazia, txtPVazia, &Estrutura::pVazia, nullptr, nullptr},
        {F::PCheiaAg, txtPCheiaAg, &Estrutura::pCheiaAg, nullptr, nullptr},
        {F::PVaziaAg, txtPVaziaAg, &Estrutura::pVaziaAg, nullptr, nullptr},
    };
    auto* dims = new QGridLayout(grpDims_);
    auto* weights = new QGridLayout(grpWeights_);
    int row = 0;
    for (Figure& f : figures_) {
        // Relies on the enum order: PCheia and every figure after it are weights, and the three
        // before it are dimensions.
        const bool weight = f.field >= F::PCheia;
        QGroupBox* box = weight ? grpWeights_ : grpDims_;
        QGridLayout* grid = weight ? weights : dims;
        // The weights grid restarts at its own row 0, so dimensions take rows 0 to 2 and weights
        // rows 0 to 3.
        if (f.field == F::PCheia)
            row = 0;
        f.label = new QLabel(box);
        f.unit = new QLabel(box);
        f.label->setBuddy(f.edit);
        f.edit->setMinimumWidth(110);
        f.edit->setAlignment(Qt::AlignRight);
        grid->addWidget(f.label, row, 0);
        grid->addWidget(f.edit, row, 1);
        grid->addWidget(f.unit, row, 2);
        ++row;
    }
    // Both boxes keep their rows at the top when the other one is taller.
    dims->setRowStretch(4, 1);
    weights->setRowStretch(4, 1);
    auto* figuresRow = new QHBoxLayout;
    figuresRow->addWidget(grpDims_);
    figuresRow->addWidget(grpWeights_);

    grpObs_ = new QGroupBox(this);
    auto* obs = new QVBoxLayout(grpObs_);
    obs->addWidget(memObs);
    memObs->setFixedHeight(memObs->fontMetrics().lineSpacing() * 4 + 12);

    lblHint_ = new QLabel(this);
    lblHint_->setWordWrap(true);
    QPalette dim = lblHint_->palette();
    dim.setColor(QPalette::WindowText, QColor(0x5a, 0x66, 0x72));
    lblHint_->setPalette(dim);

    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QDialogButtonBox::Ok);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = buttons->addButton(QDialogButtonBox::Cancel);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmEstrutura::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmEstrutura::reject);

    auto* main = new QVBoxLayout(this);
    main->addWidget(grpIdent_);
    main->addLayout(figuresRow);
    main->addWidget(grpObs_);
    main->addWidget(lblHint_);
    main->addWidget(buttons);
    // The dialog takes its layout's size and cannot be resized.
    main->setSizeConstraint(QLayout::SetFixedSize);

    const QList<QWidget*> order = {txtCod,    txtFab,    txtDescr,    txtTipo,     txtDiamExt, txtDiamInt, txtMbr,
                                   txtPCheia, txtPVazia, txtPCheiaAg, txtPVaziaAg, memObs,     btnOK,      btnCancelar};
    // Each widget tabs to the next in the list: from the code, through the figures and the
    // observation, to the buttons.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // setEstrutura calls this again once the mode is set, so the title and Cancel text follow it.
    retranslate();
}

QString TfrmEstrutura::fieldName(EstruturaField f)
{
    switch (f) {
    case F::Cod: return qtr("Code");
    case F::Fab: return qtr("Maker");
    case F::Descr: return qtr("Description");
    case F::DiamExt: return qtr("Outer diameter");
    case F::DiamInt: return qtr("Inner diameter");
    case F::Mbr: return qtr("Minimum bend radius (MBR)");
    case F::PCheia: return qtr("Weight full");
    case F::PVazia: return qtr("Weight empty");
    case F::PCheiaAg: return qtr("Weight full in water");
    case F::PVaziaAg: return qtr("Weight empty in water");
    case F::Tipo: return qtr("Type");
    case F::Obs: return qtr("Observation");
    }
    // Reached only for a value outside the enum, which gets an empty name.
    return {};
}

void TfrmEstrutura::retranslate()
{
    switch (mode_) {
    case Mode::Add: setWindowTitle(qtr("Add Structure")); break;
    case Mode::Duplicate: setWindowTitle(qtr("Duplicate Structure")); break;
    case Mode::Edit: setWindowTitle(qtr("Edit Structure")); break;
    case Mode::View: setWindowTitle(qtr("Structure (read-only)")); break;
    }
    grpIdent_->setTitle(qtr("Structure"));
    grpDims_->setTitle(qtr("Dimensions"));
    grpWeights_->setTitle(qtr("Weights per metre"));
    grpObs_->setTitle(fieldName(F::Obs));
    const QString colon = QStringLiteral(":");
    lblCod_->setText(fieldName(F::Cod) + colon);
    lblFab_->setText(fieldName(F::Fab) + colon);
    lblDescr_->setText(fieldName(F::Descr) + colon);
    lblTipo_->setText(fieldName(F::Tipo) + colon);
    for (Figure& f : figures_) {
        f.label->setText(fieldName(f.field) + colon);
        // Weight fields show kg/m and the three dimensions show mm, by the same enum order the
        // layout uses.
        f.unit->setText(f.field >= F::PCheia ? qtr("kg/m") : qtr("mm"));
    }
    txtTipo->setToolTip(qtr("A whole number kept with the structure; this system does not interpret it."));
    lblHint_->setText(qtr("Type decimals as 12.5, without a thousands separator: 1500."));
    btnOK->setText(qtr("OK"));
    // In View mode the only visible button closes the dialog.
    btnCancelar->setText(mode_ == Mode::View ? qtr("Close") : qtr("Cancel"));
}

QLineEdit* TfrmEstrutura::editOf(EstruturaField f) const
{
    switch (f) {
    case F::Cod: return txtCod;
    case F::Fab: return txtFab;
    case F::Descr: return txtDescr;
    case F::Tipo: return txtTipo;
    default: break;
    }
    for (const Figure& fig : figures_)
        if (fig.field == f)
            return fig.edit;
    // Obs has a plain-text edit, not a line edit, so it gets nullptr here; textOf and refuse
    // handle Obs before calling this.
    return nullptr;
}

QString TfrmEstrutura::textOf(EstruturaField f) const
{
    if (f == F::Obs)
        return memObs->toPlainText();
    return editOf(f)->text();
}

void TfrmEstrutura::setEstrutura(const Estrutura& e, Mode mode, std::span<const Estrutura> list, int self)
{
    mode_ = mode;
    original_ = e;
    result_ = e;
    // The span only points at the caller's list, which must stay alive until accept has used it.
    list_ = list;
    self_ = self;
    const bool fresh = mode == Mode::Add;
    txtCod->setText(QString::fromStdString(e.cod));
    txtFab->setText(QString::fromStdString(e.fab));
    txtDescr->setText(QString::fromStdString(e.descr));
    txtTipo->setText(QString::number(e.tipo));
    // A new structure starts with empty figures: a zero would look like a measured value.
    for (const Figure& f : figures_)
        f.edit->setText(fresh ? QString() : spoolmar::shownEditable(e.*f.member));
    memObs->setPlainText(QString::fromStdString(e.obs));
    // The texts recorded here are what readFields compares against to see which fields the user
    // changed.
    shown_.clear();
    for (int i = 0; i < kFields; ++i)
        shown_ << textOf(static_cast<F>(i));

    const bool view = mode == Mode::View;
    // Obs has no line edit, so the null check skips it and memObs is set separately below.
    for (int i = 0; i < kFields; ++i)
        if (QLineEdit* edit = editOf(static_cast<F>(i)))
            edit->setReadOnly(view);
    memObs->setReadOnly(view);
    // OK is hidden in View mode, where accept would only close the dialog.
    btnOK->setVisible(!view);
    // How to type numbers means nothing where nothing can be typed.
    lblHint_->setVisible(!view);
    retranslate();
    txtCod->setFocus();
    txtCod->selectAll();
}

void TfrmEstrutura::refuse(EstruturaField f, const QString& text)
{
    // Warns under the application title, then focuses the field at fault with its text selected so
    // it can be retyped.
    QMessageBox::warning(this, QString::fromStdString(appTitle()), text);
    if (f == F::Obs) {
        memObs->setFocus();
        return;
    }
    QLineEdit* edit = editOf(f);
    edit->setFocus();
    edit->selectAll();
}

bool TfrmEstrutura::readFields(Estrutura& e)
{
    // A field left as shown keeps the stored value exactly, so looking at a structure
    // and pressing OK changes nothing.
    auto touched = [this](F f) { return textOf(f) != shown_.at(static_cast<int>(f)); };
    // Starting from the original keeps untouched fields, and anything else the original holds,
    // exactly as stored.
    e = original_;
    if (touched(F::Cod))
        e.cod = txtCod->text().trimmed().toStdString();
    if (touched(F::Fab))
        e.fab = txtFab->text().trimmed().toStdString();
    if (touched(F::Descr))
        e.descr = txtDescr->text().trimmed().toStdString();
    // The observation is kept untrimmed, with line breaks and spacing as typed.
    if (touched(F::Obs))
        e.obs = memObs->toPlainText().toStdString();
    if (touched(F::Tipo)) {
        const QString t = txtTipo->text().trimmed();
        const auto v = parseInt(t.toStdString());
        if (!v) {
            // Digits that do not fit are a whole number all the same: say what is wrong with it.
            static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
            // There are three messages. Empty text asks for a number. Digits that parseInt rejects
            // are reported out of range with the 32-bit bounds, -2147483648 to 2147483647.
            // Anything else, such as 12a, is not a whole number.
            const QString why = t.isEmpty() ? qtr("%1: enter a number.").arg(fieldName(F::Tipo))
                                : digits.match(t).hasMatch()
                                    ? qtr("%1: %2 is out of range (%3 to %4).")
                                          .arg(fieldName(F::Tipo), t)
                                          .arg(std::numeric_limits<int32_t>::min())
                                          .arg(std::numeric_limits<int32_t>::max())
                                    : qtr("%1: \"%2\" is not a whole number.").arg(fieldName(F::Tipo), t);
            refuse(F::Tipo, why);
            return false;
        }
        e.tipo = *v;
    }
    for (const Figure& f : figures_) {
        // Untouched figures keep the stored value. In Add mode they are read anyway, and since
        // they start empty, an unfilled figure is refused with the enter-a-number message.
        if (!touched(f.field) && mode_ != Mode::Add)
            continue;
        const QString t = f.edit->text().trimmed();
        // The two diameters and the bend radius are read as Diameter, and the four weights as
        // Weight.
        const bool perMetre = f.member != &Estrutura::diamExt && f.member != &Estrutura::diamInt &&
                              f.member != &Estrutura::mbr;
        const auto reading =
            spoolmar::readTypedText(t, perMetre ? spoolmar::NumberKind::Weight : spoolmar::NumberKind::Diameter);
        if (!reading.value) {
            // Empty text asks for a number; other failures put typedFaultMessage's wording after
            // the field name.
            refuse(f.field, t.isEmpty() ? qtr("%1: enter a number.").arg(fieldName(f.field))
                                        : fieldName(f.field) + QStringLiteral(": ") +
                                              QString::fromStdString(spoolmar::typedFaultMessage(t.toStdString(), reading)));
            return false;
        }
        e.*f.member = *reading.value;
    }
    return true;
}

void TfrmEstrutura::accept()
{
    // View mode stores nothing and closes the dialog as rejected.
    if (mode_ == Mode::View) {
        reject();
        return;
    }
    Estrutura e;
    if (!readFields(e))
        return;
    // Record checks run only after every field has parsed; the list and own index go along for the
    // code check.
    if (const auto fault = checkEstrutura(e, list_, self_)) {
        QString text;
        switch (fault->problem) {
        case EstruturaProblem::EmptyCode: text = qtr("Enter a code for the structure."); break;
        case EstruturaProblem::CodeTaken:
            text = qtr("The code %1 is already used by another structure (letter case is ignored).")
                       .arg(QString::fromStdString(e.cod));
            break;
        case EstruturaProblem::Negative:
            text = qtr("%1: negative values are not allowed.").arg(fieldName(fault->field));
            break;
        case EstruturaProblem::OuterNotPositive: text = qtr("The outer diameter must be greater than zero."); break;
        case EstruturaProblem::InnerNotBelowOuter:
            text = qtr("The inner diameter must be smaller than the outer diameter.");
            break;
        case EstruturaProblem::BreaksRule:
            // The breach of the field refused; its bound may be another field, named too.
            for (const RuleBreach& b : validate(e))
                if (text.isEmpty() && estruturaFieldOf(b.field) == fault->field) {
                    const auto other = estruturaFieldOf(b.other);
                    text = breachSentence(b, fieldName(fault->field), other ? fieldName(*other) : QString());
                }
            break;
        }
        // Every fault leaves the dialog open with the field at fault focused.
        refuse(fault->field, text);
        return;
    }
    // result_ changes only here, so a cancelled dialog keeps the values setEstrutura gave it.
    result_ = e;
    QDialog::accept();
}

}  // namespace spoolmar::pipebook
