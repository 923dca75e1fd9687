#pragma once
#include <string>
#include <string_view>

namespace spoolmar::text {

// Whether s is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool validUtf8(std::string_view s);
// The offset of the first byte that does not begin a well-formed sequence; npos when none.
size_t firstInvalidUtf8(std::string_view s);
// Appends the code point (below U+110000) as UTF-8.
void appendUtf8(std::string& out, unsigned cp);
// 8-bit text of the Windows programs (Windows-1252) as UTF-8.
std::string cp1252ToUtf8(std::string_view s);
// ISO-8859-1 text as UTF-8.
std::string latin1ToUtf8(std::string_view s);
// Text as an XML 1.0 file may hold it: malformed UTF-8 sequences become U+FFFD and
// characters XML does not allow (controls other than tab, line feed and carriage
// return, U+FFFE, U+FFFF) are dropped.
std::string xmlSafeText(std::string_view s);

} // namespace spoolmar::text
