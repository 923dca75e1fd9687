/*
 * Turns the first comma into a point and reads the result with parseReal, so "1,234.5" becomes
 * "1.234.5" and fails.
 */
#include "core/support/TypedNumber.h"

#include <string>

#include "core/files/NumberFormat.h"

std::optional<double> parseTypedReal(std::string_view text)
{
    std::string pointed(text);
    if (const size_t comma = pointed.find(','); comma != std::string::npos)
        pointed[comma] = '.';
    return parseReal(pointed);
}
