/*
 * Reads a whole file through readRegularFile and, when that fails, asks the file system afterwards
 * why, so the ReadResult names a cause the user can act on. readWholeFile first reports a regular
 * file larger than maxSize and otherwise defers to whyUnread, which tests in turn an empty name,
 * stat, the file's type and read access.
 */
#include "core/io/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "core/io/RegularFile.h"

namespace spoolmar {

ReadResult whyUnread(const std::string& path)
{
    struct stat st {};
    if (path.empty())
        return ReadResult::failed(ReadFault::NotFound, path, "no file name");
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        // ENOTDIR means some part of the path is no folder, which the user meets as a missing
        // file.
        if (err == ENOENT || err == ENOTDIR)
            return ReadResult::failed(ReadFault::NotFound, path, std::strerror(err));
        return ReadResult::failed(ReadFault::Unreadable, path, std::strerror(err));
    }
    if (!S_ISREG(st.st_mode))
        return ReadResult::failed(ReadFault::NotAFile, path, "not a regular file");
    if (::access(path.c_str(), R_OK) != 0)
        return ReadResult::failed(ReadFault::Unreadable, path, std::strerror(errno));
    // Reached when stat and access find nothing wrong, so no system reason can be given.
    return ReadResult::failed(ReadFault::Unreadable, path, "the file could not be read whole");
}

ReadResult readWholeFile(const std::string& path, std::string& out, size_t maxSize)
{
    if (readRegularFile(path, out, maxSize))
        return {};
    // Asked after the fact: the file system's answer is what the user can act on.
    struct stat st {};
    // For example, maxSize 1000 and a regular file of 1500 bytes give "it holds 1500 bytes, more
    // than the 1000 that are read".
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxSize)
        return ReadResult::failed(ReadFault::Unreadable, path,
                                  "it holds " + std::to_string(st.st_size) + " bytes, more than the " +
                                      std::to_string(maxSize) + " that are read");
    return whyUnread(path);
}

}  // namespace spoolmar
