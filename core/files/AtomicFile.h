#pragma once
#include <string>

// Writes the whole content to a temporary file beside path and renames it over
// path only when it was written whole. False on any failure; path is then untouched.
//
// A symbolic link is followed: the file it names is replaced and the link kept. A
// target that exists but is not a regular file (a directory, pipe, socket or device),
// or a regular file without write permission, is refused. After a successful save,
// temporary files of this name left by saves that died half-way are removed.
bool atomicWriteFile(const std::string& path, const std::string& content);
