// The file commands of the ship editor's window: new, open under the file's lock, save,
// save as, the save question, and the ships folder.
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "desktop/DiskChangeQuestions.h"
#include "desktop/DiskWatch.h"
#include "desktop/RecoveryOffer.h"
#include "desktop/RecoveryStore.h"

#include "core/containers/Carretel.h"
#include "core/support/Reporter.h"
#include "core/validity/Validity.h"
#include "desktop/BreachText.h"
#include "desktop/SaveFaultReport.h"
#include "desktop/SaveQuestion.h"
#include "core/support/Translation.h"
#include "qtadapter/QtTranslation.h"
#include "qtadapter/ReportText.h"
#include "ship_editor/document/ShipDocument.h"
#include "ship_editor/mainwindow/TfrmMain.h"
#include "ship_editor/views/ShipView.h"
#include "qtadapter/EventLog.h"
#include "desktop/SettingsNoticeText.h"

namespace spoolmar::hullform {

namespace {

// A warning box titled with the application's title; returns the button that was pressed.
QMessageBox::StandardButton ask(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(appTitle()), text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// A reel without an allowed reel type has no dimensions: such a ship is not written.
// The user is told which reels lack one.
bool everyReelHasAType(const Navio& ship)
{
    // Each container that is a Carretel with an empty perm is named in curly quotes; other kinds
    // of container are not checked.
    QStringList without;
    for (const auto& c : ship.containers)
        if (const auto* reel = dynamic_cast<const Carretel*>(c.get()); reel && reel->perm.empty())
            without << QStringLiteral("\u201C%1\u201D").arg(QString::fromStdString(reel->nome));
    if (without.isEmpty())
        return true;
    // The untranslated message id goes with the full text, which adds the names of the reels below
    // the translated message.
    const char* msgid = N_("All Reels must have at least one Reel Type selected!\nFile not saved!");
    reportText(msgid, qtr(msgid) + QStringLiteral("\n\n") + qtr("Reels without a reel type: %1").arg(without.join(QStringLiteral(", "))),
               MsgIcon::Error);
    return false;
}

// Who holds a lock file, as the question to an administrator names them.
QString describeHolder(const FileEditLock::Holder& h)
{
    // For example, name "op", host "h1" and pid 42 give "op (on h1, process 42)".
    const QString who = h.name.isEmpty() ? qtr("an unknown user") : h.name;
    return qtr("%1 (on %2, process %3)").arg(who, h.host).arg(h.pid);
}

}  // namespace

std::unique_ptr<FileEditLock> TfrmMain::lockForEditing(const QString& path, const ShipDocument::Loaded& loaded)
{
    const QString login = QString::fromStdString(doc_->login());
    auto lock = std::make_unique<FileEditLock>(path);
    lockHolder_.clear();
    // A lock file there before ours names the last editor; taking it means its process is gone.
    const std::optional<FileEditLock::Holder> before = lock->holder();
    QString holder;  // who edits the file, when somebody else does
    // There are three outcomes: acquired, held by another editor, or no lock file can be made. An
    // acquired lock that had a holder before means a stale lock was taken over, and the user is
    // told. An acquired lock with no holder before still checks the ship's own lock value.
    if (lock->tryAcquire(login)) {
        if (before) {
            qCInfo(logLocks).noquote() << "lock of" << path << "taken over from" << describeHolder(*before)
                                       << "(editor gone) by" << login;
            reportText("%1 was left locked by %2, whose editor is no longer running.\nThe lock has been taken over.",
                       qtr("%1 was left locked by %2, whose editor is no longer running.\nThe lock has been taken over.")
                           .arg(path, describeHolder(*before)),
                       MsgIcon::Warning);
            return lock;
        }
        // No editor of ours holds it; the file's own value may still name an editor that
        // keeps no lock file.
        const std::string other = doc_->otherHolder(loaded);
        if (other.empty())
            return lock;
        holder = QString::fromStdString(other);
    } else if (lock->refusal() == FileEditLock::Refusal::Held) {
        const auto h = lock->holder();
        holder = h ? describeHolder(*h) : qtr("an unknown user");
    } else {
        reportText("No lock file can be made beside %1; the file is opened read-only.",
                   qtr("No lock file can be made beside %1; the file is opened read-only.").arg(path), MsgIcon::Warning);
        return nullptr;
    }
    // Only a user with all permissions is asked, and the takeover must succeed as well; anyone
    // else, a No, or a failed takeover opens the file read-only and keeps the holder for the
    // read-only note.
    if (doc_->user()->hasAllPermissions()
        && ask(this,
               qtr("This file is already being edited by %1!\nDo you still want to edit it? (This action can cause "
                   "unforeseen consequences)")
                   .arg(holder),
               QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes
        && lock->takeOver(login)) {
        qCInfo(logLocks).noquote() << "lock of" << path << "taken over from" << holder << "by" << login;
        return lock;
    }
    lockHolder_ = holder;
    reportMessage("This file is already being edited!\nOpenning the file for read only.", MsgIcon::Warning);
    return nullptr;
}

bool TfrmMain::ConfirmClose()
{
    // With no ship or a read-only one there is nothing to ask; true lets the caller go on.
    if (!doc_->hasShip() || doc_->isReadOnly())
        return true;
    // A form's edits are applied or dropped as the user says, never silently.
    commitPendingName();
    if (!settlePendingForms())
        return false;
    if (doc_->isModified()) {
        switch (askToSave(this, doc_->displayName(qtr("New File")))) {
        case SaveAnswer::Save:
            // Asked to save, the user keeps the ship when the save did not happen (refused,
            // cancelled or failed) rather than losing the changes.
            if (!ActSalvarExecute())
                return false;
            break;
        case SaveAnswer::Discard: break;
        case SaveAnswer::Cancel: return false;
        }
    }
    // The file name is read before the release, for the warning.
    const QString file = doc_->fileName();
    // A failed release still returns true: the close goes on, and the user is only warned.
    if (!doc_->releaseLock())
        reportText("Another editor took over the lock of %1; the file was left as it is there.",
                   qtr("Another editor took over the lock of %1; the file was left as it is there.").arg(file),
                   MsgIcon::Warning);
    return true;
}

void TfrmMain::offerRecovery()
{
    RecoveryStore* store = RecoveryStore::current();
    // With no store, or no right to edit ships, nothing is offered.
    if (!store || !doc_->mayEditShips())
        return;
    store->setLogin(QString::fromStdString(doc_->login()));
    RecoveryOffer::offer(
        *store, [this](std::unique_ptr<RecoverySlot>& slot) { return restoreRecovered(slot); }, true, this);
}

bool TfrmMain::restoreRecovered(std::unique_ptr<RecoverySlot>& slot)
{
    const RecoveryInfo info = slot->info();
    // A slot that names an existing file reopens it, lock included; otherwise, for a file that is
    // gone or a ship never saved, a new ship is started after the usual save question.
    if (!info.file.isEmpty() && QFileInfo::exists(info.file)) {
        if (!openFile(info.file))
            return false;
    } else {
        if (!ConfirmClose())
            return false;
        ResetEditor();
        doc_->newShip(::tr("New Ship"));
    }
    // Returning false here leaves the slot with its caller.
    if (doc_->isReadOnly()) {
        reportText("%1 is open read-only here: its autosaved changes are kept for a later start.",
                   qtr("%1 is open read-only here: its autosaved changes are kept for a later start.")
                       .arg(QDir::toNativeSeparators(info.file)),
                   MsgIcon::Warning);
        return false;
    }
    // The slot moves to the document only after its content has been restored; on failure the
    // caller keeps it.
    if (!doc_->restoreCopy(slot->contentPath(), info.baseHash))
        return false;
    doc_->adoptRecovery(std::move(slot));
    qCInfo(logFiles).noquote() << "restored the autosaved changes of" << (info.file.isEmpty() ? info.name : info.file);
    return true;
}

void TfrmMain::fileChangedOnDisk(const QString& path)
{
    // On Reload the pages are reset and the file is read again, and a successful reload ends here;
    // keeping this version, or a reload that fails, ends at acceptDiskState.
    if (askReloadOrKeep(this, path, doc_->isModified()) == DiskChangeAnswer::Reload) {
        ResetEditor();
        if (presenter_.present(doc_->reload()))
            return;
    }
    doc_->disk().acceptDiskState();
}

void TfrmMain::ActNovoExecute()
{
    // These are the same conditions that enable New, tested again for direct calls; ConfirmClose
    // comes last, so the save question is asked only when a new ship may be made.
    if (!userArrived_ || !doc_->mayEditShips() || !ConfirmClose())
        return;
    ResetEditor();
    doc_->newShip(::tr("New Ship"));
    pages->setCurrentIndex(0);
}

bool TfrmMain::ActAbrirExecute()
{
    const QString path = chooseOpenFile(QString::fromStdString(paths.navios));
    return !path.isEmpty() && openFile(path);
}

bool TfrmMain::openFile(const QString& path)
{
    // Read aside first: a file that does not read leaves the ship being edited, and
    // its lock, as they were.
    ShipDocument::Loaded loaded;
    if (!presenter_.present(ShipDocument::read(path, loaded)))
        return false;
    if (!ConfirmClose())
        return false;
    // The save question may just have written this very file: take what is there now.
    if (!presenter_.present(ShipDocument::read(path, loaded))) {
        // The old ship was already given up by ConfirmClose, so the window is emptied rather than
        // left showing it.
        ResetEditor();
        doc_->clear();
        return false;
    }
    ResetEditor();
    lockHolder_.clear();
    std::unique_ptr<FileEditLock> lock;
    // Without a user or the permission, no lock is sought and the file opens read-only.
    if (userArrived_ && doc_->mayEditShips())
        lock = lockForEditing(path, loaded);
    // take installs the read ship with the lock, or with none, and presentLock reports its result.
    presenter_.presentLock(doc_->take(std::move(loaded), std::move(lock)));
    qCInfo(logFiles).noquote() << "opened" << path << (doc_->isReadOnly() ? "read-only" : "for editing");
    tabView->RedrawView();
    tabView->PlaceMarkers();
    pages->setCurrentIndex(0);
    // Rule breaches are only warned about once the ship is shown; they do not stop the open.
    spoolmar::warnOfBreaches(spoolmar::validate(doc_->ship()));
    return true;
}

bool TfrmMain::ActSalvarExecute()
{
    // Pending edits are committed first; a refused value ends the save with false, which
    // ConfirmClose treats as keeping the ship.
    if (!doc_->hasShip() || doc_->isReadOnly() || !commitPendingEdits())
        return false;
    if (!everyReelHasAType(doc_->ship()))
        return false;
    // A ship never saved has no file: Save then acts as Save As, starting in the ships folder, and
    // a cancelled chooser gives false.
    if (doc_->state() == ShipDocument::State::NewShip) {
        const QString path = chooseSaveFile(QString::fromStdString(paths.navios));
        return !path.isEmpty() && presenter_.present(doc_->saveAs(path));
    }
    return presenter_.present(doc_->save());
}

bool TfrmMain::ActSalvarComoExecute()
{
    if (!doc_->hasShip() || doc_->isReadOnly() || !commitPendingEdits())
        return false;
    if (!everyReelHasAType(doc_->ship()))
        return false;
    // A new ship's chooser opens in the ships folder; a ship with a file starts at its own path.
    const QString preset = doc_->state() == ShipDocument::State::NewShip ? QString::fromStdString(paths.navios)
                                                                           : doc_->fileName();
    const QString path = chooseSaveFile(preset);
    return !path.isEmpty() && presenter_.present(doc_->saveAs(path));
}

void TfrmMain::ActPastaNaviosExecute()
{
    if (!doc_->mayEditShips())
        return;
    const QString folder = chooseFolder(QString::fromStdString(paths.navios));
    if (folder.isEmpty())
        return;
    // The settings are read again before only navios is changed and written back, so the write
    // starts from what is stored now; notices from the read are reported.
    spoolmar::reportSettingsNotices(paths.ler());
    paths.navios = folder.toStdString();
    // A failed write is reported, but the new folder stays in memory for this run.
    if (const SaveResult saved = paths.gravar(); !saved)
        reportSaveFault(saved);
}

}  // namespace spoolmar::hullform
