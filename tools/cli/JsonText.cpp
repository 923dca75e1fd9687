/*
 * Builds JSON fragments as text: quoted strings with escapes, numbers in shortest round-trip form
 * with null for infinities and NaN, and the two booleans.
 */
#include "tools/cli/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::string jsonString(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char ch : s) {
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (ch < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                out += buf;
            } else {
                out += static_cast<char>(ch);
            }
        }
    }
    return out + "\"";
}

std::string jsonNumber(double v)
{
    if (!std::isfinite(v))
        return "null";
    char buf[64];
    // Without a format, to_chars gives the shortest text that reads back to v, e.g. 0.1 as "0.1".
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string jsonBool(bool b) { return b ? "true" : "false"; }
