/*
 * Keeps each unsaved document's recovery copy in a per-user folder as three files sharing one id
 * stem: the content in the document's own format, a JSON description ending in .info, and a .lock
 * file. RecoveryStore::create picks a fresh random id and takes its lock. The slot's write puts
 * the content down before the description, and remove deletes the description first, so a stem
 * with a description has had its content written. takeAbandoned scans the descriptions newest
 * first and filters them by owner, program, host and login. It takes the lock of each one that no
 * running program holds and hands back slots that keep that claim until they are destroyed.
 */
#include "desktop/RecoveryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QSysInfo>

#include <sys/stat.h>
#include <unistd.h>

#include "core/io/StagedFile.h"

namespace spoolmar {

namespace {

// The store set through setCurrent; while it stays null, current() returns null.
RecoveryStore* currentStore = nullptr;

const QString kInfoExt = QStringLiteral("info");
const QString kLockExt = QStringLiteral("lock");

// A plain file of this account: a copy that another account put into the folder (or a
// link to one) is never read, let alone offered.
bool ownPlainFile(const QString& path)
{
    // lstat does not follow links, so a symbolic link fails S_ISREG even when it points at a
    // regular file; the owner is compared with the real user id of this process.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}

std::unique_ptr<QLockFile> lockFor(const QString& path)
{
    // The caller still has to tryLock; making the object takes no lock.
    auto lock = std::make_unique<QLockFile>(path);
    // Only a holder that is gone makes it stale: a program may run for days.
    lock->setStaleLockTime(0);
    return lock;
}

QJsonObject toJson(const RecoveryInfo& i)
{
    QJsonObject o;
    o[QStringLiteral("program")] = i.program;
    o[QStringLiteral("file")] = i.file;
    o[QStringLiteral("name")] = i.name;
    o[QStringLiteral("login")] = i.login;
    o[QStringLiteral("host")] = i.host;
    // Kept as a string, which holds all 64 bits where a JSON number would be a double; fromJson
    // reads it back through toString().toLongLong().
    o[QStringLiteral("pid")] = QString::number(i.pid);
    o[QStringLiteral("base")] = QString::fromLatin1(i.baseHash.toHex());
    // Written in UTC with milliseconds; an invalid time gives an empty string, which reads back as
    // invalid, and takeAbandoned then uses the content file's modification time.
    o[QStringLiteral("saved")] = i.saved.toUTC().toString(Qt::ISODateWithMs);
    return o;
}

// Fails on a parse error, on a top-level value that is not an object, or on an empty program;
// absent fields read as empty strings, a zero pid or an invalid time.
bool fromJson(const QByteArray& bytes, RecoveryInfo& i)
{
    QJsonParseError error;
    const QJsonDocument d = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !d.isObject())
        return false;
    const QJsonObject o = d.object();
    i.program = o.value(QStringLiteral("program")).toString();
    i.file = o.value(QStringLiteral("file")).toString();
    i.name = o.value(QStringLiteral("name")).toString();
    i.login = o.value(QStringLiteral("login")).toString();
    i.host = o.value(QStringLiteral("host")).toString();
    i.pid = o.value(QStringLiteral("pid")).toString().toLongLong();
    i.baseHash = QByteArray::fromHex(o.value(QStringLiteral("base")).toString().toLatin1());
    i.saved = QDateTime::fromString(o.value(QStringLiteral("saved")).toString(), Qt::ISODateWithMs);
    return !i.program.isEmpty();
}

} // namespace

// ---- RecoverySlot -------------------------------------------------------------------

RecoverySlot::RecoverySlot(QString folder, QString id, QString suffix, std::unique_ptr<QLockFile> lock)
    : folder_(std::move(folder)), id_(std::move(id)), suffix_(std::move(suffix)), lock_(std::move(lock))
{
}

// Releasing the lock lets takeAbandoned in a later run claim the copy.
RecoverySlot::~RecoverySlot()
{
    // The copy stays for the next start; only the claim on it goes.
    if (lock_ && lock_->isLocked())
        lock_->unlock();
}

QString RecoverySlot::pathOf(const QString& ext) const { return QDir(folder_).filePath(id_ + QLatin1Char('.') + ext); }

QString RecoverySlot::contentPath() const { return pathOf(suffix_); }

// Only the description counts: content written without its description reads as not written.
bool RecoverySlot::written() const { return QFileInfo::exists(pathOf(kInfoExt)); }

bool RecoverySlot::write(const RecoveryInfo& info, const std::function<bool(const QString& path)>& writer)
{
    // The content goes first, and the description is written only when the writer succeeded.
    if (!writer(contentPath()))
        return false;
    info_ = info;
    const QByteArray json = QJsonDocument(toJson(info_)).toJson(QJsonDocument::Indented);
    // The description goes through saveFile, and its result converted to bool is the answer.
    return static_cast<bool>(saveFile(QFile::encodeName(pathOf(kInfoExt)).toStdString(), json.toStdString()));
}

void RecoverySlot::remove()
{
    // The description first: a copy without it is never offered.
    QFile::remove(pathOf(kInfoExt));
    QFile::remove(contentPath());
}

// ---- RecoveryStore ------------------------------------------------------------------

RecoveryStore::RecoveryStore(const QString& folder, const QString& program) : folder_(folder), program_(program) {}

RecoveryStore* RecoveryStore::current() { return currentStore; }

void RecoveryStore::setCurrent(RecoveryStore* store) { currentStore = store; }

// An empty dataFolder falls back to a folder under the desktop's generic data location; for
// example "/home/u/data" gives "/home/u/data/recovery".
QString RecoveryStore::folderFor(const QString& dataFolder)
{
    QString base = dataFolder;
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
               + QStringLiteral("/Corvane/Spoolmar");
    return QDir(base).filePath(QStringLiteral("recovery"));
}

bool RecoveryStore::prepareFolder() const
{
    // mkpath also succeeds when the folder already exists, and it creates any missing parents.
    if (!QDir().mkpath(folder_))
        return false;
    // The copies hold the user's work: nobody else reads them.
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

std::unique_ptr<RecoverySlot> RecoveryStore::create(const QString& suffix)
{
    if (!prepareFolder())
        return nullptr;
    // The id is the program name, a dash and 64 random bits in hex, for example
    // "edit-9c41f0a2be37d5": a stem whose description or content already exists, or whose lock
    // cannot be taken, is skipped, and after eight misses the result is null.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString id = program_ + QLatin1Char('-')
                           + QString::number(QRandomGenerator::system()->generate64(), 16);
        const QString base = QDir(folder_).filePath(id);
        if (QFileInfo::exists(base + QLatin1Char('.') + kInfoExt)
            || QFileInfo::exists(base + QLatin1Char('.') + suffix))
            continue;
        auto lock = lockFor(base + QLatin1Char('.') + kLockExt);
        // A timeout of zero returns at once instead of waiting for another holder.
        if (!lock->tryLock(0))
            continue;
        // The constructor is private and RecoveryStore is its friend, so make_unique cannot reach
        // it and new is used.
        return std::unique_ptr<RecoverySlot>(new RecoverySlot(folder_, id, suffix, std::move(lock)));
    }
    return nullptr;
}

std::vector<std::unique_ptr<RecoverySlot>> RecoveryStore::takeAbandoned()
{
    std::vector<std::unique_ptr<RecoverySlot>> out;
    const QDir dir(folder_);
    if (!dir.exists())
        return out;
    // QDir::Time sorts the newest description first; Hidden also lists names that start with a
    // dot.
    const QStringList infos = dir.entryList({QStringLiteral("*.") + kInfoExt}, QDir::Files | QDir::Hidden, QDir::Time);
    for (const QString& name : infos) {
        const QString infoPath = dir.filePath(name);
        if (!ownPlainFile(infoPath))
            continue;
        QFile f(infoPath);
        // A description larger than 1 << 20 bytes (1,048,576) is skipped unread, as is one that
        // cannot be opened.
        if (f.size() > 1 << 20 || !f.open(QIODevice::ReadOnly))
            continue;
        RecoveryInfo info;
        if (!fromJson(f.readAll(), info) || info.program != program_)
            continue;
        // Another machine's copy is that machine's to offer: whether its program still
        // runs cannot be told from here.
        if (info.host != QSysInfo::machineHostName())
            continue;
        // The login only filters when both the store and the description name one.
        if (!login_.isEmpty() && !info.login.isEmpty() && info.login != login_)
            continue;
        // completeBaseName drops only the last extension: "edit-9c41.info" gives "edit-9c41".
        const QString id = QFileInfo(name).completeBaseName();
        const QString stem = dir.filePath(id) + QLatin1Char('.');
        const QFileInfo fileInfo(info.file);
        // The suffix comes from the document's own file, for example "/ships/a.vdf" gives "vdf";
        // it is empty for a document never saved.
        QString suffix = fileInfo.suffix();
        if (suffix.isEmpty() || !ownPlainFile(stem + suffix)) {
            // The suffix of a document never saved: whichever copy is there.
            const QStringList copies = dir.entryList({id + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
            suffix.clear();
            for (const QString& c : copies) {
                const QString ext = QFileInfo(c).suffix();
                // The full-name check rejects deeper names that "id.*" matches: "id.x.vdf" has
                // suffix "vdf", but it is not "id.vdf"; when several files match, the last one
                // listed wins.
                if (ext != kInfoExt && ext != kLockExt && c == id + QLatin1Char('.') + ext && ownPlainFile(dir.filePath(c)))
                    suffix = ext;
            }
            // A description with no content file beside it is never offered.
            if (suffix.isEmpty())
                continue;
        }
        // Held by a program that runs: its own to write and to remove.
        auto lock = lockFor(stem + kLockExt);
        // A lock still held means that run is alive, so the copy stays untouched.
        if (!lock->tryLock(0))
            continue;
        auto slot = std::unique_ptr<RecoverySlot>(new RecoverySlot(folder_, id, suffix, std::move(lock)));
        // A description without a readable time falls back to when the content file was last
        // modified.
        if (!info.saved.isValid())
            info.saved = QFileInfo(slot->contentPath()).lastModified();
        // Filled directly through friendship, since the slot has no setter and write would rewrite
        // the files.
        slot->info_ = info;
        out.push_back(std::move(slot));
    }
    return out;
}

} // namespace spoolmar
