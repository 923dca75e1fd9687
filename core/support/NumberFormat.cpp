/*
 * Writes and reads the number texts of the files without regard to the process locale. formatReal
 * builds a general form from a fixed 15-digit scientific rendering made by std::to_chars.
 * parseReal and parseInt trim blanks, drop a leading plus and read back through std::from_chars.
 * formatReal checks its own output with parseReal, so the two must keep agreeing on what a number
 * text looks like.
 */
#include "core/support/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
std::string generalForm(double v);
} // namespace

std::string formatReal(double v)
{
    std::string out = generalForm(v);
    // Fifteen digits round the very largest doubles up past the range; such a value
    // is written with as many digits as it takes to read back.
    if (std::isfinite(v) && !parseReal(out)) {
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
        out.assign(buf, res.ptr);
        const auto e = out.find('e');
        // atoi reads the sign and drops leading zeros, so "e+308" becomes "E308" and "e-07"
        // becomes "E-7".
        const int exp = std::atoi(out.c_str() + e + 1);
        out.replace(e, std::string::npos, "E" + std::to_string(exp));
    }
    return out;
}

namespace {
std::string generalForm(double v)
{
    if (!std::isfinite(v))
        return std::isnan(v) ? "NAN" : (v > 0 ? "INF" : "-INF");
    // Negative zero compares equal here too, so -0 is written "0" without a sign.
    if (v == 0)
        return "0";
    // 15 significant digits in scientific form: d.dddddddddddddde+XX
    char buf[64];
    // Precision 14 after the point gives 15 significant digits: 0.495 comes out as
    // "4.95000000000000e-01".
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    std::string sci(buf, res.ptr);
    const auto epos = sci.find('e');
    std::string mant = sci.substr(0, epos);
    int exp = std::atoi(sci.c_str() + epos + 1);
    bool neg = false;
    if (!mant.empty() && mant[0] == '-') {
        neg = true;
        mant.erase(0, 1);
    }
    std::string digits;
    for (char c : mant)
        if (c != '.')
            digits += c;
    // Trailing zeros of the mantissa go, keeping at least one digit; the 0.495 example leaves
    // digits "495" with exponent -1.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = neg ? "-" : "";
    // Exponents -5 to 14 are written plainly, which is the range 0.00001 up to below 1E15.
    if (exp >= -5 && exp < 15) {
        if (exp < 0) {
            out += "0.";
            // A negative exponent e needs -e-1 zeros after "0.": exponent -1 gives "0.495",
            // exponent -3 gives "0.00495".
            out.append(static_cast<size_t>(-exp - 1), '0');
            out += digits;
        } else if (static_cast<int>(digits.size()) <= exp + 1) {
            out += digits;
            out.append(static_cast<size_t>(exp + 1 - static_cast<int>(digits.size())), '0');
        } else {
            // Otherwise the point goes after exp+1 digits: 12.5 has digits "125" and exponent 1,
            // giving "12.5".
            out += digits.substr(0, static_cast<size_t>(exp + 1));
            out += '.';
            out += digits.substr(static_cast<size_t>(exp + 1));
        }
    } else {
        // Outside the plain range one digit leads: 1.5e20 becomes "1.5E20" and 1e-6 becomes
        // "1E-6".
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exp);
    }
    return out;
}
} // namespace

namespace {
std::string_view trimmed(std::string_view t)
{
    // Only space, tab, line feed and carriage return count as blanks.
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r'))
        t.remove_suffix(1);
    return t;
}
// Drops a leading '+'; false when nothing is left or another sign follows ("+-5").
bool withoutPlus(std::string_view& text)
{
    // std::from_chars does not accept a leading plus, so it is removed here; a minus stays for
    // from_chars to read.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-'))
            return false;
    }
    return !text.empty();
}
} // namespace

std::optional<double> parseReal(std::string_view text)
{
    text = trimmed(text);
    if (!withoutPlus(text))
        return std::nullopt;
    // Only digits, one sign, a point and an exponent: no "inf", "nan" or hex.
    for (char c : text) {
        // The filter still lets signs through anywhere, as in the exponent "1e+3"; from_chars then
        // refuses a misplaced one.
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    }
    double v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // Requiring the whole text to be consumed refuses "1.2.3", where reading stops at the second
    // point; an out-of-range value such as "1e999" gives an error code.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int32_t> parseInt(std::string_view text)
{
    text = trimmed(text);
    if (!withoutPlus(text))
        return std::nullopt;
    int32_t v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    // An out-of-range value such as 3000000000 makes from_chars report an error, so only values
    // that fit int32_t read.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size())
        return std::nullopt;
    return v;
}
