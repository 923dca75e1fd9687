#pragma once
#include <string>

namespace spoolmar {

// Whether two names lead to one file: the same device and inode when both exist (so
// links, hard links and other spellings count as the file), otherwise the same
// absolute path with "." and ".." resolved. Letter case counts, as on the disk.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace spoolmar
