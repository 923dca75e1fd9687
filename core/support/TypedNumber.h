#pragma once
#include <optional>
#include <string_view>

// Numbers as a user types them into a dialog. The system writes and reads numbers with
// a point whatever the locale; a comma typed out of habit counts as the point (the
// first comma only, as the structures file reader does), so "12,5" is 12.5 and
// "1,234.5" does not read.
std::optional<double> parseTypedReal(std::string_view text);
