#include "desktop/DiskWatch.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace spoolmar {

DiskWatch::DiskWatch(QObject* parent) : QObject(parent)
{
    // A save elsewhere comes as several events (a temporary written, then renamed over the
    // file): look once it has settled.
    settle_.setSingleShot(true);
    settle_.setInterval(300);
    connect(&settle_, &QTimer::timeout, this, &DiskWatch::check);
}

QByteArray DiskWatch::hashOf(const QString& path)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return {};
    return h.result();
}

void DiskWatch::track(const QString& path) { track(path, hashOf(path)); }

void DiskWatch::track(const QString& path, const QByteArray& hash)
{
    path_ = path;
    known_ = path.isEmpty() ? QByteArray() : hash;
    told_ = known_;
    rewatch();
}

bool DiskWatch::changedOnDisk() const { return !path_.isEmpty() && hashOf(path_) != known_; }

void DiskWatch::acceptDiskState()
{
    known_ = hashOf(path_);
    told_ = known_;
}

void DiskWatch::rewatch()
{
    if (!watcher_) {
        if (path_.isEmpty())
            return;
        // Made with the first file: a document never written needs none of the system's watches.
        watcher_ = new QFileSystemWatcher(this);
        connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { settle_.start(); });
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    }
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    if (!watcher_->directories().isEmpty())
        watcher_->removePaths(watcher_->directories());
    if (path_.isEmpty())
        return;
    // The folder too: a file replaced by a rename is a new file, no longer the one watched.
    if (QFileInfo::exists(path_))
        watcher_->addPath(path_);
    const QString dir = QFileInfo(path_).absolutePath();
    if (QFileInfo(dir).isDir())
        watcher_->addPath(dir);
}

void DiskWatch::check()
{
    if (path_.isEmpty())
        return;
    rewatch();
    const QByteArray now = hashOf(path_);
    if (now == known_ || now == told_)
        return;
    told_ = now;
    emit changed(path_);
}

} // namespace spoolmar
