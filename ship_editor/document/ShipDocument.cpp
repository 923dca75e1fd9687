#include "ship_editor/document/ShipDocument.h"

#include <sstream>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QUndoStack>

#include "core/formats/LockAttributeText.h"
#include "core/formats/ShipFile.h"
#include "core/support/Translation.h"
#include "desktop/DiskWatch.h"
#include "core/support/Reporter.h"
#include "qtadapter/QtTranslation.h"
#include "ship_editor/document/ShipSnapshotCommand.h"
#include "qtadapter/EventLog.h"
#include "desktop/ReadFaultText.h"
#include "desktop/SaveFaultReport.h"

namespace spoolmar::hullform {

namespace {

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// The lock value stored in a ship file; empty when it does not read. A file that is not a
// ship may be replaced by a save the user chose: nobody holds it, and the save itself says
// when it cannot be written.
std::string lockOfFile(const QString& path)
{
    XmlDocument doc;
    doc.fileName = path.toStdString();
    if (!doc.load())
        return {};
    return doc.doc.child("SpoolmarShip").attribute("lock").value();
}

// Sets the lock value of the ship file at path as it is on disk now, only while it is
// expected (the file's other content is kept as it stands there, never replaced by
// ours). False when the value was not expected or the file could not be read or written;
// the user learns why, unless the file is simply gone (nothing is then held).
bool setLockOnDisk(const std::string& path, const std::string& expected, const std::string& value)
{
    const spoolmar::LockChange change = spoolmar::setLockInFile(path, "SpoolmarShip", value, expected);
    if (!change.read) {
        if (change.read.fault != spoolmar::ReadFault::NotFound)
            spoolmar::reportReadFault(spoolmar::FileRole::Ship, change.read);
        return false;
    }
    if (!change.saved)
        spoolmar::reportSaveFault(change.saved);
    return static_cast<bool>(change);
}

}  // namespace

QByteArray ShipDocument::hashOfFile(const QString& path) { return DiskWatch::hashOf(path); }

ShipDocument::ShipDocument(QObject* parent) : EditDocument(parent) {}

ShipDocument::~ShipDocument() = default;

QString ShipDocument::fileName() const
{
    if (state_ == State::NewShip)
        return qtr("New File");
    return filePath();
}

void ShipDocument::setUser(const Usuario& u)
{
    user_ = u;
    emit stateChanged();
}

bool ShipDocument::change(const char* msgid, const std::function<void(Navio&)>& edit)
{
    if (!beginChange())
        return false;
    edit(ship_);
    endChange(msgid);
    return true;
}

bool ShipDocument::beginChange()
{
    if (state_ == State::NoFile || readOnly_ || changing())
        return false;
    before_ = snapshot();
    return true;
}

Navio* ShipDocument::editableShip() { return changing() ? &ship_ : nullptr; }

void ShipDocument::endChange(const char* msgid)
{
    if (!changing())
        return;
    std::string before = std::move(before_);
    before_.clear();
    std::string after = snapshot();
    if (after != before)
        undoStack()->push(new ShipSnapshotCommand(*this, msgid, std::move(before), std::move(after)));
    emit shipChanged();
}

std::string ShipDocument::snapshot() const
{
    pugi::xml_document d;
    pugi::xml_node root = d.append_child("Snapshot");
    writeNavio(ship_, root);
    std::ostringstream out;
    d.save(out, "", pugi::format_raw);
    return out.str();
}

spoolmar::ReadResult ShipDocument::restore(const std::string& xml)
{
    // Read into a fresh ship and take it only when whole: a snapshot that does not read
    // (this program wrote it, so it should) must not leave an emptied or half-read ship.
    const std::string path = filePath().toStdString();
    pugi::xml_document d;
    if (const pugi::xml_parse_result parsed = d.load_string(xml.c_str()); !parsed)
        return spoolmar::ReadResult::failed(spoolmar::ReadFault::NotWellFormed, path,
                                            std::string("undo history: ") + parsed.description());
    Navio restored;
    restored.lock = ship_.lock;
    try {
        readNavio(restored, d.child("Snapshot"));
    } catch (const FileFormatError& e) {
        return spoolmar::ReadResult::failed(spoolmar::ReadFault::BadContent, path,
                                            std::string("undo history: ") + e.what());
    }
    ship_ = std::move(restored);
    assignGroups(ship_);
    emit shipChanged();
    return {};
}

void ShipDocument::assignGroups(Navio& ship)
{
    for (const auto& c : ship.containers) {
        if (!c)
            continue;
        std::string group;
        for (const auto& g : ship.grupos)
            if (g.contains(c.get())) {
                group = g.nome;
                break;
            }
        c->setGroup(group);
    }
}

void ShipDocument::newShip(const std::string& name)
{
    ship_.reset();
    ship_.nome = name;
    xml_ = XmlDocument();
    setFilePath({});
    state_ = State::NewShip;
    readOnly_ = false;
    lockHeld_ = false;
    releaseEditLock();
    disk().track({});
    before_.clear();
    restartHistory(true);
    emit stateChanged();
    emit shipChanged();
}

spoolmar::ReadResult ShipDocument::read(const QString& path, Loaded& out)
{
    out.xml.fileName = path.toStdString();
    out.diskHash = hashOfFile(path);
    return loadShip(out.ship, out.xml);
}

std::string ShipDocument::otherHolder(const Loaded& loaded) const
{
    if (loaded.ship.lock.empty() || loaded.ship.lock == login())
        return {};
    return loaded.ship.lock;
}

spoolmar::SaveResult ShipDocument::take(Loaded loaded, std::unique_ptr<FileEditLock> editLock)
{
    spoolmar::SaveResult locked;
    ship_ = std::move(loaded.ship);
    xml_ = std::move(loaded.xml);
    setFilePath(QString::fromStdString(xml_.fileName));
    readHash_ = loaded.diskHash;
    disk().track(filePath(), loaded.diskHash);
    assignGroups(ship_);
    state_ = State::File;
    readOnly_ = true;
    lockHeld_ = false;
    releaseEditLock();
    // The document was read a moment ago: writing it with the new lock changes nothing else.
    if (editLock && !login().empty()) {
        locked = writeLock(ship_, xml_, login());
        if (locked) {
            readOnly_ = false;
            lockHeld_ = true;
            setEditLock(std::move(editLock));
            disk().track(filePath());
        }
    }
    before_.clear();
    restartHistory(true);
    emit stateChanged();
    emit shipChanged();
    return locked;
}

bool ShipDocument::lockBroken() const
{
    return lockHeld_ && editLock() && !editLock()->stillHeld();
}

spoolmar::SaveResult ShipDocument::save()
{
    if (state_ != State::File)
        return spoolmar::SaveResult::failed(spoolmar::SaveFault::NoName, {});
    return saveAs(filePath());
}

spoolmar::SaveResult ShipDocument::saveAs(const QString& path)
{
    const spoolmar::SaveResult saved = saveTo(path);
    qCInfo(logFiles).noquote() << (saved ? "saved" : "could not save") << path;
    return saved;
}

spoolmar::SaveResult ShipDocument::saveTo(const QString& target)
{
    using spoolmar::SaveFault;
    using spoolmar::SaveResult;
    const std::string where = target.toStdString();
    if (target.isEmpty())
        return SaveResult::failed(SaveFault::NoName, {});
    if (state_ == State::NoFile || readOnly_)
        return SaveResult::failed(SaveFault::NoPermission, where, "read-only");
    const QString oldFile = filePath();
    const bool hadFile = state_ == State::File;
    const bool elsewhere = !hadFile || !sameFile(target, oldFile);
    // Another editor's file is not overwritten from here: its holder would lose their work.
    std::unique_ptr<FileEditLock> targetLock;
    if (elsewhere) {
        if (QFileInfo::exists(target)) {
            const std::string holder = lockOfFile(target);
            if (!holder.empty() && holder != login())
                return SaveResult::failed(SaveFault::HeldByOther, where, holder);
        }
        targetLock = std::make_unique<FileEditLock>(target);
        if (!targetLock->tryAcquire(QString::fromStdString(login()))) {
            if (targetLock->refusal() == FileEditLock::Refusal::Held) {
                const std::optional<FileEditLock::Holder> h = targetLock->holder();
                return SaveResult::failed(SaveFault::HeldByOther, where, h ? h->name.toStdString() : std::string());
            }
            targetLock.reset();  // a folder where no lock file can be made: the save itself says more
        }
    } else {
        // Our lock was taken over: the file is the new holder's now.
        if (lockBroken())
            return SaveResult::failed(SaveFault::HeldByOther, where);
        // Somebody wrote the file since it was read here: their work is not overwritten unasked.
        if (!mayOverwrite(target))
            return SaveResult::failed(SaveFault::Declined, where);
    }
    const std::string oldLock = ship_.lock;
    ship_.lock = login();
    xml_.fileName = target.toStdString();
    if (SaveResult saved = saveShip(ship_, xml_); !saved) {
        xml_.fileName = oldFile.toStdString();
        ship_.lock = oldLock;
        return saved;
    }
    // The file left behind is no longer edited here: let others have it.
    if (elsewhere) {
        if (hadFile && lockHeld_ && !lockBroken())
            setLockOnDisk(oldFile.toStdString(), login(), "");
        releaseEditLock();
        setEditLock(std::move(targetLock));
    }
    setFilePath(target);
    disk().track(target);
    state_ = State::File;
    lockHeld_ = !login().empty();
    setClean();
    emit stateChanged();
    return {};
}

bool ShipDocument::releaseLock()
{
    bool ours = true;
    if (state_ == State::File && lockHeld_) {
        // Taken over by another editor: neither the file nor their lock is ours to touch.
        ours = !lockBroken();
        if (ours)
            setLockOnDisk(xml_.fileName, login(), "");
    }
    releaseEditLock();
    lockHeld_ = false;
    return ours;
}

void ShipDocument::clear()
{
    ship_.reset();
    xml_ = XmlDocument();
    setFilePath({});
    state_ = State::NoFile;
    readOnly_ = false;
    lockHeld_ = false;
    releaseEditLock();
    disk().track({});
    before_.clear();
    restartHistory(true);
    emit stateChanged();
    emit shipChanged();
}

spoolmar::ReadResult ShipDocument::reload()
{
    if (state_ != State::File)
        return spoolmar::ReadResult::failed(spoolmar::ReadFault::NotFound, {});
    Loaded loaded;
    if (spoolmar::ReadResult read = ShipDocument::read(filePath(), loaded); !read)
        return read;
    // Our lock stays ours: the file read again is taken under it.
    std::unique_ptr<FileEditLock> lock = lockHeld_ && !lockBroken() ? takeEditLock() : nullptr;
    lockHeld_ = false;
    // A lock that cannot be written into the file again leaves the ship read-only.
    take(std::move(loaded), std::move(lock));
    return {};
}

bool ShipDocument::restoreCopy(const QString& copyPath, const QByteArray& baseHash)
{
    Loaded copy;
    if (const spoolmar::ReadResult read = ShipDocument::read(copyPath, copy); !read) {
        spoolmar::reportReadFault(spoolmar::FileRole::Ship, read);
        return false;
    }
    const std::string lock = ship_.lock;
    const bool changed = change(N_("Restore Autosaved Changes"), [&](Navio& ship) {
        ship = std::move(copy.ship);
        ship.lock = lock;
        assignGroups(ship);
    });
    if (!changed)
        return false;
    // The edits were made on the file as it was when the crashed editor read it.
    if (state_ == State::File && !baseHash.isEmpty() && baseHash != readHash_)
        disk().track(filePath(), baseHash);
    return true;
}

bool ShipDocument::writeRecoveryCopy(const QString& path) const
{
    try {
        XmlDocument doc;
        doc.fileName = QFile::encodeName(path).toStdString();
        pugi::xml_node root = doc.doc.append_child("SpoolmarShip");
        root.append_attribute("lock") = "";
        writeNavio(ship_, root);
        return static_cast<bool>(doc.save());
    } catch (const std::exception&) {
        return false;
    }
}

QString ShipDocument::recoverySuffix() const { return QStringLiteral("vdn"); }

QString ShipDocument::untitledName() const { return QString::fromStdString(ship_.nome); }

}  // namespace spoolmar::hullform
