#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Number texts of the XML files, independent of the process locale.

// General format: shortest form with at most 15 significant digits, plain from
// 0.00001 up to below 1E15, otherwise like 1E-6 or 1.5E20.
std::string formatReal(double v);
// A real written with a point; leading and trailing blanks allowed. Rejects
// anything else, infinities and NaN.
std::optional<double> parseReal(std::string_view text);
// Signed decimal 32-bit integer.
std::optional<int32_t> parseInt(std::string_view text);
