#pragma once
#include <memory>
#include <optional>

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
    void release();
    bool isHeld() const;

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
};
