#include "core/support/Text.h"

std::string foldCase(std::string_view s)
{
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00C0..U+00DE (but not U+00D7, the multiplication sign) -> +0x20
            unsigned char d = static_cast<unsigned char>(out[i + 1]);
            if (d >= 0x80 && d <= 0x9E && d != 0x97)
                out[i + 1] = static_cast<char>(d + 0x20);
            ++i;
        }
    }
    return out;
}

namespace {

// The byte at i of foldCase(s), given whether s[i] ends a two-byte letter
// whose first byte was 0xC3 (updated for the next byte).
unsigned char foldedAt(std::string_view s, size_t i, bool& second)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (second) {
        second = false;
        return c >= 0x80 && c <= 0x9E && c != 0x97 ? static_cast<unsigned char>(c + 0x20) : c;
    }
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    second = c == 0xC3 && i + 1 < s.size();
    return c;
}

} // namespace

// Compared byte by byte as foldCase would give them, without building the
// folded copies: ship lookups compare names often.
bool sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    bool secondA = false, secondB = false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldedAt(a, i, secondA) != foldedAt(b, i, secondB))
            return false;
    return true;
}
