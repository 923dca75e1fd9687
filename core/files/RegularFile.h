#pragma once
#include <cstddef>
#include <string>

// Reads the whole file into out. False when path is not a regular file (a pipe or a
// device would block or never end), cannot be read, or is larger than maxSize.
bool readRegularFile(const std::string& path, std::string& out, size_t maxSize = size_t(1) << 31);
// Whether path names an existing node that is not a regular file (after following links):
// a directory, pipe, socket or device, which a save must never replace.
bool existsButNotRegular(const std::string& path);
