#include "qtadapter/FileEditLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSysInfo>

#include <sys/stat.h>

#include <cerrno>

namespace {

// The line that names the holder, after the lines the lock file itself keeps.
const QByteArray kHolderTag = QByteArrayLiteral("holder=");
// A mark of this taking of the lock: a lock file with the same process and machine (two
// editors of one process, or a reused process id) is not ours unless it carries it.
const QByteArray kTakenTag = QByteArrayLiteral("taken=");

// Whether the lock's name is free or a plain file. A pipe there would block every
// reading of it for ever, a folder or device is nobody's lock, and a link may lead to
// somebody else's file: none of them is read, replaced or removed.
bool lockPathIsPlain(const QString& lockFile)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(lockFile).constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

}  // namespace

FileEditLock::FileEditLock(const QString& filePath)
    : filePath_(filePath), lock_(std::make_unique<QLockFile>(lockFileFor(filePath)))
{
    // Only a dead holder makes a lock stale: an editor may stay open for days.
    lock_->setStaleLockTime(0);
}

FileEditLock::~FileEditLock() = default;

QString FileEditLock::lockFileFor(const QString& filePath) { return filePath + QStringLiteral(".lock"); }

QString FileEditLock::lockFileName() const { return lock_->fileName(); }

bool FileEditLock::tryAcquire(const QString& holderName)
{
    refusal_ = Refusal::None;
    if (lock_->isLocked())
        return true;
    if (!lockPathIsPlain(lock_->fileName())) {
        refusal_ = Refusal::NoAccess;
        return false;
    }
    // A holder that names another machine is never judged from here, not even when its
    // process number is free on this one: machines cloned from one image share the
    // identity by which the lock itself would tell them apart.
    if (const std::optional<Holder> h = holder(); h && !h->onThisHost) {
        refusal_ = Refusal::Held;
        return false;
    }
    if (!lock_->tryLock(0)) {
        refusal_ = lock_->error() == QLockFile::LockFailedError ? Refusal::Held : Refusal::NoAccess;
        return false;
    }
    // The lock file keeps the process, program and machine; the holder's name follows
    // on a line of its own, which the lock's own reading passes over.
    taken_ = QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    QFile f(lock_->fileName());
    if (f.open(QIODevice::Append))
        f.write(kHolderTag + holderName.simplified().toUtf8() + '\n' + kTakenTag + taken_ + '\n');
    return true;
}

void FileEditLock::release()
{
    if (!lock_->isLocked())
        return;
    if (stillHeld()) {
        lock_->unlock();
        return;
    }
    // Unlocking would remove the new holder's file: this lock object is let go without
    // ever unlocking (it holds no more than its name), and a fresh one takes its place.
    (void)lock_.release();
    lock_ = std::make_unique<QLockFile>(lockFileFor(filePath_));
    lock_->setStaleLockTime(0);
}

bool FileEditLock::stillHeld() const
{
    if (!lock_->isLocked() || !lockPathIsPlain(lock_->fileName()))
        return false;
    qint64 pid = 0;
    QString host, app;
    if (!lock_->getLockInfo(&pid, &host, &app) || pid != QCoreApplication::applicationPid()
        || host != QSysInfo::machineHostName())
        return false;
    QFile f(lock_->fileName());
    return f.open(QIODevice::ReadOnly) && f.readAll().split('\n').contains(kTakenTag + taken_);
}

bool FileEditLock::takeOver(const QString& holderName)
{
    if (tryAcquire(holderName))
        return true;
    if (refusal_ != Refusal::Held)
        return false;
    QFile::remove(lock_->fileName());
    return tryAcquire(holderName);
}

bool FileEditLock::isHeld() const { return lock_->isLocked(); }

std::optional<FileEditLock::Holder> FileEditLock::holder() const
{
    if (!lockPathIsPlain(lock_->fileName()))
        return std::nullopt;
    Holder h;
    QString app;
    if (!lock_->getLockInfo(&h.pid, &h.host, &app))
        return std::nullopt;
    QFile f(lock_->fileName());
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith(kHolderTag))
                h.name = QString::fromUtf8(line.mid(kHolderTag.size())).trimmed();
    h.since = QFileInfo(lock_->fileName()).lastModified();
    h.onThisHost = h.host == QSysInfo::machineHostName();
    return h;
}

bool FileEditLock::breakLock()
{
    if (lock_->isLocked())
        return true;
    return lockPathIsPlain(lock_->fileName()) && lock_->removeStaleLockFile();
}
