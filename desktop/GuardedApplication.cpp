#include "desktop/GuardedApplication.h"

#include <clocale>
#include <exception>

#include <QLocale>
#include <QMessageBox>

#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "desktop/DialogMnemonics.h"
#include "desktop/MessageBoxFit.h"
#include "desktop/ToolbarIcons.h"
#include "qtadapter/EventLog.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar {

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    // Commands tell the user of the failures they expect themselves; what reaches here is
    // a fault of the program (out of memory, a broken invariant). It is logged with its
    // technical words, and the user told once, in their language, that the command failed.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        qCCritical(logErrors).noquote() << "unexpected exception in an event handler:" << QString::fromLocal8Bit(e.what());
    } catch (...) {
        qCCritical(logErrors).noquote() << "unexpected exception of unknown type in an event handler";
    }
    QMessageBox::critical(activeWindow(), QString::fromStdString(appTitle()), qtr("Unexpected error."));
    return false;
}

void prepareProgram(const char* applicationName)
{
    // Qt has just taken the system locale for the C library too; numbers printed by the
    // library and the views keep the point whatever the system says, so files and
    // screens agree.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    QApplication::setApplicationName(QString::fromLatin1(applicationName));
    QApplication::setWindowIcon(ToolbarIcons::programa());
    if (qApp) {
        qApp->installEventFilter(new MessageBoxFit(qApp));
        qApp->installEventFilter(new DialogMnemonics(qApp));
    }
    initTranslation(catalogueFolderOfProgram().toStdString());
    applyLanguage("en");
}

}  // namespace spoolmar
