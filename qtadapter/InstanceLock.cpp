#include "qtadapter/InstanceLock.h"

#include <QDir>
#include <QFile>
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
    // Without a session runtime folder the one above is shared by every session of the
    // account: the display tells the sessions apart, so a second session neither meets
    // this one's instance nor hands it its files.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
        if (display.isEmpty())
            display = qEnvironmentVariable("DISPLAY");
        if (display.isEmpty())
            display = QStringLiteral("none");
        for (QChar& c : display)
            if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-'))
                c = QLatin1Char('_');
        dir = QDir(dir).filePath(QStringLiteral("session-") + display);
        if (!QDir(dir).exists() && QDir().mkpath(dir))
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return dir;
}

QString InstanceLock::lockFilePath(const QString& name, const QString& folder)
{
    const QString dir = folder.isEmpty() ? lockFolder() : folder;
    return QDir(dir).filePath(name + QStringLiteral(".lock"));
}
