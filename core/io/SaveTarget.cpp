#include "core/io/SaveTarget.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace spoolmar {

namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a path's links

// The end of path's chain of symbolic links (which need not exist yet); empty when the
// chain does not end.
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

}  // namespace

std::string SaveTarget::folder() const
{
    const fs::path p(file_);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

SaveResult SaveTarget::resolve(const std::string& path, const std::vector<std::string>& inputs, SaveTarget& out)
{
    out = SaveTarget();
    if (path.empty())
        return SaveResult::failed(SaveFault::NoName, path);
    out.file_ = finalTarget(path);
    if (out.file_.empty())
        return SaveResult::failed(SaveFault::LinkLoop, path);
    out.exists_ = ::stat(out.file_.c_str(), &out.status_) == 0;
    if (!out.exists_)
        return {};
    // A rename would put a file where a device or pipe was, and a folder cannot be one.
    if (!S_ISREG(out.status_.st_mode))
        return SaveResult::failed(SaveFault::NotAFile, path);
    for (const std::string& input : inputs) {
        struct stat in {};
        if (!input.empty() && ::stat(input.c_str(), &in) == 0 && in.st_dev == out.status_.st_dev &&
            in.st_ino == out.status_.st_ino)
            return SaveResult::failed(SaveFault::SameAsInput, path, input);
    }
    // The rename would get round the file's own permissions.
    if (::access(out.file_.c_str(), W_OK) != 0) {
        if (errno == EROFS)
            return SaveResult::failed(SaveFault::WriteFailed, path, std::strerror(errno));
        return SaveResult::failed(SaveFault::NoPermission, path);
    }
    return {};
}

}  // namespace spoolmar
