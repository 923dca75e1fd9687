/*
 * Carries out the main window's shipment file commands: new from a ship file, open, reload, save,
 * close and restoring autosaved changes. Open and restore refuse a file that some window already
 * shows, and take the edit lock when the file exists. The document is given that lock and is made
 * read-only when another holder is named. Every window added goes through prepare() first, so each
 * gets the holder name and a reload connection. Most commands end by asking the frame to update
 * its shipment commands.
 */
#include "shipment_editor/mainwindow/ShipmentFileCommands.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/io/SameFile.h"
#include "core/formats/ShipmentFile.h"
#include "desktop/DiskChangeQuestions.h"
#include "desktop/DiskWatch.h"
#include "desktop/RecoveryOffer.h"
#include "desktop/RecoveryStore.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "core/formats/ShipFile.h"
#include "core/ship/Navio.h"
#include "core/support/Reporter.h"
#include "core/validity/Validity.h"
#include "desktop/BreachText.h"
#include "desktop/RecentFiles.h"
#include "desktop/ReadFaultText.h"
#include "qtadapter/EventLog.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/app/Controlador.h"
#include "shipment_editor/mainwindow/TfrmMain.h"
#include "shipment_editor/shipment/ShipmentWindowOpening.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"

ShipmentFileCommands::ShipmentFileCommands(TfrmMain& frame, Controlador& ctl) : frame_(frame), ctl_(ctl) {}

QString ShipmentFileCommands::chooseFile(const QString& title, const QString& filter, const QString& suffix,
                                         const QString& startFolder)
{
    // Only an existing file can be picked; Cancel, or an accept with nothing selected, gives an
    // empty string, which the callers take as no choice.
    QFileDialog dlg(&frame_, title, startFolder, filter);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(suffix);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

void ShipmentFileCommands::chooseNew()
{
    const QString start = QString::fromStdString(ctl_.paths.navios);
    // A chooser installed on the frame takes the file dialog's place and is given the ships folder
    // as its start.
    const QString path = frame_.chooseShipFile
        ? frame_.chooseShipFile(start)
        : chooseFile(qtr("Select a Ship"), qtr("Spoolmar Ship File (*.vdn)"), QStringLiteral("vdn"), start);
    if (path.isEmpty())
        return;
    newShipment(path);
}

bool ShipmentFileCommands::newShipment(const QString& shipPath)
{
    Navio ship;
    XmlDocument doc;
    doc.fileName = shipPath.toStdString();
    const spoolmar::ReadResult read = loadShip(ship, doc);
    if (read) {
        auto* window = new TfrmCarregamento(ship, ctl_.config);
        prepare(window);
        frame_.addShipmentWindow(window);
        // As Open does: the shipment is made, and the user learns what cannot be true.
        spoolmar::warnOfBreaches(spoolmar::validate(ship));
    } else {
        spoolmar::reportReadFault(spoolmar::FileRole::Ship, read);
    }
    frame_.updateShipmentCommands();
    // True only when the ship file was read and its window added; the commands are updated either
    // way.
    return static_cast<bool>(read);
}

void ShipmentFileCommands::chooseOpen()
{
    // The start folder is the one last saved for the logged-in user, if there is a user.
    QString start = frame_.usuario ? QString::fromStdString(frame_.usuario->getUltimaPasta()) : QString();
    // A user who never opened a shipment starts where the ships are (the demo folder of
    // a new installation) rather than in whatever folder the program was started from.
    if (start.isEmpty())
        start = QString::fromStdString(ctl_.paths.navios);
    const QString path = frame_.chooseShipmentFile
        ? frame_.chooseShipmentFile(start)
        : chooseFile(qtr("Open Shipment"), qtr("Spoolmar Shipment File (*.vdf)"), QStringLiteral("vdf"), start);
    if (path.isEmpty())
        return;
    openShipment(path);
}

bool ShipmentFileCommands::openShipment(const QString& path)
{
    // A file some window already shows is not opened twice: that window is brought to the front
    // instead, and the result is false.
    for (TfrmCarregamento* w : frame_.shipmentWindows()) {
        if (spoolmar::sameFile(w->fileName().toStdString(), path.toStdString())) {
            reportMessage("File is already opened!", MsgIcon::Warning);
            if (QMdiSubWindow* sub = frame_.subWindowOf(w))
                frame_.mdiArea->setActiveSubWindow(sub);
            return false;
        }
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Another program (here or on another machine) may be editing it: the user learns who
    // and where, and may open it read-only.
    spoolmar::EditLockResult lock;
    // A path with no file behind it skips the lock question altogether.
    if (QFileInfo::exists(absolute)) {
        lock = spoolmar::lockForEditing(&frame_, absolute, holderName());
        // Cancel in the lock question opens nothing, and the commands are not updated.
        if (lock.cancelled)
            return false;
    }
    OpenedShipmentWindow opened = openShipmentWindow(absolute);
    const spoolmar::ReadResult& read = opened.read;
    const bool ok = static_cast<bool>(read);
    if (ok) {
        auto* window = opened.window.release();
        // A non-empty holder means someone else holds the file, so the window opens read-only.
        window->document().holdLock(std::move(lock.lock));
        window->document().setReadOnly(!lock.holder.isEmpty());
        prepare(window);
        frame_.addShipmentWindow(window);
        if (frame_.recentFiles)
            frame_.recentFiles->add(absolute);
        qCInfo(logFiles).noquote() << "opened" << absolute;
        // The breaches are told after the window is added, so the shipment stays open while the
        // user reads them.
        spoolmar::warnOfBreaches(spoolmar::validate(window->carregamento()));
    } else {
        qCWarning(logFiles).noquote() << "could not open" << absolute << "-" << QString::fromStdString(read.detail);
        spoolmar::reportReadFault(spoolmar::FileRole::Shipment, read);
    }
    // The next Open starts where this one ended, whether the file could be read or not.
    const QString& programFolder = frame_.editorLauncher().programFolder;
    // The process's current folder is put back to the program folder whenever one is known.
    if (!programFolder.isEmpty())
        QDir::setCurrent(programFolder);
    if (frame_.usuario)
        frame_.usuario->setUltimaPasta(
            QDir::toNativeSeparators(QFileInfo(path).absolutePath() + QLatin1Char('/')).toStdString());
    frame_.updateShipmentCommands();
    return ok;
}

void ShipmentFileCommands::openFileArgument(const QString& path)
{
    // A .vdn argument, in any case, starts a new shipment from that ship; anything else is opened
    // as a shipment.
    if (path.endsWith(QStringLiteral(".vdn"), Qt::CaseInsensitive))
        newShipment(path);
    else
        openShipment(path);
}

void ShipmentFileCommands::save()
{
    if (TfrmCarregamento* w = frame_.activeShipment())
        w->save();
}

void ShipmentFileCommands::saveAs()
{
    if (TfrmCarregamento* w = frame_.activeShipment())
        w->saveAs();
}

void ShipmentFileCommands::saveAll()
{
    for (TfrmCarregamento* w : frame_.shipmentWindows()) {
        if (QMdiSubWindow* sub = frame_.subWindowOf(w))
            frame_.mdiArea->setActiveSubWindow(sub);  // the user sees which one a Save As dialog is for
        w->save();
    }
}

void ShipmentFileCommands::close()
{
    TfrmCarregamento* w = frame_.activeShipment();
    // Without an active shipment window nothing closes, but the commands are updated either way.
    if (QMdiSubWindow* sub = w ? frame_.subWindowOf(w) : nullptr)
        sub->close();
    frame_.updateShipmentCommands();
}

QString ShipmentFileCommands::holderName() const
{
    // With no user logged in, the holder name is empty.
    if (!frame_.usuario)
        return {};
    const QString login = QString::fromStdString(frame_.usuario->getLogin()).trimmed();
    const QString name = QString::fromStdString(frame_.usuario->getNomeCompleto()).trimmed();
    // For example, the name "Site Planner" with the login "planner" gives "Site Planner
    // (planner)"; an empty name, or one equal to the login, gives the login alone.
    return name.isEmpty() || name == login ? login : QStringLiteral("%1 (%2)").arg(name, login);
}

void ShipmentFileCommands::prepare(TfrmCarregamento* window)
{
    window->lockHolderName = holderName();
    // Qt drops this connection when either the window or the frame is destroyed, so the lambda
    // never runs on a deleted window.
    QObject::connect(window, &TfrmCarregamento::reloadRequested, &frame_, [this, window] { reload(window); });
}

bool ShipmentFileCommands::reload(TfrmCarregamento* window)
{
    const QString path = window->fileName();
    // The file is read into a new window before the old one is touched; a failed read leaves the
    // old window and its lock as they were.
    OpenedShipmentWindow opened = openShipmentWindow(path);
    if (!opened.read) {
        spoolmar::reportReadFault(spoolmar::FileRole::Shipment, opened.read);
        return false;
    }
    auto* fresh = opened.window.release();
    spoolmar::ShipmentDocument& old = window->document();
    // The lock passes straight from the old document to the new one, rather than being released
    // and taken again, and the read-only state carries over.
    fresh->document().holdLock(old.handOverLock());
    fresh->document().setReadOnly(old.isReadOnly());
    // Given up by the user's choice: the old window closes without a question.
    old.markSaved();
    if (QMdiSubWindow* sub = frame_.subWindowOf(window))
        sub->close();
    // The fresh window is prepared like any opened one, so it can be reloaded in its turn.
    prepare(fresh);
    frame_.addShipmentWindow(fresh);
    qCInfo(logFiles).noquote() << "reloaded" << path;
    frame_.updateShipmentCommands();
    return true;
}

void ShipmentFileCommands::offerRecovery()
{
    spoolmar::RecoveryStore* store = spoolmar::RecoveryStore::current();
    if (!store)
        return;
    if (frame_.usuario)
        store->setLogin(QString::fromStdString(frame_.usuario->getLogin()));
    spoolmar::RecoveryOffer::offer(
        *store, [this](std::unique_ptr<spoolmar::RecoverySlot>& slot) { return restore(slot); }, false, &frame_);
    frame_.updateShipmentCommands();
}

bool ShipmentFileCommands::restore(std::unique_ptr<spoolmar::RecoverySlot>& slot)
{
    // The window will carry the original file name, but the content is read from the slot's own
    // copy.
    const spoolmar::RecoveryInfo info = slot->info();
    const QString file = info.file;
    for (TfrmCarregamento* w : frame_.shipmentWindows())
        if (!file.isEmpty() && spoolmar::sameFile(w->fileName().toStdString(), file.toStdString())) {
            reportMessage("File is already opened!", MsgIcon::Warning);
            return false;
        }
    auto shipment = std::make_unique<Carregamento>();
    XmlDocument doc;
    doc.fileName = QFile::encodeName(slot->contentPath()).toStdString();
    // The autosaved content is read before the lock is asked for, so an unreadable slot never
    // takes a lock.
    if (const spoolmar::ReadResult read = readShipment(*shipment, doc); !read) {
        spoolmar::reportReadFault(spoolmar::FileRole::Shipment, read);
        return false;
    }
    spoolmar::EditLockResult lock;
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        lock = spoolmar::lockForEditing(&frame_, file, holderName());
        if (lock.cancelled)
            return false;
    }
    // The window is named after the original file, which may be empty, and not after the slot's
    // copy.
    auto* window = new TfrmCarregamento(std::move(shipment), file, nullptr, TfrmCarregamento::Recovered);
    // Changes were made on the file as it was then: a later change on disk is asked about.
    window->document().disk().track(file, info.baseHash);
    window->document().holdLock(std::move(lock.lock));
    window->document().setReadOnly(!lock.holder.isEmpty());
    window->document().adoptRecovery(std::move(slot));
    prepare(window);
    frame_.addShipmentWindow(window);
    qCInfo(logFiles).noquote() << "restored the autosaved changes of" << (file.isEmpty() ? info.name : file);
    // Unlike the other paths, this one does not update the frame's commands; offerRecovery does
    // that after the offer ends.
    return true;
}
