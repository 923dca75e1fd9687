/*
 * Reads regular files whole through POSIX calls and refuses any other kind of node.
 * openRegularFile checks the kind and size, readInto fills a buffer across short and interrupted
 * reads, and readRegularFile joins them in 64 KiB pieces.
 */
#include "core/io/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int openRegularFile(const std::string& path, size_t& size, size_t maxSize)
{
    size = 0;
    if (path.empty())
        return -1;
    // Non-blocking, so that opening a FIFO without a writer returns at once; fstat
    // then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > maxSize) {
        ::close(fd);
        return -1;
    }
    size = static_cast<size_t>(st.st_size);
    return fd;
}

bool readInto(int fd, char* buf, size_t capacity, size_t& got)
{
    got = 0;
    while (got < capacity) {
        const ssize_t n = ::read(fd, buf + got, capacity - got);
        // An interrupted read has read nothing and is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // End of file: got may then be below capacity.
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return true;
}

bool readRegularFile(const std::string& path, std::string& out, size_t maxSize)
{
    out.clear();
    size_t size = 0;
    const int fd = openRegularFile(path, size, maxSize);
    if (fd < 0)
        return false;
    bool ok = true;
    out.reserve(size);
    char buf[65536];
    for (;;) {
        size_t n = 0;
        if (!readInto(fd, buf, sizeof buf, n)) {
            ok = false;
            break;
        }
        // Checked again while reading, since the file may have grown after fstat gave its size.
        if (out.size() + n > maxSize) {
            ok = false;
            break;
        }
        out.append(buf, n);
        // readInto stops short only at end of file. A file of exactly 65536 bytes fills one chunk,
        // and the next read returns 0 bytes, which ends the loop.
        if (n < sizeof buf)
            break;
    }
    ::close(fd);
    if (!ok)
        out.clear();
    return ok;
}

bool existsButNotRegular(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    return !S_ISREG(st.st_mode);
}
