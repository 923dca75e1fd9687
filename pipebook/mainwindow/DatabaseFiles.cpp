/*
 * Carries out the file commands of the structure editor on one StructureDocument, asking the user
 * wherever a step would lose changes or break a lock. New, Open and a restore into another file
 * first pass maySave, then hand the document's result to presenter_, which reports any failure. A
 * successful open is followed by tellReadOnly, which explains a read-only state, and by a check of
 * the loaded structures. At start openAtStart opens the given file and only then offers autosaved
 * recoveries. When chooseOpenFile or chooseSaveFile are set, ask uses them instead of building a
 * QFileDialog.
 */
#include "pipebook/mainwindow/DatabaseFiles.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "core/support/Reporter.h"
#include "core/validity/Validity.h"
#include "desktop/BreachText.h"
#include "desktop/DiskChangeQuestions.h"
#include "desktop/DiskWatch.h"
#include "desktop/DocumentPresenter.h"
#include "desktop/RecoveryOffer.h"
#include "desktop/RecoveryStore.h"
#include "desktop/ReadFaultText.h"
#include "desktop/SaveQuestion.h"
#include "pipebook/document/StructureDocument.h"
#include "pipebook/mainwindow/ReadOnlyBanner.h"
#include "qtadapter/QtTranslation.h"
#include "qtadapter/ReportText.h"
#include "qtadapter/EventLog.h"

namespace spoolmar::pipebook {

DatabaseFiles::DatabaseFiles(StructureDocument& doc, QWidget* window) : QObject(window), doc_(doc), window_(window)
{
    // The document calls this hook when it must ask whether to overwrite a file that changed on
    // disk; the question is shown over window_.
    doc_.askOverwriteChanged = [this](const QString& path) { return askOverwriteChangedFile(window_, path); };
    // Somebody else changed the database: the user decides at once, not at the next save.
    connect(&doc_, &EditDocument::changedOnDisk, this, [this](const QString& path) {
        // Keeping the edits, or choosing Reload when the reopen fails, both end in acceptDiskState
        // on the document's disk watch.
        if (askReloadOrKeep(window_, path, doc_.isModified()) == DiskChangeAnswer::Reload && presenter_.present(doc_.open(path)))
            return;
        doc_.disk().acceptDiskState();
    });
}

void DatabaseFiles::openAtStart(const QString& path)
{
    openFirst(path);
    // Recovery comes after the first open, so restoreRecovered can see that a slot belongs to the
    // database already open and restore into it without reopening.
    offerRecovery();
}

void DatabaseFiles::offerRecovery()
{
    RecoveryStore* store = RecoveryStore::current();
    // Without a recovery store, or for a user without the right to edit, nothing is offered.
    if (!store || !doc_.editingAllowed())
        return;
    // The store gets the same holder name that the document uses.
    store->setLogin(doc_.holderName());
    // Each slot the user chooses to restore comes back through restoreRecovered, and its bool
    // result goes back to the offer.
    RecoveryOffer::offer(
        *store, [this](std::unique_ptr<RecoverySlot>& slot) { return restoreRecovered(slot); }, true, window_);
}

bool DatabaseFiles::restoreRecovered(std::unique_ptr<RecoverySlot>& slot)
{
    const RecoveryInfo info = slot->info();
    // A slot belongs to the open database only when its file, made absolute, equals
    // doc_.fileName(). A slot with no file is never a match, so it gets a new untitled document.
    const bool here = !info.file.isEmpty() && QFileInfo(info.file).absoluteFilePath() == doc_.fileName();
    if (!here) {
        if (!maySave())
            return false;
        // A file still on disk is opened as the base for the changes. A file that is gone, or that
        // was never saved, becomes a new database under that name, which is empty when untitled.
        if (!info.file.isEmpty() && QFileInfo::exists(info.file)) {
            if (!presenter_.present(doc_.open(info.file)))
                return false;
        } else {
            doc_.newDatabase(info.file);
        }
    }
    // The file just opened may be held by another editor or sit in a folder that cannot be
    // written. Then nothing is restored and the user is told why.
    if (doc_.isReadOnly()) {
        tellReadOnly();
        return false;
    }
    // restoreCopy gets the slot's saved content and the hash of the file it was based on. On false
    // the slot stays untouched with the caller.
    if (!doc_.restoreCopy(slot->contentPath(), info.baseHash))
        return false;
    // Only after a successful restore does the document take over the slot, which empties the
    // caller's unique_ptr.
    doc_.adoptRecovery(std::move(slot));
    qCInfo(logFiles).noquote() << "restored the autosaved changes of" << (info.file.isEmpty() ? info.name : info.file);
    return true;
}

void DatabaseFiles::openFirst(const QString& path)
{
    if (path.isEmpty()) {
        doc_.newDatabase();
        return;
    }
    // A missing file is reported as NotFound, yet the new document keeps its path so Save writes
    // there.
    if (!QFileInfo::exists(path)) {
        // A database still to be made: Save creates it where the settings expect it.
        presenter_.present(spoolmar::ReadResult::failed(spoolmar::ReadFault::NotFound, path.toStdString()));
        doc_.newDatabase(path);
        // Reports a lock taken over and the read-only reason of the document as it now stands.
        tellReadOnly();
        return;
    }
    // A file that cannot be read is never overwritten unasked: the editor starts on an
    // untitled database instead.
    if (!presenter_.present(doc_.open(path))) {
        doc_.newDatabase();
        return;
    }
    qCInfo(logFiles).noquote() << "opened" << doc_.fileName() << (doc_.isReadOnly() ? "read-only" : "for editing");
    tellReadOnly();
    // The structures are checked as read and any broken rule is shown; the database stays open
    // either way.
    spoolmar::warnOfBreaches(spoolmar::validate(doc_.structures()));
}

void DatabaseFiles::newDatabase()
{
    // A user without the right to edit cannot start a new database, and a cancelled or failed save
    // keeps the current one.
    if (doc_.editingAllowed() && maySave())
        doc_.newDatabase();
}

void DatabaseFiles::open()
{
    // Starts in the folder of the open database, or leaves the folder unset for an untitled one.
    const QString path = ask(false, startFolder());
    if (!path.isEmpty())
        openFile(path);
}

bool DatabaseFiles::openFile(const QString& path)
{
    // maySave runs before doc_.open replaces the contents. False covers a cancel, a failed save
    // and a failed open alike.
    if (!maySave() || !presenter_.present(doc_.open(path)))
        return false;
    qCInfo(logFiles).noquote() << "opened" << doc_.fileName() << (doc_.isReadOnly() ? "read-only" : "for editing");
    tellReadOnly();
    spoolmar::warnOfBreaches(spoolmar::validate(doc_.structures()));
    return true;
}

bool DatabaseFiles::save()
{
    // A read-only database is never saved in place.
    if (doc_.isReadOnly())
        return false;
    // An untitled database has no path yet, so Save becomes Save As.
    if (doc_.fileName().isEmpty())
        return saveAs();
    const bool ok = presenter_.present(doc_.save());
    qCInfo(logFiles).noquote() << (ok ? "saved" : "could not save") << doc_.fileName();
    return ok;
}

bool DatabaseFiles::saveAs()
{
    // Save As checks only the user's right, not the read-only state, so a database held by another
    // editor or in a folder that cannot be written can still go to a new path.
    if (!doc_.editingAllowed())
        return false;
    const QString path = ask(true, startFolder());
    if (path.isEmpty())
        return false;
    const bool ok = presenter_.present(doc_.saveAs(path));
    qCInfo(logFiles).noquote() << (ok ? "saved" : "could not save") << path;
    return ok;
}

bool DatabaseFiles::maySave()
{
    // No question when nothing changed, nor when the database is read-only, since save would
    // refuse it anyway.
    if (!doc_.isModified() || doc_.isReadOnly())
        return true;
    switch (askToSave(window_, doc_.displayName(qtr("Untitled")))) {
    // save may fall back to Save As; a cancelled dialog or a failed write returns false and keeps
    // the changes.
    case SaveAnswer::Save: return save();
    case SaveAnswer::Discard: return true;
    case SaveAnswer::Cancel: return false;
    }
    return false;
}

void DatabaseFiles::retryEditing()
{
    // An untitled database has nothing to read again; on success tellReadOnly says whether it is
    // still held.
    if (!doc_.fileName().isEmpty() && presenter_.present(doc_.open(doc_.fileName())))
        tellReadOnly();
}

void DatabaseFiles::takeOver()
{
    const auto h = doc_.lockHolder();
    // With no recorded holder there is no lock to take over.
    if (!h)
        return;
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(appTitle()),
                    qtr("The database is held by %1, which this computer cannot check.\n"
                        "Take it over only if that editor is closed or its computer stopped: "
                        "changes saved there later would overwrite yours.\n\nTake the database over?")
                        .arg(holderText(doc_)),
                    QMessageBox::Yes | QMessageBox::No, window_);
    // No is the default, so Enter alone never takes the lock.
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(qtr("Yes"));
    box.button(QMessageBox::No)->setText(qtr("No"));
    if (box.exec() != QMessageBox::Yes)
        return;
    // If breaking the lock fails, tellReadOnly explains the state the document is still in.
    const bool taken = doc_.breakLock();
    qCInfo(logLocks).noquote() << (taken ? "lock taken over from" : "could not take the lock over from")
                               << holderText(doc_) << "on" << doc_.fileName();
    if (!taken)
        tellReadOnly();
}

void DatabaseFiles::tellReadOnly()
{
    // When the document hands back a holder whose lock was taken over, the user hears of it before
    // the read-only reason.
    if (const auto before = doc_.takeLockTakenOver())
        tellLockTakenOver(doc_.fileName(), describeLockHolder(*before));
    switch (doc_.readOnly()) {
    case StructureDocument::ReadOnly::HeldByOther:
        reportText("This structures database is being edited by %1.\nIt is opened read-only.",
                   qtr("This structures database is being edited by %1.\nIt is opened read-only.")
                       .arg(holderText(doc_)),
                   MsgIcon::Warning);
        break;
    case StructureDocument::ReadOnly::NoAccess:
        reportText("The folder of %1 cannot be written.\nThe database is opened read-only.",
                   qtr("The folder of %1 cannot be written.\nThe database is opened read-only.")
                       .arg(QDir::toNativeSeparators(doc_.fileName())),
                   MsgIcon::Warning);
        break;
    default:
        // Without the right to edit, the strip above the table says so; a box at every
        // file would only be in the way.
        break;
    }
}

QString DatabaseFiles::startFolder() const
{
    // Empty for an untitled database, which leaves the starting folder to QFileDialog.
    return doc_.fileName().isEmpty() ? QString() : QFileInfo(doc_.fileName()).absolutePath();
}

QString DatabaseFiles::ask(bool save, const QString& folder)
{
    // A chooser that is set replaces the dialog entirely for that direction.
    if (save && chooseSaveFile)
        return chooseSaveFile(folder);
    if (!save && chooseOpenFile)
        return chooseOpenFile(folder);
    QFileDialog dlg(window_, save ? qtr("Save Structures Database As") : qtr("Open Structures Database"), folder,
                    qtr("Structures Database (*.xml)") + QStringLiteral(";;") + qtr("All Files (*)"));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a new name; opening accepts only an existing file.
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without a suffix gets .xml.
    dlg.setDefaultSuffix(QStringLiteral("xml"));
    // Cancel, or no file chosen, gives an empty path, which every caller here treats as Cancel.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

}  // namespace spoolmar::pipebook
