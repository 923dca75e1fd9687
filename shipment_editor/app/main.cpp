// Spoolmar, the shipment editor: one copy per user session, a login, then the
// multi-document window of shipments.
#include <cstdio>
#include <exception>

#include <QApplication>
#include <QMessageBox>

#include "core/support/Reporter.h"
#include "desktop/DisplayStartGuard.h"
#include "desktop/GuardedApplication.h"
#include "desktop/WindowMemory.h"
#include "desktop/OpenRequestChannel.h"
#include "desktop/ProgramOptions.h"
#include "desktop/RecoveryStore.h"
#include "qtadapter/InstanceLock.h"
#include "qtadapter/MessageBoxReporter.h"
#include "shipment_editor/app/Controlador.h"
#include "shipment_editor/mainwindow/AppInfo.h"
#include "shipment_editor/mainwindow/TfrmMain.h"
#include "desktop/SettingsNoticeText.h"

int main(int argc, char* argv[])
{
    // Before anything touches a display, the profile or the instance lock.
    const spoolmar::ProgramUsage usage{
        "Spoolmar", "[FILE]...", "Spoolmar plans the stowage of flexible pipe on a vessel's reels, carousels and baskets.",
        {{"FILE", "a shipment (.vdf) to open, or a ship (.vdn) to start a shipment on;"},
         {"", "given to the running copy when there is one"}}};
    if (const auto rc = spoolmar::answerCommandLine(argc, argv, usage))
        return *rc;

    // Without a usable display: a line in the user's language and exit code 1, no abort.
    spoolmar::DisplayStartGuard displayGuard("Spoolmar");
    spoolmar::GuardedApplication app(argc, argv);
    displayGuard.release();

    // Files named on the command line: shipments, or ship files to start a shipment on.
    QStringList files;
    for (const QString& arg : QApplication::arguments().mid(1))
        if (!arg.startsWith(QLatin1Char('-')))
            files << arg;

    const QString lockName = QString::fromLatin1(AppInfo::kInstanceName);
    InstanceLock lock(lockName);
    if (!lock.tryAcquire()) {
        // Another copy runs: it opens the files (a double click in a file manager starts
        // a second copy) and comes to the front; this one ends without a window.
        if (!spoolmar::sendOpenRequest(spoolmar::openRequestSocketPath(lockName), files) && !files.isEmpty())
            std::fputs("Spoolmar: the running copy did not take the files\n", stderr);
        return 0;
    }
    spoolmar::OpenRequestServer requests;

    spoolmar::prepareProgram("Spoolmar");
    // Ties the windows to the installed desktop entry (its icon and name in the shell).
    QGuiApplication::setDesktopFileName(QStringLiteral("com.corvane.spoolmar"));
    setAppTitle(AppInfo::title());
    MessageBoxReporter boxes;
    setReporter(&boxes);

    int rc = 0;
    try {
        Controlador ctl;
        spoolmar::reportSettingsNotices(ctl.iniciar());
        // Unsaved shipments are copied here a minute after a change, for a start after a crash.
        spoolmar::RecoveryStore recovery(
            spoolmar::RecoveryStore::folderFor(QString::fromStdString(ctl.paths.pastaDados)), QStringLiteral("Spoolmar"));
        spoolmar::RecoveryStore::setCurrent(&recovery);

        TfrmMain main(ctl);
        // Files given as arguments open after the login, like a double-clicked file; a new
        // profile made from the installation's data shows its demo shipment first.
        main.filesToOpen = files;
        if (files.isEmpty())
            for (const std::string& f : ctl.paths.welcomeFiles)
                main.filesToOpen << QString::fromStdString(f);
        QObject::connect(&requests, &spoolmar::OpenRequestServer::filesRequested, &main, &TfrmMain::openRequested);
        // Only now: a request taken earlier would have nobody to open it.
        requests.listen(spoolmar::openRequestSocketPath(lockName));
        boxes.setParent(&main);
        // Where the user left it; maximized the first time.
        if (spoolmar::WindowMemory::keep(&main))
            main.show();
        else
            main.showMaximized();
        rc = app.exec();
        boxes.setParent(nullptr);
        spoolmar::RecoveryStore::setCurrent(nullptr);
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QString::fromStdString(appTitle()), QString::fromLocal8Bit(e.what()));
        rc = 1;
    }
    setReporter(nullptr);
    lock.release();
    return rc;
}
