#include "qtadapter/InstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

void configure(QLockFile& lock)
{
    // Only a dead owner makes a lock stale: a program may run for days.
    lock.setStaleLockTime(0);
}

} // namespace

InstanceLock::InstanceLock(const QString& name, const QString& folder)
    : lock_(std::make_unique<QLockFile>(lockFilePath(name, folder)))
{
    configure(*lock_);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryAcquire()
{
    if (lock_->isLocked())
        return true;
    QDir().mkpath(QFileInfo(lock_->fileName()).absolutePath());
    return lock_->tryLock(0);
}

void InstanceLock::release()
{
    if (lock_->isLocked())
        lock_->unlock();
}

bool InstanceLock::isHeld() const
{
    return lock_->isLocked();
}

QString InstanceLock::fileName() const
{
    return lock_->fileName();
}

bool InstanceLock::exists(const QString& name, const QString& folder)
{
    const QString path = lockFilePath(name, folder);
    if (!QFileInfo::exists(path))
        return false;
    // Taking the lock for a moment tells a live owner from a dead one (whose file is
    // removed by the attempt).
    QLockFile probe(path);
    configure(probe);
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    return probe.error() == QLockFile::LockFailedError;
}

QString InstanceLock::lockFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

QString InstanceLock::lockFilePath(const QString& name, const QString& folder)
{
    const QString dir = folder.isEmpty() ? lockFolder() : folder;
    return QDir(dir).filePath(name + QStringLiteral(".lock"));
}
