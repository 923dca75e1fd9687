/*
 * Turns the bytes of an XML file into UTF-8 for the structural check: a UTF-8 byte order mark is
 * dropped, FE FF or FF FE marks are refused, and the encoding named in the XML declaration picks
 * between passing the bytes on and decoding a single-byte encoding. UTF-8 is not validated here.
 * Every refusal throws FileFormatError with a byte offset.
 */
#include "core/formats/XmlEncoding.h"

#include <algorithm>

#include "core/formats/XmlDocument.h"
#include "core/support/Utf8.h"

namespace spoolmar::xml {

namespace {

[[noreturn]] void refuse(const std::string& what, size_t at)
{
    throw FileFormatError(what + " (offset " + std::to_string(at) + ")");
}

std::string lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

} // namespace

std::string declaredEncoding(std::string_view text)
{
    // "<?xml" must be followed by a blank, so a text starting "<?xml-stylesheet" has no
    // declaration and gives "".
    if (text.substr(0, 5) != "<?xml" || text.size() < 6 || !(text[5] == ' ' || text[5] == '\t' || text[5] == '\r' || text[5] == '\n'))
        return "";
    const size_t end = text.find("?>");
    if (end == std::string_view::npos)
        refuse("unterminated XML declaration", 0);
    const std::string_view decl = text.substr(0, end);
    // "encoding" is sought only before the first "?>", so a later instruction cannot supply it.
    const size_t at = decl.find("encoding");
    if (at == std::string_view::npos)
        return "";
    // 8 is the length of "encoding".
    size_t i = at + 8;
    while (i < decl.size() && (decl[i] == ' ' || decl[i] == '\t' || decl[i] == '\r' || decl[i] == '\n'))
        ++i;
    if (i >= decl.size() || decl[i] != '=')
        refuse("malformed XML declaration", i);
    ++i;
    while (i < decl.size() && (decl[i] == ' ' || decl[i] == '\t' || decl[i] == '\r' || decl[i] == '\n'))
        ++i;
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\''))
        refuse("malformed XML declaration", i);
    const char quote = decl[i];
    const size_t close = decl.find(quote, i + 1);
    if (close == std::string_view::npos)
        refuse("malformed XML declaration", i);
    // For example, encoding = 'UTF-8' gives "utf-8".
    return lower(decl.substr(i + 1, close - i - 1));
}

std::string toUtf8(std::string bytes)
{
    const std::string_view head(bytes.data(), std::min<size_t>(bytes.size(), 3));
    if (head.starts_with("\xFE\xFF") || head.starts_with("\xFF\xFE"))
        refuse("UTF-16 or UTF-32 is not read", 0);
    if (head == "\xEF\xBB\xBF")
        bytes.erase(0, 3);
    // The mark is erased first, so the declaration is looked for at offset 0.
    const std::string enc = declaredEncoding(bytes);
    // UTF-8 is checked as the structure is (NUL bytes, which UTF-16 and UTF-32
    // would have, included).
    if (enc.empty() || enc == "utf-8" || enc == "utf8")
        return bytes;
    if (enc == "us-ascii" || enc == "ascii") {
        // US-ASCII is already UTF-8 once every byte is below 0x80.
        if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            refuse("bytes that are not US-ASCII", 0);
        return bytes;
    }
    if (enc == "windows-1252" || enc == "cp1252")
        return text::cp1252ToUtf8(bytes);
    if (enc == "iso-8859-1" || enc == "latin1" || enc == "iso_8859-1" || enc == "latin-1")
        return text::latin1ToUtf8(bytes);
    // refuse never returns, so no return statement follows.
    refuse("encoding '" + enc + "' is not read", 0);
}

} // namespace spoolmar::xml
