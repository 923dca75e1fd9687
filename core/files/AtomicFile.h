#pragma once
#include <string>

// Writes the whole content to a temporary file beside path and renames it over
// path only when it was written whole. False on any failure; path is then untouched.
bool atomicWriteFile(const std::string& path, const std::string& content);
