#include "qtadapter/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void configure(QLockFile& lock)
{
    // Only a dead owner makes a lock stale: a program may run for days.
    lock.setStaleLockTime(0);
}

// Whether dir is (or has just been made) a folder of this user's alone: a real folder, not
// a link, owned by this user, mode 0700. In a temporary folder shared by every account,
// anybody may make a folder of the name first and listen in it.
bool privateFolder(const QString& dir)
{
    const QByteArray path = QFile::encodeName(dir);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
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
        const QString base = dir;
        dir = QDir(base).filePath(QStringLiteral("session-") + display);
        // Taken only when it is this user's alone; else another name, and at last a
        // folder in the user's home, which nobody else can make.
        for (int n = 1; !privateFolder(dir); ++n) {
            if (n > 8) {
                const QString home = QDir::homePath() + QStringLiteral("/.cache/Corvane");
                QDir().mkpath(home);
                dir = QDir(home).filePath(QStringLiteral("session-") + display);
                if (!privateFolder(dir))
                    qWarning("no private runtime folder: %s is not this user's alone", qPrintable(dir));
                break;
            }
            dir = QDir(base).filePath(QStringLiteral("session-%1-%2").arg(display).arg(::geteuid()) +
                                      (n > 1 ? QStringLiteral("-%1").arg(n) : QString()));
        }
    }
    return dir;
}

QString InstanceLock::lockFilePath(const QString& name, const QString& folder)
{
    const QString dir = folder.isEmpty() ? lockFolder() : folder;
    return QDir(dir).filePath(name + QStringLiteral(".lock"));
}
