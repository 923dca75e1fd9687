/*
 * Tells whether two paths name one file, by device and inode or, when neither exists, by resolved
 * path.
 */
#include "core/io/SameFile.h"

#include <filesystem>
#include <sys/stat.h>

namespace spoolmar {

bool sameFile(const std::string& a, const std::string& b)
{
    // An empty name matches nothing, not even another empty one.
    if (a.empty() || b.empty())
        return false;
    struct stat sa {}, sb {};
    const bool ea = ::stat(a.c_str(), &sa) == 0, eb = ::stat(b.c_str(), &sb) == 0;
    if (ea && eb)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // Exactly one existing means two files.
    if (ea != eb)
        return false;
    std::error_code ec;
    namespace fs = std::filesystem;
    return fs::weakly_canonical(fs::absolute(a, ec), ec) == fs::weakly_canonical(fs::absolute(b, ec), ec);
}

}  // namespace spoolmar
