#pragma once
#include <cstddef>
#include <string>

#include "core/io/ReadResult.h"

namespace spoolmar {

// Reads the whole of a regular file into out and, when it cannot, says why: NotFound,
// NotAFile, or Unreadable with the system's reason or the size limit it passes. out is
// empty after a failure.
ReadResult readWholeFile(const std::string& path, std::string& out, size_t maxSize);

// Why a file could not be read, asked of the file system: NotFound, NotAFile or Unreadable
// (the last also when nothing can be seen wrong with it).
ReadResult whyUnread(const std::string& path);

}  // namespace spoolmar
