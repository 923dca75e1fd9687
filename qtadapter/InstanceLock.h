#pragma once
#include <QLockFile>
#include <QString>
#include <memory>

// A single-instance lock shared by the programs: "Spoolmar" for the shipment editor,
// "ENavio" for the ship editor. It is a lock file in the user's runtime folder; a lock
// left behind by a program that crashed is taken over, as its process is gone.
class InstanceLock {
public:
    // folder: where the lock file lives; empty means lockFolder().
    explicit InstanceLock(const QString& name, const QString& folder = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock without waiting. False when a live process (this one included,
    // through another InstanceLock) holds it or the file cannot be made.
    bool tryAcquire();
    // Gives the lock up; nothing happens when it is not held.
    void release();
    bool isHeld() const;
    QString fileName() const;

    // Is the named lock held by a live process? The ship editor asks this about "Spoolmar"
    // at start. A stale lock of a dead process is cleared on the way.
    static bool exists(const QString& name, const QString& folder = {});
    // The user's runtime folder, else a folder of the session in the temporary folder that
    // belongs to this user alone (mode 0700, not a link; another name, or one under
    // ~/.cache, when someone else got there first).
    static QString lockFolder();
    static QString lockFilePath(const QString& name, const QString& folder = {});

private:
    std::unique_ptr<QLockFile> lock_;
};
