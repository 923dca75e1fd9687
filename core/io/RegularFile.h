#pragma once
#include <cstddef>
#include <string>

// Reads the whole file into out. False when path is not a regular file (a pipe or a
// device would block or never end), cannot be read, or is larger than maxSize.
bool readRegularFile(const std::string& path, std::string& out, size_t maxSize = size_t(1) << 31);
// The same file opened for reading, for a reader that puts the bytes in memory of its
// own: the descriptor, or -1 as readRegularFile would refuse it; size is the file's
// size when it was opened. The caller closes it.
int openRegularFile(const std::string& path, size_t& size, size_t maxSize = size_t(1) << 31);
// Reads from fd into buf until the end of the file or until capacity bytes are in;
// false on a read error. got is how many bytes were read.
bool readInto(int fd, char* buf, size_t capacity, size_t& got);
// Whether path names an existing node that is not a regular file (after following links):
// a directory, pipe, socket or device, which a save must never replace.
bool existsButNotRegular(const std::string& path);
