/*
 * Reads a whole regular file into a string under a size cap, and tells whether a path names an
 * existing node that is not a regular file; both go by stat results, so pipes, devices and
 * directories are refused before any read could block.
 */
#include "core/files/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool readRegularFile(const std::string& path, std::string& out, size_t maxSize)
{
    out.clear();
    if (path.empty())
        return false;
    // Non-blocking, so that opening a FIFO without a writer returns at once; fstat
    // then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) <= maxSize;
    if (ok) {
        out.reserve(static_cast<size_t>(st.st_size));
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            // The file may have grown since fstat, so the cap is checked again against the bytes
            // actually read.
            if (out.size() + static_cast<size_t>(n) > maxSize) {
                ok = false;
                break;
            }
            out.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    // A failed read leaves out empty, never partly filled.
    if (!ok)
        out.clear();
    return ok;
}

bool existsButNotRegular(const std::string& path)
{
    struct stat st {};
    // A path that cannot be stat'ed, such as a missing one, counts as not existing and so returns
    // false.
    if (::stat(path.c_str(), &st) != 0)
        return false;
    return !S_ISREG(st.st_mode);
}
