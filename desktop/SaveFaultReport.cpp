/*
 * Turns a failed save, or a failed lock on a ship file, into one error box through reportText.
 */
#include "desktop/SaveFaultReport.h"

#include <QString>

#include "core/io/SaveFaultText.h"
#include "core/support/Translation.h"
#include "qtadapter/QtTranslation.h"
#include "qtadapter/ReportText.h"

namespace spoolmar {

void reportSaveFault(const SaveResult& result)
{
    reportText(saveFaultId(result.fault), QString::fromStdString(saveFaultText(result)), MsgIcon::Error);
}

// The result is not read: the lock message is one fixed, translated text.
void reportLockFault(const SaveResult&)
{
    const char* id = N_("Could not lock the file!");
    reportText(id, qtr(id), MsgIcon::Error);
}

}  // namespace spoolmar
