#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QFileSystemWatcher;

namespace spoolmar {

// What a document knows of its file on disk: the hash of the bytes it read or wrote
// there, so that a write over somebody else's change is noticed by content (a time stamp
// misses a copy that keeps it and a clock of another machine), and a watch that tells at
// once when the file is changed by someone else.
class DiskWatch : public QObject {
    Q_OBJECT
public:
    explicit DiskWatch(QObject* parent = nullptr);

    // The hash of a file's bytes; empty when it does not read.
    static QByteArray hashOf(const QString& path);

    // The file as it is now is the document's own (just read or written); empty path
    // forgets the file.
    void track(const QString& path);
    // The same with the hash of the bytes the document was made from (taken before
    // reading, so a change during the read counts as a change).
    void track(const QString& path, const QByteArray& hash);
    const QString& path() const { return path_; }
    const QByteArray& knownHash() const { return known_; }
    // Whether the file's content is no longer the one known (also when it is gone).
    bool changedOnDisk() const;
    // The user keeps their version: the content there now is taken as known, so the
    // next save overwrites it without asking again; a later change is told again.
    void acceptDiskState();

signals:
    // The file's content differs from the one known; told once for each new content.
    void changed(const QString& path);

private:
    void rewatch();
    void check();

    QFileSystemWatcher* watcher_ = nullptr;
    QTimer settle_;
    QString path_;
    QByteArray known_;
    QByteArray told_;
};

} // namespace spoolmar
