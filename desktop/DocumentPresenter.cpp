/*
 * Turns the outcome of a read, save or lock into a bool for the caller and, on failure, reports it
 * to the user. Read faults are reported with the presenter's role.
 */
#include "desktop/DocumentPresenter.h"

#include <QDir>
#include <QString>

#include "core/io/SaveFaultText.h"
#include "qtadapter/QtTranslation.h"
#include "qtadapter/ReportText.h"
#include "desktop/SaveFaultReport.h"

namespace spoolmar {

bool DocumentPresenter::present(const ReadResult& result) const
{
    if (!result)
        reportReadFault(role_, result);
    return static_cast<bool>(result);
}

bool DocumentPresenter::present(const SaveResult& result) const
{
    switch (result.fault) {
    case SaveFault::None:
        return true;
    // A declined save returns false with no report.
    case SaveFault::Declined:
        return false;
    // Formatted here rather than by reportSaveFault because the message needs both the path and
    // the holder.
    case SaveFault::HeldByOther: {
        // The holder is not always known (a lock value in the file names only a login).
        const QString who = result.detail.empty() ? qtr("another editor") : QString::fromStdString(result.detail);
        const char* id = saveFaultId(result.fault);
        reportText(id, qtr(id).arg(QDir::toNativeSeparators(QString::fromStdString(result.path)), who),
                   MsgIcon::Error);
        return false;
    }
    default:
        reportSaveFault(result);
        return false;
    }
}

bool DocumentPresenter::presentLock(const SaveResult& result) const
{
    if (!result)
        reportLockFault(result);
    return static_cast<bool>(result);
}

}  // namespace spoolmar
