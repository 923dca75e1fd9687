/*
 * Checks, converts and cleans UTF-8 text through one strict decoder, decodeAt, which returns a
 * sequence's length or 0 for anything malformed. The validity checks walk the text sequence by
 * sequence. The 8-bit converters map each byte to a code point and encode it with appendUtf8.
 * xmlSafeText replaces malformed bytes and drops what XML cannot hold.
 */
#include "core/support/Utf8.h"

namespace spoolmar::text {

namespace {

// Length of the UTF-8 sequence at s[i] and its code point; 0 when malformed.
size_t decodeAt(std::string_view s, size_t i, unsigned& cp)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    unsigned min = 0;
    // The lead byte sets the length: 110xxxxx takes one continuation byte, 1110xxxx two, 11110xxx
    // three; a continuation byte, or 0xF8 and above, cannot start a sequence.
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        min = 0x80;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        min = 0x800;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        min = 0x10000;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // The last continuation byte sits at i + extra, so a sequence cut off by the end of the text
    // is malformed.
    if (i + extra >= s.size())
        return 0;
    for (size_t k = 1; k <= extra; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return extra + 1;
}

// Windows-1252 0x80..0x9F; the rest of the upper half is Latin-1. Unused codes stay as C1.
constexpr unsigned short kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

bool validUtf8(std::string_view s)
{
    unsigned cp = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t n = decodeAt(s, i, cp);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

size_t firstInvalidUtf8(std::string_view s)
{
    unsigned cp = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t n = decodeAt(s, i, cp);
        // This is the start of the malformed sequence, not the offending continuation byte inside
        // it.
        if (n == 0)
            return i;
        i += n;
    }
    return std::string_view::npos;
}

void appendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // 0x20AC takes three bytes: E2, 82, AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string cp1252ToUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s)
        appendUtf8(out, c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c);
    return out;
}

std::string latin1ToUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s)
        appendUtf8(out, c);
    return out;
}

std::string xmlSafeText(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    unsigned cp = 0;
    for (size_t i = 0; i < s.size();) {
        const size_t n = decodeAt(s, i, cp);
        // Each bad byte becomes one U+FFFD and the walk goes on at the next byte, so a three-byte
        // sequence cut after two bytes gives two replacement characters.
        if (n == 0) {
            appendUtf8(out, 0xFFFD);
            ++i;
            continue;
        }
        // Surrogates never reach this test, since decodeAt refuses them.
        const bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp != 0xFFFE && cp != 0xFFFF);
        if (allowed)
            out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace spoolmar::text
