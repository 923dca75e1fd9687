#pragma once
#include <functional>
#include <string>

// A shipment file's text with each section's length (the comp attribute of each
// <Tramo ...> tag) replaced by the next text `length` gives, the rest as it was.
inline std::string withSectionLengths(const std::string& text, const std::function<std::string()>& length)
{
    std::string out;
    size_t from = 0;
    for (size_t tag = text.find("<Tramo "); tag != std::string::npos; tag = text.find("<Tramo ", tag + 1)) {
        const size_t end = text.find('>', tag);
        const size_t comp = text.find(" comp=\"", tag);
        if (end == std::string::npos || comp == std::string::npos || comp > end)
            continue;
        const size_t value = comp + 7;
        out.append(text, from, value - from);
        out += length();
        from = text.find('"', value);
    }
    out.append(text, from, std::string::npos);
    return out;
}
