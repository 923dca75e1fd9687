/*
 * Gives text fixed metrics worked out from the font size and the UTF-8 code point count, capped at
 * 1e9 so that they fit in an int.
 */
#include "core/draw/MeasuringCanvas.h"

namespace {

int codePoints(const std::string& text)
{
    int n = 0;
    // Continuation bytes (10xxxxxx) are skipped, so each code point counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// A size of zero or below counts as 1.
int sizeOf(const Font& font) { return font.size > 0 ? font.size : 1; }

} // namespace

int MeasuringCanvas::fixedTextWidth(const Font& font, const std::string& text)
{
    // Example: "Abc" at size 10 gives 3 * 6 * 10 / 8 = 22, truncated from 22.5.
    const long long w = static_cast<long long>(codePoints(text)) * 6 * sizeOf(font) / 8;
    return w > 1'000'000'000 ? 1'000'000'000 : static_cast<int>(w);
}

int MeasuringCanvas::fixedTextHeight(const Font& font)
{
    const long long h = 2LL * sizeOf(font);
    return h > 1'000'000'000 ? 1'000'000'000 : static_cast<int>(h);
}

int MeasuringCanvas::TextWidth(const std::string& text) { return fixedTextWidth(font, text); }

int MeasuringCanvas::TextHeight(const std::string&) { return fixedTextHeight(font); }
