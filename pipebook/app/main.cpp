// Pipebook, the structure editor: keeps the structures database of which the shipment
// editor's sections are made. Started by the shipment editor it takes the logged-in user
// from it; started on its own it asks for a login against the users file (or opens the
// database read-only), then opens the file given or the one of the folder settings.
#include <exception>

#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QTimer>

#include "core/settings/ConfigPaths.h"
#include "core/support/Reporter.h"
#include "desktop/DisplayStartGuard.h"
#include "desktop/GuardedApplication.h"
#include "desktop/WindowMemory.h"
#include "pipebook/views/StructureTableView.h"
#include "desktop/TfrmLogin.h"
#include "desktop/ProgramOptions.h"
#include "desktop/RecoveryStore.h"
#include "pipebook/app/PipebookInfo.h"
#include "pipebook/app/StartUp.h"
#include "pipebook/mainwindow/TfrmEstruturas.h"
#include "qtadapter/EventLog.h"
#include "qtadapter/MessageBoxReporter.h"
#include "desktop/SettingsNoticeText.h"

int main(int argc, char* argv[])
{
    // Before anything touches a display, the database or its lock.
    const spoolmar::ProgramUsage usage{
        "Pipebook", "[1] [FILE]", "Pipebook edits the structures database of which Spoolmar's sections are made.",
        {{"1", "the start argument with which Spoolmar starts it (takes Spoolmar's user)"},
         {"FILE", "the structures database to edit (else the one of the folder settings)"}}};
    if (const auto rc = spoolmar::answerCommandLine(argc, argv, usage))
        return *rc;

    // Without a usable display: a line in the user's language and exit code 1, no abort.
    spoolmar::DisplayStartGuard displayGuard("Pipebook");
    spoolmar::GuardedApplication app(argc, argv);
    displayGuard.release();
    spoolmar::prepareProgram("Pipebook");
    setAppTitle(spoolmar::pipebook::title());
    MessageBoxReporter boxes;
    setReporter(&boxes);

    int rc = 0;
    try {
        // The same folder settings as the shipment editor: the database is where it looks.
        ConfigPaths paths;
        paths.localizar();
        spoolmar::reportSettingsNotices(paths.ler());
        if (!paths.arqIni.empty()) {
            spoolmar::eventlog::start(spoolmar::eventlog::defaultFolder(QStringLiteral("Pipebook")),
                                      QStringLiteral("Pipebook"));
            qCInfo(logStartup).noquote() << "Pipebook" << QString::fromLatin1(spoolmar::programInfo::kVersion).trimmed()
                                         << "started";
        }

        // Unsaved databases are copied here a minute after a change, for a start after a crash.
        spoolmar::RecoveryStore recovery(
            spoolmar::RecoveryStore::folderFor(QString::fromStdString(paths.pastaDados)), QStringLiteral("Pipebook"));
        spoolmar::RecoveryStore::setCurrent(&recovery);
        spoolmar::pipebook::TfrmEstruturas window;
        boxes.setParent(&window);
        spoolmar::pipebook::StartUp start(window, spoolmar::pipebook::parseArguments(app.arguments().mid(1)),
                                          QString::fromStdString(paths.estruturas));
        // Started on its own (or not handed a user): the same login as the shipment editor's.
        TfrmLogin login(&window);
        start.askLogin = [&] { return login.login(paths); };
        // Size, place, column widths and sort order as the user left them.
        spoolmar::WindowMemory::keep(&window);
        QHeaderView* columns = window.grdEstruturas->horizontalHeader();
        spoolmar::WindowMemory::restore(columns, QStringLiteral("structures"));
        QObject::connect(&app, &QCoreApplication::aboutToQuit, columns,
                         [columns] { spoolmar::WindowMemory::remember(columns, QStringLiteral("structures")); });
        window.show();
        QTimer::singleShot(0, &start, &spoolmar::pipebook::StartUp::run);
        rc = app.exec();
        spoolmar::RecoveryStore::setCurrent(nullptr);
        boxes.setParent(nullptr);
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QString::fromStdString(appTitle()), QString::fromLocal8Bit(e.what()));
        rc = 1;
    }
    setReporter(nullptr);
    return rc;
}
