#pragma once
#include <string>

#include "core/io/StagedFile.h"

// Writes the whole content to path through the programs' one save rule (see SaveTarget
// and StagedFile); false when it was not written, the old file then stays as it was.
inline bool atomicWriteFile(const std::string& path, const std::string& content)
{
    return static_cast<bool>(spoolmar::saveFile(path, content));
}
