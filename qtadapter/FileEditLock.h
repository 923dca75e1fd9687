#pragma once
#include <memory>
#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QLockFile;

// An advisory lock that editors on one or several machines take on a file they edit:
// a lock file beside it (the file's name + ".lock") naming the holder. It is released
// when the editor lets the file go; when the editor crashes, the next editor on the same
// machine finds the holder's process gone and takes the lock over.
class FileEditLock {
public:
    // Why a lock could not be taken.
    enum class Refusal { None, Held, NoAccess };

    // Who holds a lock, as its file tells.
    struct Holder {
        QString name;   // as given to tryAcquire; empty when the file does not say
        QString host;   // the machine the holder runs on
        qint64 pid = 0;
        QDateTime since;
        bool onThisHost = true;
    };

    explicit FileEditLock(const QString& filePath);
    ~FileEditLock();
    FileEditLock(const FileEditLock&) = delete;
    FileEditLock& operator=(const FileEditLock&) = delete;

    // Takes the lock without waiting, writing holderName into it. True when held (also
    // when this object held it already).
    bool tryAcquire(const QString& holderName);
    // Why the last tryAcquire failed.
    Refusal refusal() const { return refusal_; }
    // Gives the lock up. A lock file that no longer names this editor (another took the
    // lock over) is left to its new holder.
    void release();
    bool isHeld() const;
    // Whether the lock file is still this editor's: held here, and still naming this
    // process on this machine (nobody removed or replaced it).
    bool stillHeld() const;
    // Takes the lock whoever holds it, removing their lock file first: an administrator's
    // decision. True when held afterwards.
    bool takeOver(const QString& holderName);

    // The holder of the lock file, when there is one that can be read.
    std::optional<Holder> holder() const;
    // Removes a lock left by a holder on another machine, whose process cannot be checked
    // from here. False when the lock could not be removed (a live holder on this machine
    // keeps it).
    bool breakLock();

    QString filePath() const { return filePath_; }
    QString lockFileName() const;
    static QString lockFileFor(const QString& filePath);

private:
    QString filePath_;
    std::unique_ptr<QLockFile> lock_;
    Refusal refusal_ = Refusal::None;
    QByteArray taken_;  // marks the lock file this object wrote
};
