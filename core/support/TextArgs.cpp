/*
 * Fills %1 to %9 in a single left-to-right pass over the pattern, copying each argument once so
 * that its own text is never scanned for places.
 */
#include "core/support/TextArgs.h"

#include <vector>

std::string fillArgs(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    const std::vector<std::string_view> values(args);
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(pattern[i + 1] - '1');
            // A place beyond the arguments is copied as typed: with the one argument "x", "%1 and
            // %2" gives "x and %2".
            if (n < values.size()) {
                out += values[n];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
