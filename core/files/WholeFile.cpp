#include "core/files/WholeFile.h"

#include <sys/stat.h>

#include "core/files/RegularFile.h"
#include "core/files/XmlFileRead.h"

namespace spoolmar {

ReadResult readWholeFile(const std::string& path, std::string& out, size_t maxSize)
{
    if (readRegularFile(path, out, maxSize))
        return {};
    // Asked after the fact: the file system's answer is what the user can act on.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxSize)
        return ReadResult::failed(ReadFault::Unreadable, path,
                                  "it holds " + std::to_string(st.st_size) + " bytes, more than the " +
                                      std::to_string(maxSize) + " that are read");
    return whyUnread(path);
}

}  // namespace spoolmar
