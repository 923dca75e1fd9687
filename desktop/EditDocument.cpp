/*
 * Keeps the machinery shared by every editor's document. Every change passes through the undo
 * stack: its clean state is what "modified" means, and each index change starts a one-shot timer
 * that later writes a recovery copy. That copy goes into a slot taken from the current
 * RecoveryStore the first time it is needed, and the subclass's writeRecoveryCopy fills it. The
 * slot is removed when the history returns to clean, when the document is destroyed, or when a
 * slot is adopted while nothing is modified. DiskWatch keeps the path and hash of the file as last
 * known here; mayOverwrite uses them to ask before writing over a change made elsewhere.
 */
#include "desktop/EditDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QUndoStack>

#include "desktop/DiskChangeQuestions.h"
#include "desktop/DiskWatch.h"
#include "desktop/RecoveryStore.h"
#include "qtadapter/FileEditLock.h"

namespace spoolmar {

// Shared by all documents and read each time the timer is started, so a new value affects only
// timers started afterwards.
int EditDocument::autosaveDelayMs = 60 * 1000;

EditDocument::EditDocument(QObject* parent)
    : QObject(parent), undo_(new QUndoStack(this)), disk_(new DiskWatch(this))
{
    // cleanChanged fires only when the clean state flips, so modifiedChanged flips with it and
    // never repeats a value.
    connect(undo_, &QUndoStack::cleanChanged, this, [this](bool clean) {
        // Saved, or undone back to the file: there is nothing left to recover.
        if (clean)
            dropRecovery();
        emit modifiedChanged(!clean);
    });
    // indexChanged fires on every push, undo and redo, so an undo that still leaves changes also
    // schedules a copy.
    connect(undo_, &QUndoStack::indexChanged, this, [this] { changeMade(); });
    connect(disk_, &DiskWatch::changed, this, &EditDocument::changedOnDisk);
    // The default asks with no parent window; windows may replace it, and an empty function makes
    // mayOverwrite refuse the write.
    askOverwriteChanged = [](const QString& path) { return askOverwriteChangedFile(nullptr, path); };
    // Single-shot and never restarted while active, so the first change not yet copied fixes when
    // the copy is written.
    autosave_.setSingleShot(true);
    connect(&autosave_, &QTimer::timeout, this, [this] { autosaveNow(); });
}

EditDocument::~EditDocument()
{
    // Closed: its changes were saved or given up; a crash never comes here.
    dropRecovery();
    releaseEditLock();
}

bool EditDocument::isModified() const { return !undo_->isClean(); }

// Every step the callback pushes between beginMacro and endMacro becomes one undo command; the
// message id is stored as the macro's text.
void EditDocument::groupSteps(const char* msgid, const std::function<void()>& changes)
{
    undo_->beginMacro(QString::fromUtf8(msgid));
    changes();
    undo_->endMacro();
}

QString EditDocument::displayName(const QString& untitled) const
{
    return filePath_.isEmpty() ? untitled : QFileInfo(filePath_).fileName();
}

void EditDocument::setClean() { undo_->setClean(); }

// With clean false, resetClean leaves no clean index, so every state of the new history counts as
// modified until a save calls setClean.
void EditDocument::restartHistory(bool clean)
{
    undo_->clear();
    if (clean)
        undo_->setClean();
    else
        undo_->resetClean();
    // A document started afresh (another file, a new one) has no changes to recover.
    if (clean || undo_->count() == 0)
        dropRecovery();
}

void EditDocument::setEditLock(std::unique_ptr<FileEditLock> lock) { lock_ = std::move(lock); }

std::unique_ptr<FileEditLock> EditDocument::takeEditLock() { return std::move(lock_); }

void EditDocument::releaseEditLock()
{
    if (lock_)
        lock_->release();
    lock_.reset();
}

// Returns true when target is empty or no file is known on disk. Otherwise it compares canonical
// paths when both files exist, so links to the same file match; it falls back to absolute paths
// when one of them is missing, for example after the file was deleted.
bool EditDocument::mayOverwrite(const QString& target)
{
    if (target.isEmpty() || disk_->path().isEmpty())
        return true;
    const QFileInfo a(target), b(disk_->path());
    const bool own = a.exists() && b.exists() ? a.canonicalFilePath() == b.canonicalFilePath()
                                              : a.absoluteFilePath() == b.absoluteFilePath();
    if (!own || !disk_->changedOnDisk())
        return true;
    // Only a write over the document's own file, when that file changed on disk, gets here; with
    // no askOverwriteChanged set the write is refused.
    return askOverwriteChanged && askOverwriteChanged(target);
}

// The base keeps no copy, so autosaveNow returns false for a document that does not override this.
bool EditDocument::writeRecoveryCopy(const QString&) const { return false; }

QString EditDocument::recoverySuffix() const { return QStringLiteral("xml"); }

QString EditDocument::untitledName() const { return {}; }

void EditDocument::changeMade()
{
    // With neither a store nor a slot no copy could ever be written, so no timer is started.
    if (!RecoveryStore::current() && !slot_)
        return;
    // A minute after the first change not yet copied: edits that go on for long are
    // still copied every minute, not put off until the user pauses.
    if (isModified() && !autosave_.isActive())
        autosave_.start(autosaveDelayMs);
}

bool EditDocument::autosaveNow()
{
    // Stopped first, so a direct call is not followed by the timer firing again.
    autosave_.stop();
    if (!isModified())
        return false;
    if (!slot_) {
        RecoveryStore* store = RecoveryStore::current();
        if (!store)
            return false;
        // A slot is created only once; later copies reuse it. If the store cannot create one,
        // nothing is written.
        slot_ = store->create(recoverySuffix());
        if (!slot_)
            return false;
    }
    RecoveryInfo info;
    // Prefers the current store's values; an adopted slot without a store keeps those it was
    // restored with.
    info.program = RecoveryStore::current() ? RecoveryStore::current()->program() : slot_->info().program;
    info.login = RecoveryStore::current() ? RecoveryStore::current()->login() : slot_->info().login;
    info.file = filePath_;
    info.name = filePath_.isEmpty() ? untitledName() : QFileInfo(filePath_).fileName();
    info.host = QSysInfo::machineHostName();
    info.pid = QCoreApplication::applicationPid();
    // Records the hash DiskWatch knows for the file the edits were made on.
    info.baseHash = disk_->knownHash();
    info.saved = QDateTime::currentDateTime();
    return slot_->write(info, [this](const QString& path) { return writeRecoveryCopy(path); });
}

// Removes any slot this document already holds before taking the new one. A document with nothing
// modified removes the adopted slot at once, because it holds nothing to recover.
void EditDocument::adoptRecovery(std::unique_ptr<RecoverySlot> slot)
{
    dropRecovery();
    slot_ = std::move(slot);
    if (slot_ && !isModified())
        dropRecovery();
}

// The timer is stopped even when there is no slot, so no copy is written after the changes were
// saved or undone.
void EditDocument::dropRecovery()
{
    autosave_.stop();
    if (!slot_)
        return;
    slot_->remove();
    slot_.reset();
}

} // namespace spoolmar
