#pragma once
#include <string>

namespace spoolmar {

// Holds a change of a shared file (users, settings) against every other program that
// changes it: an exclusive advisory lock on "PATH.lock" beside it, taken before the file
// is read and kept until it has been written. A lock file of its own, because each change
// replaces the file itself by a rename. Readers need no lock: they see the old or the new
// file whole.
class ChangeLock {
public:
    // Waits up to timeoutMs for another holder to finish.
    explicit ChangeLock(const std::string& path, int timeoutMs = 15000);
    ~ChangeLock();
    ChangeLock(const ChangeLock&) = delete;
    ChangeLock& operator=(const ChangeLock&) = delete;

    // False when the lock could not be had (no lock file could be made or opened, or
    // another holder kept it past the time): the change must not go on.
    bool held() const { return fd_ >= 0; }
    // Why not: the system's error number, or 0 when another holder kept it past the time.
    int error() const { return error_; }
    static std::string lockFileOf(const std::string& path) { return path + ".lock"; }

private:
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace spoolmar
