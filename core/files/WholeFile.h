#pragma once
#include <cstddef>
#include <string>

#include "core/files/ReadResult.h"

namespace spoolmar {

// Reads the whole of a regular file into out and, when it cannot, says why: NotFound,
// NotAFile, or Unreadable with the system's reason or the size limit it passes. out is
// empty after a failure.
ReadResult readWholeFile(const std::string& path, std::string& out, size_t maxSize);

}  // namespace spoolmar
