#include "core/settings/ChangeLock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace spoolmar {

ChangeLock::ChangeLock(const std::string& path, int timeoutMs)
{
    if (path.empty()) {
        error_ = ENOENT;
        return;
    }
    const std::string name = lockFileOf(path);
    // Never through a link, never a pipe or a device; readable by the other users who
    // change the same file (a lock is taken on a read-only descriptor as well).
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = EISDIR;
        ::close(fd);
        return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error_ = errno;
            break;
        }
        if (std::chrono::steady_clock::now() >= until)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(fd);
}

ChangeLock::~ChangeLock()
{
    // Closing gives the lock back; the lock file stays for the next change.
    if (fd_ >= 0)
        ::close(fd_);
}

}  // namespace spoolmar
