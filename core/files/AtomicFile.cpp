#include "core/files/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a path's links
constexpr size_t kRandomLength = 6;  // the XXXXXX of mkstemp

// The file a save to path must replace: path itself, or the end of its chain of
// symbolic links (which need not exist yet). Empty when the chain is too long.
std::string finalTarget(const std::string& path)
{
    fs::path p(path);
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p.string();
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf - 1);
        if (n < 0)
            return {};
        const fs::path link(std::string(buf, static_cast<size_t>(n)));
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    return {};
}

std::string tempPrefix(const fs::path& target)
{
    return "." + target.filename().string() + ".";
}

bool isTempName(const std::string& name, const std::string& prefix)
{
    if (name.size() != prefix.size() + kRandomLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes temporary files of earlier saves of target that died before their rename.
// A save in progress holds a lock on its temporary file, so only abandoned ones go.
void removeAbandonedTemps(const fs::path& dir, const fs::path& target, const std::string& keep)
{
    const std::string prefix = tempPrefix(target);
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!isTempName(name, prefix) || name == keep)
            continue;
        const std::string full = (dir / name).string();
        const int fd = ::open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(full.c_str());
        ::close(fd);
    }
    ::closedir(d);
}

bool writeAll(int fd, const std::string& content)
{
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

void syncDirectory(const fs::path& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool atomicWriteFile(const std::string& path, const std::string& content)
{
    if (path.empty())
        return false;
    const std::string resolved = finalTarget(path);
    if (resolved.empty())
        return false;
    const fs::path target(resolved);

    // An existing target must be a regular file that we may write: a rename would
    // otherwise replace a device or pipe, or get round the file's own permissions.
    struct stat st {};
    const bool exists = ::stat(resolved.c_str(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || ::access(resolved.c_str(), W_OK) != 0))
        return false;

    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string tmpl = (dir / (tempPrefix(target) + std::string(kRandomLength, 'X'))).string();
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // Held until the rename, so that another save's clean-up leaves this file alone.
    ::flock(fd, LOCK_EX | LOCK_NB);

    // Keep the permissions of the file being replaced; new files get the usual 0666 & ~umask.
    if (exists) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }

    // The data is on disk once fsync succeeds; the lock goes with the close after the rename.
    const bool ok = writeAll(fd, content) && ::fsync(fd) == 0 && std::rename(tmpl.c_str(), resolved.c_str()) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(tmpl.c_str());
        return false;
    }
    syncDirectory(dir);
    removeAbandonedTemps(dir, target, fs::path(tmpl).filename().string());
    return true;
}
