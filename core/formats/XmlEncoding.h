#pragma once
#include <string>
#include <string_view>

namespace spoolmar::xml {

// The encoding named in the XML declaration at the start of text, in lower case;
// "" when there is no declaration or it names none. Throws FileFormatError for a
// declaration that is not closed or not well formed.
std::string declaredEncoding(std::string_view text);

// The bytes of an XML file as UTF-8 without a byte order mark: UTF-8 (declared or
// not) as it is, Windows-1252, ISO-8859-1 and US-ASCII decoded. Throws
// FileFormatError for UTF-16 and UTF-32, for any other declared encoding and for
// bytes that are not of the declared one. UTF-8 itself is checked with the rest of
// the text, not here.
std::string toUtf8(std::string bytes);

} // namespace spoolmar::xml
