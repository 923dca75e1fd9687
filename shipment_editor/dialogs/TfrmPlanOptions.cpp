/*
 * Asks what a load plan must keep before it is made: an optional bound on the list moment and,
 * when offered, whether stowed sections are planned again. accept() reads and checks the fields,
 * and only then stores choice_ and closes. choice() therefore returns an empty Choice unless the
 * dialog was accepted.
 */
#include "shipment_editor/dialogs/TfrmPlanOptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "core/validity/PlausibleBounds.h"
#include "core/validity/Validity.h"
#include "qtadapter/NumberField.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar::dialogs {

TfrmPlanOptions::TfrmPlanOptions(QWidget* parent, bool offerReplan, const Choice& start) : QDialog(parent)
{
    setWindowTitle(qtr("Plan Load"));
    auto* form = new QFormLayout;
    lblBound = new QLabel(qtr("Maximum list moment (t·m):"));
    txtBound = new QLineEdit;
    txtBound->setObjectName(QStringLiteral("txtBound"));
    txtBound->setPlaceholderText(qtr("no bound"));
    txtBound->setToolTip(qtr("Bound on the load's list moment (mass times position across, port or starboard): "
                             "sections go to the other side, or are left out, to keep it. Empty: no bound."));
    // With no start bound the field stays empty and shows its "no bound" placeholder.
    if (start.maxListMoment)
        txtBound->setText(shownEditable(*start.maxListMoment));
    lblBound->setBuddy(txtBound);
    form->addRow(lblBound, txtBound);
    chkReplan = new QCheckBox(qtr("Plan the stowed sections again (pinned sections and containers stay)"));
    chkReplan->setObjectName(QStringLiteral("chkReplan"));
    // When there is nothing to plan again, the checkbox is hidden and unchecked whatever
    // start.replan says.
    chkReplan->setChecked(offerReplan && start.replan);
    chkReplan->setVisible(offerReplan);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmPlanOptions::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmPlanOptions::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(chkReplan);
    layout->addWidget(buttons);
}

void TfrmPlanOptions::accept()
{
    Choice c;
    // isVisibleTo(this) checks visibility within the dialog, so a hidden checkbox never asks for
    // replanning.
    c.replan = chkReplan->isVisibleTo(this) && chkReplan->isChecked();
    // A blank field leaves maxListMoment unset, meaning no bound.
    if (!txtBound->text().trimmed().isEmpty()) {
        const std::optional<double> v = readNumberField(txtBound, NumberKind::Weight, lblBound->text());
        // A field that does not read as a number keeps the dialog open with choice_ unchanged.
        if (!v)
            return;
        // The rule the command line's --max-list-moment keeps.
        if (!validListMomentBound(*v)) {
            const char* id = N_("The maximum list moment must be from 0 to %1 t·m.");
            reporter().report(Message{id,
                                      qtr(id).arg(shownWhole(static_cast<long long>(bounds::kMaxListMomentBound)))
                                          .toStdString(),
                                      MsgIcon::Warning, appTitle(), lblBound->text().toStdString()});
            txtBound->setFocus();
            txtBound->selectAll();
            return;
        }
        c.maxListMoment = *v;
    }
    // choice_ is replaced only here, after every check has passed.
    choice_ = c;
    QDialog::accept();
}

}  // namespace spoolmar::dialogs
