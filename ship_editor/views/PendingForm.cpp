/*
 * Asks the user whether to apply, discard or keep a page form's waiting edits, and keeps a list's
 * current row in step with the answer. settlePendingForm asks only when the form reports pending
 * changes, and returns whether leaving may go on. selectRowQuietly raises the caller's loading
 * flag around the selection so the page's own change handler ignores it. settleBeforeChoosing
 * joins the two for a list whose row the user has just changed.
 */
#include "ship_editor/views/PendingForm.h"

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "core/support/Reporter.h"
#include "desktop/SaveQuestion.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar::hullform {

bool settlePendingForm(QWidget* parent, PendingForm& form)
{
    if (!form.hasPendingChanges())
        return true;
    bringToFront(parent);
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(appTitle()),
                    qtr("Apply the changes to %1?").arg(QStringLiteral("\u201C%1\u201D").arg(form.pendingSubject())),
                    QMessageBox::Apply | QMessageBox::Discard | QMessageBox::Cancel, parent ? parent->window() : nullptr);
    box.button(QMessageBox::Apply)->setText(qtr("&Apply"));
    box.button(QMessageBox::Discard)->setText(qtr("&Discard"));
    box.button(QMessageBox::Cancel)->setText(qtr("Cancel"));
    box.setDefaultButton(QMessageBox::Apply);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    // applyPending may refuse, and then the user stays on the form with the edits kept.
    case QMessageBox::Apply: return form.applyPending();
    case QMessageBox::Discard: form.discardPending(); return true;
    // Cancel and Escape both land here, since Cancel is the escape button, so the user stays on
    // the form.
    default: return false;
    }
}

void selectRowQuietly(QListWidget* list, const QString& name, bool& loading)
{
    loading = true;
    const auto items = list->findItems(name, Qt::MatchFixedString);
    if (!items.isEmpty())
        list->setCurrentItem(items.first());
    loading = false;
}

bool settleBeforeChoosing(QWidget* page, PendingForm& form, QListWidget* list, const QString& editing,
                          const QString& target, bool& loading)
{
    if (settlePendingForm(page, form)) {
        selectRowQuietly(list, target, loading);
        return true;
    }
    selectRowQuietly(list, editing, loading);
    // loading is captured by reference and read after this call returns, so it must outlive the
    // call, as a member of page does.
    QTimer::singleShot(0, page, [list, editing, &loading] { selectRowQuietly(list, editing, loading); });
    return false;
}

}  // namespace spoolmar::hullform
