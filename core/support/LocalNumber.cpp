/*
 * Converts between numbers and text written with a language's decimal and thousands marks. Output
 * goes through roundedDecimal, which rounds on the decimal text, and withSeparators, which puts in
 * the style's marks. readTyped checks typed text: it trims it, takes the sign, collects the body
 * while noting exponents and blanks, then reads it with readPlain in the current style and failing
 * that in the other. Each doubtful case yields a TypedFault with the readings it found, which
 * typedFaultMessage turns into a translated sentence.
 */
#include "core/support/LocalNumber.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "core/support/NumberFormat.h"
#include "core/support/TextArgs.h"
#include "core/support/Translation.h"

namespace spoolmar {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Takes point-form text; with a comma decimal style, '-1234567.5' grouped becomes '-1.234.567,5'.
// A group mark follows each digit that has a positive multiple of three digits after it, and none
// is added once the integer part reaches 400 characters.
std::string withSeparators(const std::string& pointed, NumberStyle style, bool grouped)
{
    std::string out;
    size_t start = 0;
    if (!pointed.empty() && pointed[0] == '-') {
        out += '-';
        start = 1;
    }
    size_t end = pointed.find('.', start);
    if (end == std::string::npos)
        end = pointed.size();
    const size_t intLen = end - start;
    for (size_t i = start; i < end; ++i) {
        out += pointed[i];
        const size_t left = end - i - 1;
        if (grouped && left > 0 && left % 3 == 0 && isDigit(pointed[i]) && intLen < 400)
            out += style.group;
    }
    if (end < pointed.size()) {
        out += style.decimal;
        out.append(pointed, end + 1, std::string::npos);
    }
    return out;
}

// A body of digits and separators read in one style, without sign, blanks or
// exponent. `groups` counts the thousands separators met.
struct Plain {
    double value = 0;
    int groups = 0;
    bool hasDecimal = false;
    bool tooLarge = false;
};

// Returns nothing when the body is not a number in this style: a second decimal mark, a non-digit
// after the decimal mark, or misplaced groups. With '.' as group mark, '1.234.567' gives 1234567
// with 2 groups, and ',5' in comma-decimal style reads as 0.5.
std::optional<Plain> readPlain(std::string_view body, NumberStyle style)
{
    Plain p;
    std::string digits;  // the number with a point, for from_chars
    const size_t dec = body.find(style.decimal);
    if (dec != std::string_view::npos && body.find(style.decimal, dec + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view intPart = body.substr(0, dec);
    const std::string_view fracPart = dec == std::string_view::npos ? std::string_view() : body.substr(dec + 1);
    p.hasDecimal = dec != std::string_view::npos;
    for (char c : fracPart)
        if (!isDigit(c))
            return std::nullopt;
    // Groups: the first of one to three digits, every later one of three.
    size_t pieceLen = 0;
    bool firstPiece = true;
    for (char c : intPart) {
        if (c == style.group) {
            // A group mark after no digits, after a first piece longer than three digits, or after
            // a later piece not of three is refused. With '.' as group mark, '1234.567' and '.5'
            // therefore fail, as does '12.34' below.
            if (pieceLen == 0 || (firstPiece && pieceLen > 3) || (!firstPiece && pieceLen != 3))
                return std::nullopt;
            ++p.groups;
            firstPiece = false;
            pieceLen = 0;
        } else if (isDigit(c)) {
            digits += c;
            ++pieceLen;
        } else {
            return std::nullopt;
        }
    }
    if (p.groups > 0 && pieceLen != 3)
        return std::nullopt;
    if (digits.empty() && fracPart.empty())
        return std::nullopt;
    if (digits.empty())
        digits = "0";
    if (!fracPart.empty()) {
        digits += '.';
        digits.append(fracPart);
    }
    double v = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // Out of range with the point at index 1 after a leading 0 means a value below one that
    // underflowed. Anything else is too big for a double.
    if (r.ec == std::errc::result_out_of_range) {
        // Tiny fractions underflow to zero harmlessly; huge ones do not fit.
        p.tooLarge = digits.find('.') == std::string::npos || digits.find('.') > 1 || digits[0] != '0';
        v = p.tooLarge ? HUGE_VAL : 0.0;
    } else if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) {
        return std::nullopt;
    }
    if (!std::isfinite(v))
        p.tooLarge = true;
    p.value = v;
    return p;
}

bool isBlankAt(std::string_view s, size_t i, size_t* len)
{
    // Gives the byte length of a blank at index i: 1 for a space, tab or apostrophe, 2 or 3 for
    // the two sequences below, and false otherwise. i must be inside s.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || c == '\'') {
        *len = 1;
        return true;
    }
    // No-break space and narrow no-break space, as some spreadsheets group with them.
    if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0) {
        *len = 2;
        return true;
    }
    if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
        static_cast<unsigned char>(s[i + 2]) == 0xAF) {
        *len = 3;
        return true;
    }
    return false;
}

std::string_view trimmed(std::string_view s)
{
    size_t len = 0;
    // Leading blanks go, except an apostrophe, which stays so that readTyped reports the text as
    // spaced. At the end only spaces, tabs and the two-byte no-break space are removed.
    while (!s.empty() && isBlankAt(s, 0, &len) && s[0] != '\'')
        s.remove_prefix(len);
    while (!s.empty()) {
        const char c = s.back();
        if (c == ' ' || c == '\t')
            s.remove_suffix(1);
        else if (s.size() >= 2 && static_cast<unsigned char>(s[s.size() - 2]) == 0xC2 &&
                 static_cast<unsigned char>(c) == 0xA0)
            s.remove_suffix(2);
        else
            break;
    }
    return s;
}

double signedValue(bool negative, double v)
{
    // -0 is stored as 0: a sign on nothing means nothing.
    return (negative ? -v : v) + 0.0;
}

}  // namespace

NumberStyle NumberStyle::of(std::string_view language)
{
    // 'en' gets a point for decimals and a comma for groups; every other language gets them the
    // other way round.
    return language == "en" ? NumberStyle{'.', ','} : NumberStyle{',', '.'};
}

NumberStyle NumberStyle::current() { return of(currentLanguage()); }

std::string roundedDecimal(double v, int decimals)
{
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v > 0 ? "inf" : "-inf";
    if (decimals < 0)
        decimals = 0;
    // When formatReal's text holds an exponent it is replaced: by '0' below one in magnitude,
    // otherwise by the full fixed digits from to_chars.
    std::string stored = formatReal(v);
    if (stored.find('E') != std::string::npos) {
        if (std::fabs(v) < 1) {
            stored = "0";
        } else {
            char buf[420];
            const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
            stored.assign(buf, r.ptr);
        }
    }
    const bool negative = !stored.empty() && stored[0] == '-';
    if (negative)
        stored.erase(0, 1);
    const size_t point = stored.find('.');
    std::string intDigits = stored.substr(0, point);
    std::string frac = point == std::string::npos ? std::string() : stored.substr(point + 1);
    // The fraction is padded or cut to decimals+1 digits, and a 5 or more in the extra digit
    // rounds up on the text. With 2 decimals, '2.345' keeps frac '345' and gives '2.35', while
    // '0.1249' gives '0.12'.
    frac.resize(static_cast<size_t>(decimals) + 1, '0');
    const bool up = frac.back() >= '5';
    frac.pop_back();
    std::string all = intDigits + frac;
    if (up) {
        size_t i = all.size();
        // The carry runs from the right: '9.996' with 2 decimals turns '999' into '1000' and
        // yields '10.00'.
        while (i > 0) {
            --i;
            if (all[i] == '9') {
                all[i] = '0';
                if (i == 0)
                    all.insert(all.begin(), '1');
            } else {
                ++all[i];
                break;
            }
        }
        if (all.empty())
            all = "1";
    }
    const size_t intLen = all.size() - static_cast<size_t>(decimals);
    std::string out = all.substr(0, intLen);
    if (out.empty())
        out = "0";
    if (decimals > 0)
        out += '.' + all.substr(intLen);
    // A result of all zeros loses its minus sign: -0.004 with 2 decimals gives '0.00'.
    const bool zero = all.find_first_not_of('0') == std::string::npos;
    return (negative && !zero) ? "-" + out : out;
}

std::string showFixed(double v, int decimals, NumberStyle style, bool grouped)
{
    return withSeparators(roundedDecimal(v, decimals), style, grouped);
}

std::string showEditable(double v, NumberStyle style)
{
    // Zero, including -0, shows as '0'. Exponent forms, infinities and NaN keep formatReal's text.
    // Other values get only the style's decimal mark, never group marks.
    if (v == 0)
        return "0";
    const std::string text = formatReal(v);
    if (text.find('E') != std::string::npos || !std::isfinite(v))
        return text;
    return withSeparators(text, style, false);
}

std::string showWhole(long long v, NumberStyle style, bool grouped)
{
    return withSeparators(std::to_string(v), style, grouped);
}

TypedReading readTyped(std::string_view text, NumberKind kind, NumberStyle style)
{
    TypedReading out;
    std::string_view s = trimmed(text);
    if (s.empty()) {
        out.fault = TypedFault::Empty;
        return out;
    }
    bool negative = false;
    if (s[0] == '-' || s[0] == '+') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // Split off an exponent and blanks inside; anything else foreign is not a number.
    std::string body;
    bool spaced = false;
    std::optional<size_t> exponentAt;
    // Both ',' and '.' are kept whatever the style, and which one is the decimal mark is settled
    // later. Only the first 'e' starts an exponent, so a second one makes the text not a number.
    for (size_t i = 0; i < s.size();) {
        size_t len = 0;
        const char c = s[i];
        if (isDigit(c) || c == '.' || c == ',') {
            body += c;
            ++i;
        } else if ((c == 'e' || c == 'E') && !exponentAt) {
            exponentAt = body.size();
            body += 'e';
            ++i;
            if (i < s.size() && (s[i] == '-' || s[i] == '+'))
                body += s[i++];
        } else if (isBlankAt(s, i, &len)) {
            spaced = true;
            i += len;
        } else {
            out.fault = TypedFault::NotANumber;
            return out;
        }
    }
    // Tries the current style and then the other one; the exponent and spaced paths both use it.
    auto either = [&](std::string_view b) -> std::optional<Plain> {
        if (auto p = readPlain(b, style))
            return p;
        return readPlain(b, style.other());
    };
    if (exponentAt) {
        const std::string_view mantissa = std::string_view(body).substr(0, *exponentAt);
        std::string_view expText = std::string_view(body).substr(*exponentAt + 1);
        const bool expNegative = !expText.empty() && expText[0] == '-';
        if (!expText.empty() && (expText[0] == '-' || expText[0] == '+'))
            expText.remove_prefix(1);
        int exponent = 0;
        const auto m = either(mantissa);
        const auto r = std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
        if (!m || expText.empty() || r.ec != std::errc() || r.ptr != expText.data() + expText.size()) {
            out.fault = TypedFault::NotANumber;
            return out;
        }
        // No exponent reading is accepted. Exponent offers the plain writing, and TooLarge is used
        // when the value overflows or still needs an exponent to be written.
        const double v = signedValue(negative, m->value * std::pow(10.0, expNegative ? -exponent : exponent));
        out.understood = showEditable(v, style);
        // A value only an exponent can write is beyond anything typed into a form.
        out.fault = std::isfinite(v) && out.understood.find('E') == std::string::npos ? TypedFault::Exponent
                                                                                      : TypedFault::TooLarge;
        out.alternative = out.understood;
        return out;
    }
    // Blanks inside are never accepted either: '1 500' reads as 1500 and is offered back without
    // the blank.
    if (spaced) {
        const auto p = either(body);
        out.fault = p ? TypedFault::Spaced : TypedFault::NotANumber;
        if (p) {
            out.understood = showEditable(signedValue(negative, p->value), style);
            out.alternative = out.understood;
        }
        return out;
    }
    const auto own = readPlain(body, style);
    if (!own) {
        // Text that fits only the other style is offered in this style's writing, unless that
        // reading is too large.
        if (const auto foreign = readPlain(body, style.other()); foreign && !foreign->tooLarge) {
            out.fault = TypedFault::OtherLanguage;
            out.understood = showEditable(signedValue(negative, foreign->value), style);
            out.alternative = out.understood;
        } else {
            out.fault = foreign ? TypedFault::TooLarge : TypedFault::NotANumber;
        }
        return out;
    }
    if (own->tooLarge) {
        out.fault = TypedFault::TooLarge;
        return out;
    }
    const double v = signedValue(negative, own->value);
    // One thousands separator and no decimal: "1.500" is 1500 grouped or 1.5 typed
    // the other language's way. Only a whole number cannot be the second.
    if (own->groups == 1 && !own->hasDecimal && kind != NumberKind::Integer) {
        // With ',' as decimal mark, '1.500' reads as 1500 here and as 1.5 the other way. Ambiguous
        // then offers '1,5' as understood and '1500' as the alternative, while readings that
        // agree, such as '0.000', pass.
        if (const auto foreign = readPlain(body, style.other()); foreign && foreign->value != own->value) {
            out.fault = TypedFault::Ambiguous;
            out.understood = showEditable(signedValue(negative, foreign->value), style);
            out.alternative = showEditable(v, style);
            return out;
        }
    }
    // Integers must be whole and within the 32-bit signed range. A magnitude above 2147483647
    // counts as TooLarge before wholeness is checked, so '3000000000.5' gives TooLarge.
    if (kind == NumberKind::Integer && (v != std::trunc(v) || std::fabs(v) > 2147483647.0)) {
        out.fault = std::fabs(v) > 2147483647.0 ? TypedFault::TooLarge : TypedFault::NotWhole;
        return out;
    }
    out.value = v;
    out.grouped = own->groups > 0;
    return out;
}

const char* typedFaultId(TypedFault fault)
{
    // These are message ids, only marked by N_; typedFaultMessage translates them. %1, %2 and %3
    // stand for the trimmed text, the understood reading and the alternative.
    switch (fault) {
    case TypedFault::None: return "";
    case TypedFault::Empty: return N_("Type a number.");
    case TypedFault::NotANumber: return N_("\"%1\" is not a number.");
    case TypedFault::Ambiguous:
        return N_("\"%1\" can be read as %2 or as %3: write %2 or %3, without a thousands separator.");
    case TypedFault::OtherLanguage:
        return N_("\"%1\" is written with the separators of another language and reads as %2: write %2.");
    case TypedFault::Spaced: return N_("\"%1\" has blanks inside and reads as %2: write %2.");
    case TypedFault::Exponent: return N_("\"%1\" is written with an exponent and reads as %2: write %2.");
    case TypedFault::NotWhole: return N_("\"%1\" is not a whole number.");
    case TypedFault::TooLarge: return N_("\"%1\" is too large.");
    }
    return "";
}

std::string typedFaultMessage(std::string_view text, const TypedReading& reading)
{
    if (reading.fault == TypedFault::None)
        return {};
    // The trimmed text is shown, so the blanks around it do not appear in the message.
    return fillArgs(tr(typedFaultId(reading.fault)), {trimmed(text), reading.understood, reading.alternative});
}

}  // namespace spoolmar
