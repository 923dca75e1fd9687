/*
 * Keeps the structures list of one database and turns each change into a command on the document's
 * undo stack. The commands come back through insertAt, removeAt and replaceAt, which emit the
 * signals views follow. Opening, a new database, Save and Save As settle the file path and the
 * edit lock together: lockFor takes the lock when editing is allowed, and resetTo swaps in list,
 * file and lock at once. readOnly derives its answer from the right to edit and the lock. Opened
 * and saved files are tracked by the disk watcher, opened ones by content hash, and restoreCopy
 * replays an autosaved copy as one grouped step.
 */
#include "pipebook/document/StructureDocument.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUndoStack>

#include "core/formats/StructuresFile.h"
#include "core/formats/XmlDocument.h"
#include "core/shipment/BDEstruturas.h"
#include "core/support/Translation.h"
#include "desktop/DiskWatch.h"
#include "desktop/ReadFaultText.h"
#include "desktop/SaveFaultReport.h"
#include "pipebook/document/StructureCommands.h"
#include "qtadapter/QtTranslation.h"
#include "qtadapter/ReportText.h"

namespace spoolmar::pipebook {

namespace {

// open and saveAs compare paths as strings, so both sides pass through this: ./a/../b.xml and
// b.xml, seen from the same current folder, compare equal.
QString absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

StructureDocument::StructureDocument(QObject* parent) : EditDocument(parent) {}

StructureDocument::~StructureDocument()
{
    // The undo stack empties itself as it goes and would tell views that may be gone.
    undoStack()->blockSignals(true);
    // The document's own signals are blocked too, so nothing connected to it is told of changes
    // during destruction.
    blockSignals(true);
}

void StructureDocument::addStructure(const Estrutura& e, int row)
{
    if (isReadOnly())
        return;
    // Out-of-range rows, -1 included, append: with 5 rows, row -1 or row 9 both become 5.
    if (row < 0 || row > count())
        row = count();
    undoStack()->push(new AddStructureCommand(*this, row, e, false));
}

void StructureDocument::duplicateStructure(int source, const Estrutura& copy)
{
    if (isReadOnly() || source < 0 || source >= count())
        return;
    // The copy lands directly below its source: duplicating row 2 inserts at row 3. Only the
    // source index is checked; the copy's values are taken as given.
    undoStack()->push(new AddStructureCommand(*this, source + 1, copy, true));
}

void StructureDocument::editStructure(int row, const Estrutura& e)
{
    // Values equal to the stored ones push nothing, so the undo stack gets no empty step; the
    // current values are copied as the command's before.
    if (isReadOnly() || row < 0 || row >= count() || at(row) == e)
        return;
    undoStack()->push(new EditStructureCommand(*this, row, at(row), e));
}

void StructureDocument::removeStructures(QList<int> rows)
{
    if (isReadOnly())
        return;
    // Sorting, then dropping repeats, gives the ascending, unique rows RemoveStructuresCommand
    // needs: {4, 1, 4, 9} with five rows yields {1, 4}, with 9 skipped below.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<std::pair<int, Estrutura>> taken;
    // Each row's values are copied now, so undo can put them back.
    for (int r : rows)
        if (r >= 0 && r < count())
            taken.emplace_back(r, at(r));
    // When no valid row remains, no step is pushed.
    if (!taken.empty())
        undoStack()->push(new RemoveStructuresCommand(*this, std::move(taken)));
}

void StructureDocument::setEditingAllowed(bool allowed)
{
    if (editingAllowed_ == allowed)
        return;
    editingAllowed_ = allowed;
    // Losing the right lets go of a held lock at once, so another editor may take the file.
    if (!allowed && editLock())
        editLock()->release();
    emit stateChanged();
}

StructureDocument::ReadOnly StructureDocument::readOnly() const
{
    // The order of checks sets the answer: no right wins over everything. A document with no file
    // yet, or whose lock is held here, is editable. Otherwise a refusal because someone holds the
    // lock reads as HeldByOther, and any other case as NoAccess.
    if (!editingAllowed_)
        return ReadOnly::NoRights;
    const FileEditLock* lock = editLock();
    if (!hasFilePath() || (lock && lock->isHeld()))
        return ReadOnly::No;
    if (lock && lock->refusal() == FileEditLock::Refusal::Held)
        return ReadOnly::HeldByOther;
    return ReadOnly::NoAccess;
}

std::optional<FileEditLock::Holder> StructureDocument::lockHolder() const
{
    const FileEditLock* lock = editLock();
    // There is nothing to report when there is no lock or this document holds it.
    if (!lock || lock->isHeld())
        return std::nullopt;
    return lock->holder();
}

bool StructureDocument::breakLock()
{
    FileEditLock* lock = editLock();
    // Each step runs only if the one before succeeded; a failure anywhere returns false without
    // touching list or file.
    if (!lock || !editingAllowed_ || !lock->breakLock() || !lock->tryAcquire(holderName()))
        return false;
    // Another editor may have saved in the meantime: what is shown must be the file.
    open(filePath());
    emit stateChanged();
    return true;
}

std::unique_ptr<FileEditLock> StructureDocument::lockFor(const QString& path)
{
    // A database with no path gets no lock.
    if (path.isEmpty())
        return nullptr;
    auto lock = std::make_unique<FileEditLock>(path);
    // Without the right to edit, the lock is made but not taken, so lockHolder can still report
    // who has the file.
    if (!editingAllowed_)
        return lock;
    // A lock file there before ours that we can take names an editor that is gone.
    const std::optional<FileEditLock::Holder> before = lock->holder();
    // Cleared first so a takeover from an earlier open does not linger; it is set only when a
    // holder was on file and the acquire succeeded.
    takenOverFrom_.reset();
    if (lock->tryAcquire(holderName()) && before)
        takenOverFrom_ = before;
    return lock;
}

void StructureDocument::newDatabase(const QString& path)
{
    // An empty path stays empty, so lockFor returns no lock.
    const QString file = path.isEmpty() ? QString() : absolute(path);
    // The previous lock is let go before lockFor tries the new path.
    releaseEditLock();
    resetTo({}, file, lockFor(file));
    // A new database has no read content to compare against.
    readHash_.clear();
    disk().track(file, {});
}

spoolmar::ReadResult StructureDocument::open(const QString& path)
{
    const QString file = absolute(path);
    if (!QFileInfo::exists(file))
        return spoolmar::ReadResult::failed(spoolmar::ReadFault::NotFound, file.toStdString());
    // Opening the file again re-reads it under the lock already held.
    const bool again = file == filePath() && editLock() && editLock()->isHeld();
    // Reopening keeps its lock by taking it out of the document; any other file gets a lock of its
    // own.
    std::unique_ptr<FileEditLock> lock = again ? takeEditLock() : lockFor(file);
    // Read under the lock, so that an editor that just saved is read as saved; the hash
    // before the read, so that a change during it counts as one made elsewhere.
    const QByteArray hash = DiskWatch::hashOf(file);
    BDEstruturas db;
    XmlDocument doc;
    // A failed read returns before resetTo, so list, file and lock stay as they were; on a reopen
    // the lock taken out above is handed back first.
    if (spoolmar::ReadResult read = loadDatabase(db, doc, file.toStdString()); !read) {
        if (again)
            setEditLock(std::move(lock));
        return read;
    }
    std::vector<Estrutura> list;
    // The records are copied out of the parsed database in file order.
    list.reserve(static_cast<size_t>(db.numEstruturas()));
    for (int i = 0; i < db.numEstruturas(); ++i)
        list.push_back(*db.estruturaAt(i));
    // For a different file the old lock is released only now, after the new file has read, so a
    // failed open never gives it up.
    if (!again)
        releaseEditLock();
    resetTo(std::move(list), file, std::move(lock));
    // The hash from before the read is kept as the base that restoreCopy compares a copy's base
    // against.
    readHash_ = hash;
    disk().track(file, hash);
    return {};
}

void StructureDocument::resetTo(std::vector<Estrutura> list, const QString& fileName,
                                std::unique_ptr<FileEditLock> lock)
{
    // Views hear aboutToReset before the list changes and wasReset after, then stateChanged for
    // the new file and lock.
    emit aboutToReset();
    list_ = std::move(list);
    setFilePath(fileName);
    setEditLock(std::move(lock));
    restartHistory(true);
    emit wasReset();
    emit stateChanged();
}

spoolmar::SaveResult StructureDocument::save()
{
    using spoolmar::SaveFault;
    using spoolmar::SaveResult;
    // Checks in order: no name; then read-only (HeldByOther with the holder's name when another
    // editor has the file, else NoPermission); then a change made elsewhere that the user declines
    // to overwrite.
    if (!hasFilePath())
        return SaveResult::failed(SaveFault::NoName, {});
    if (isReadOnly()) {
        const std::optional<FileEditLock::Holder> holder = lockHolder();
        return SaveResult::failed(holder ? SaveFault::HeldByOther : SaveFault::NoPermission, filePath().toStdString(),
                                  holder ? holder->name.toStdString() : std::string());
    }
    // Somebody else's change to the file is not overwritten unasked.
    if (!mayOverwrite(filePath()))
        return SaveResult::failed(SaveFault::Declined, filePath().toStdString());
    BDEstruturas db;
    for (const Estrutura& e : list_)
        db.append(e);
    XmlDocument doc;
    doc.fileName = filePath().toStdString();
    if (SaveResult saved = saveDatabase(db, doc); !saved)
        return saved;
    // Tracking and setClean happen only after a good write; a failed write returns before either.
    disk().track(filePath());
    setClean();
    return {};
}

spoolmar::SaveResult StructureDocument::saveAs(const QString& path)
{
    using spoolmar::SaveFault;
    using spoolmar::SaveResult;
    if (path.isEmpty())
        return SaveResult::failed(SaveFault::NoName, {});
    const QString file = absolute(path);
    // The same file after normalising is a plain save under the lock already held.
    if (file == filePath())
        return save();
    if (!editingAllowed_)
        return SaveResult::failed(SaveFault::NoPermission, file.toStdString());
    auto lock = std::make_unique<FileEditLock>(file);
    // The new file is locked before anything changes; the document's path and lock stay untouched
    // until this succeeds.
    if (!lock->tryAcquire(holderName())) {
        // Not held by anybody: the folder takes no lock file, so it takes no database either.
        if (lock->refusal() != FileEditLock::Refusal::Held)
            return SaveResult::failed(SaveFault::NoPermission, file.toStdString());
        const std::optional<FileEditLock::Holder> h = lock->holder();
        return SaveResult::failed(SaveFault::HeldByOther, file.toStdString(), h ? h->name.toStdString() : std::string());
    }
    const QString old = filePath();
    // Path and lock switch together so save runs against the new file under its lock. On failure
    // both are put back and the document stays on its old file.
    std::unique_ptr<FileEditLock> oldLock = takeEditLock();
    setFilePath(file);
    setEditLock(std::move(lock));
    if (SaveResult saved = save(); !saved) {
        setFilePath(old);
        setEditLock(std::move(oldLock));
        return saved;
    }
    // save does not emit stateChanged, so the new file is announced here.
    emit stateChanged();
    return {};
}

bool StructureDocument::restoreCopy(const QString& copyPath, const QByteArray& baseHash)
{
    if (isReadOnly())
        return false;
    BDEstruturas db;
    XmlDocument doc;
    // encodeName turns the path into local 8-bit file-system bytes for the std::string the loader
    // takes.
    if (const spoolmar::ReadResult read = loadDatabase(db, doc, QFile::encodeName(copyPath).toStdString()); !read) {
        spoolmar::reportReadFault(spoolmar::FileRole::Structures, read);
        return false;
    }
    // Row numbers are gathered before the group starts, since the removal inside it changes
    // count().
    QList<int> all;
    for (int r = 0; r < count(); ++r)
        all << r;
    // Removing every row and then appending the copy's rows in file order forms one undo step
    // under this name. Each inner call still pushes its own command.
    groupSteps(N_("Restore Autosaved Changes"), [&] {
        removeStructures(all);
        for (int i = 0; i < db.numEstruturas(); ++i)
            addStructure(*db.estruturaAt(i));
    });
    // The edits were made on the file as it was when the crashed editor read it.
    if (hasFilePath() && !baseHash.isEmpty() && baseHash != readHash_)
        disk().track(filePath(), baseHash);
    return true;
}

bool StructureDocument::writeRecoveryCopy(const QString& path) const
{
    BDEstruturas db;
    for (const Estrutura& e : list_)
        db.append(e);
    XmlDocument doc;
    doc.fileName = QFile::encodeName(path).toStdString();
    // Writes the list like save, but to the given path, with none of the checks, the lock or the
    // tracking.
    return static_cast<bool>(saveDatabase(db, doc));
}

QString StructureDocument::recoverySuffix() const { return QStringLiteral("xml"); }

// Row must be within 0..count(). The callers above clamp or check it, and undo of a removal uses
// rows that were valid then.
void StructureDocument::insertAt(int row, const Estrutura& e)
{
    emit aboutToInsert(row);
    list_.insert(list_.begin() + row, e);
    emit inserted(row);
    // rowTouched lets views bring the row into view after a redo or an undo alike.
    emit rowTouched(row);
}

void StructureDocument::removeAt(int row)
{
    emit aboutToRemove(row);
    list_.erase(list_.begin() + row);
    // The views choose the neighbour to select themselves: among the rows they
    // show, not by a document row that their filter may hide.
    emit removed(row);
}

void StructureDocument::replaceAt(int row, const Estrutura& e)
{
    // No about-to signal here, because the row count stays the same and only the values change.
    list_[static_cast<size_t>(row)] = e;
    emit changed(row);
    emit rowTouched(row);
}

}  // namespace spoolmar::pipebook
