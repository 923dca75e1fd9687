#pragma once
#include <string>
#include <string_view>

// Names (containers, reel types, groups, structure codes, file paths) compare
// without regard to letter case: ASCII letters and the accented Latin-1 letters
// of UTF-8 text fold to lower case.
std::string foldCase(std::string_view s);
bool sameText(std::string_view a, std::string_view b);
