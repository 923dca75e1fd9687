/*
 * Fits report text into a given width on the canvas it will be drawn on. Text is split into UTF-8
 * code points, so breaks and shortening never cut a character. fitText first lowers the font size
 * from size toward minSize looking for a one-line fit, then wraps at minSize with wrapLines, folds
 * any surplus lines into the last allowed one and shortens it with elide. fitText leaves
 * canvas.font.size at the chosen size, and drawFitted sets it again from the Fit before drawing.
 */
#include "core/report/TextFit.h"

#include <algorithm>

#include "core/draw/Canvas.h"
#include "core/report/ReportDrawing.h"

namespace spoolmar::report {
namespace {

// Code points of UTF-8 text, each as its own string.
std::vector<std::string> characters(const std::string& text)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        // Continuation bytes have their top bits 10. A stray continuation byte at the start of the
        // text still becomes a one-byte string of its own, since n starts at 1.
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
            ++n;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string join(const std::vector<std::string>& chars, size_t from, size_t to)
{
    std::string s;
    for (size_t i = from; i < to; ++i)
        s += chars[i];
    return s;
}

bool breaksAfter(const std::string& ch) { return ch == "-" || ch == "/"; }

}  // namespace

std::vector<std::string> wrapLines(Canvas& canvas, const std::string& text, int available)
{
    const std::vector<std::string> chars = characters(text);

    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        int sum = 0;
        long lastSpace = -1;
        bool broke = false;
        long lastHyphen = -1;  // a hyphen or slash ends its line
        for (size_t j = start; j < chars.size(); ++j) {
            if (chars[j] == " ")
                lastSpace = static_cast<long>(j);
            // The line as it will be written: kerning and rounding make it differ from
            // the sum of its characters drawn alone.
            sum = canvas.TextWidth(join(chars, start, j + 1));
            if (sum < available) {
                if (breaksAfter(chars[j]))
                    lastHyphen = static_cast<long>(j);
                continue;
            }
            size_t end, next;
            // A space at or after the last hyphen wins, and the space itself is dropped. A hyphen
            // or slash stays at the end of its line. For "AB-CD EF" overflowing at F, the line is
            // "AB-CD" and the next one starts at "EF".
            if (lastSpace >= static_cast<long>(start) && lastSpace >= lastHyphen) {
                end = static_cast<size_t>(lastSpace);
                next = end + 1;
            } else if (lastHyphen >= static_cast<long>(start)) {
                end = static_cast<size_t>(lastHyphen) + 1;
                next = end;
            } else {
                // A word longer than the line: break it before the character that
                // overflows (at least one character per line, so the scan moves on).
                end = std::max(j, start + 1);
                next = end;
            }
            lines.push_back(join(chars, start, end));
            start = next;
            broke = true;
            break;
        }
        // The rest fitted, so it is the last line. Empty text gives one empty line.
        if (!broke) {
            lines.push_back(join(chars, start, chars.size()));
            return lines;
        }
    }
}

Fit fitText(Canvas& canvas, const std::string& text, int width, int size, int minSize, int maxLines)
{
    Fit fit;
    // minSize above size is lowered to it, so the loop tries at least one size.
    width = std::max(1, width);
    minSize = std::min(minSize, size);
    for (fit.size = size; fit.size >= minSize; --fit.size) {
        canvas.font.size = fit.size;
        if (canvas.TextWidth(text) <= width) {
            fit.lines = {text};
            return fit;
        }
    }
    fit.size = minSize;
    canvas.font.size = minSize;
    // With maxLines of 1 or less, nothing is wrapped, and the whole text goes to elide if it is
    // too wide.
    std::vector<std::string> lines = maxLines > 1 ? wrapLines(canvas, text, width) : std::vector<std::string>{text};
    if (static_cast<int>(lines.size()) > std::max(1, maxLines)) {
        // The rest of the text in the last line allowed, shortened.
        std::string rest;
        for (size_t i = static_cast<size_t>(std::max(1, maxLines)) - 1; i < lines.size(); ++i)
            rest += (rest.empty() || rest.back() == '-' || rest.back() == '/' ? "" : " ") + lines[i];
        lines.resize(static_cast<size_t>(std::max(1, maxLines)));
        lines.back() = rest;
    }
    if (canvas.TextWidth(lines.back()) > width) {
        lines.back() = elide(canvas, lines.back(), width);
        fit.elided = true;
    }
    fit.lines = std::move(lines);
    return fit;
}

std::string elide(Canvas& canvas, const std::string& text, int width)
{
    static const std::string kEllipsis = "\u2026";
    std::vector<std::string> chars = characters(text);
    // Longest prefix that fits with the ellipsis, by halving.
    size_t lo = 0, hi = chars.size();
    while (lo < hi) {
        // Rounding mid up means lo always moves when the test passes, so the search ends. lo
        // becomes the longest prefix that fits with the ellipsis.
        const size_t mid = (lo + hi + 1) / 2;
        if (canvas.TextWidth(join(chars, 0, mid) + kEllipsis) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // The result is empty when not even the ellipsis alone fits.
    return lo == 0 && canvas.TextWidth(kEllipsis) > width ? std::string() : join(chars, 0, lo) + kEllipsis;
}

void drawFitted(Canvas& canvas, const Fit& fit, int left, int top, int right, int bottom, CellMode mode, int inset)
{
    canvas.font.size = fit.size;
    canvas.Rectangle(left, top, right, bottom);
    const int h = canvas.TextHeight("Ag");
    const int n = static_cast<int>(fit.lines.size());
    // The lines are centred vertically as a block, each one text line high.
    const int blockTop = top + (bottom - top - h * n) / 2;
    for (int i = 0; i < n; ++i) {
        const std::string& line = fit.lines[static_cast<size_t>(i)];
        // An empty line is not drawn but still keeps its slot in the block.
        if (line.empty())
            continue;
        const int w = canvas.TextWidth(line);
        int x = left + inset;
        switch (mode) {
        case CellMode::Left: x = left + inset; break;
        case CellMode::Centred: x = left + (right - left - w) / 2; break;
        case CellMode::Right: x = right - w - inset; break;
        case CellMode::Wrapped: x = trunc(left + 1.5 * inset); break;
        }
        canvas.TextOut(x, blockTop + h * i, line);
    }
}

}  // namespace spoolmar::report
