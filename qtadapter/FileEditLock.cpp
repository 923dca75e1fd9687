#include "qtadapter/FileEditLock.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

namespace {

// The line that names the holder, after the lines the lock file itself keeps.
const QByteArray kHolderTag = QByteArrayLiteral("holder=");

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
    if (!lock_->tryLock(0)) {
        refusal_ = lock_->error() == QLockFile::LockFailedError ? Refusal::Held : Refusal::NoAccess;
        return false;
    }
    // The lock file keeps the process, program and machine; the holder's name follows
    // on a line of its own, which the lock's own reading passes over.
    QFile f(lock_->fileName());
    if (f.open(QIODevice::Append))
        f.write(kHolderTag + holderName.simplified().toUtf8() + '\n');
    return true;
}

void FileEditLock::release()
{
    if (lock_->isLocked())
        lock_->unlock();
}

bool FileEditLock::isHeld() const { return lock_->isLocked(); }

std::optional<FileEditLock::Holder> FileEditLock::holder() const
{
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
    return lock_->removeStaleLockFile();
}
