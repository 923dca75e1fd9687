// Hullform, the ship editor: defines a ship's reels, baskets and carousels, the reel
// types allowed on each reel, the groups, the rules and the outline. It runs only when
// started by the shipment editor, from which it takes the logged-in user.
#include <cstdio>
#include <exception>

#include <QMessageBox>
#include <QTimer>

#include "core/support/Reporter.h"
#include "desktop/DisplayStartGuard.h"
#include "desktop/GuardedApplication.h"
#include "desktop/WindowMemory.h"
#include "desktop/OpenRequestChannel.h"
#include "desktop/ProgramOptions.h"
#include "desktop/RecoveryStore.h"
#include "qtadapter/EventLog.h"
#include "qtadapter/InstanceLock.h"
#include "qtadapter/MessageBoxReporter.h"
#include "qtadapter/QtTranslation.h"
#include "ship_editor/app/HullformInfo.h"
#include "ship_editor/app/StartCheck.h"
#include "ship_editor/mainwindow/TfrmMain.h"
#include "desktop/SettingsNoticeText.h"

namespace {

void refuse(const char* msgid)
{
    // Said on the terminal as well, for whoever started the program from one.
    std::fprintf(stderr, "Hullform: %s\n", msgid);
    std::fflush(stderr);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ERROR"), qtr(msgid), QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

// Into the user's own event log, where support looks for why it did not start.
void logRefusal(const char* msgid)
{
    if (spoolmar::eventlog::start(spoolmar::eventlog::defaultFolder(QStringLiteral("Hullform")), QStringLiteral("Hullform")))
        qCWarning(logStartup).noquote() << "Hullform refused to start:" << QString::fromLatin1(msgid);
}

}  // namespace

int main(int argc, char* argv[])
{
    // Before anything touches a display or the instance lock.
    const spoolmar::ProgramUsage usage{
        "Hullform", "1", "Hullform edits ships: their reels, baskets, carousels, groups, rules and outline.",
        {{"1", "the start argument: Hullform runs only when started by Spoolmar"}}};
    if (const auto rc = spoolmar::answerCommandLine(argc, argv, usage))
        return *rc;

    // Without a usable display: a line in the user's language and exit code 1, no abort.
    spoolmar::DisplayStartGuard displayGuard("Hullform");
    spoolmar::GuardedApplication app(argc, argv);
    displayGuard.release();
    spoolmar::prepareProgram("Hullform");

    InstanceLock own(QString::fromLatin1(spoolmar::programInfo::kShipEditorLock));
    const QString requestSocket =
        spoolmar::openRequestSocketPath(QString::fromLatin1(spoolmar::programInfo::kShipEditorLock));
    const auto refusal = spoolmar::hullform::checkStart(app.arguments().mid(1), own);
    if (refusal == spoolmar::hullform::StartRefusal::AlreadyRunning) {
        // The editor that runs comes to the front instead (and asks for its user again).
        spoolmar::sendOpenRequest(requestSocket, {});
        return 0;
    }
    if (refusal != spoolmar::hullform::StartRefusal::None) {
        logRefusal(spoolmar::hullform::refusalText(refusal));
        refuse(spoolmar::hullform::refusalText(refusal));
        return 1;
    }

    setAppTitle(spoolmar::hullform::title());
    MessageBoxReporter boxes;
    setReporter(&boxes);
    int rc = 0;
    try {
        spoolmar::hullform::TfrmMain window;
        boxes.setParent(&window);
        window.paths.localizar();
        spoolmar::reportSettingsNotices(window.paths.ler());
        if (!window.paths.arqIni.empty()) {
            spoolmar::eventlog::start(spoolmar::eventlog::defaultFolder(QStringLiteral("Hullform")),
                                      QStringLiteral("Hullform"));
            qCInfo(logStartup).noquote() << "Hullform" << QString::fromLatin1(spoolmar::programInfo::kVersion).trimmed()
                                         << "started";
        }
        spoolmar::WindowMemory::keep(&window);
        // Unsaved ships are copied here a minute after a change, for a start after a crash.
        spoolmar::RecoveryStore recovery(
            spoolmar::RecoveryStore::folderFor(QString::fromStdString(window.paths.pastaDados)),
            QStringLiteral("Hullform"));
        spoolmar::RecoveryStore::setCurrent(&recovery);
        window.show();
        spoolmar::OpenRequestServer requests;
        QObject::connect(&requests, &spoolmar::OpenRequestServer::filesRequested, &window,
                         &spoolmar::hullform::TfrmMain::startedAgain);
        requests.listen(requestSocket);
        QTimer::singleShot(0, &window, &spoolmar::hullform::TfrmMain::connectToShipmentEditor);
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
