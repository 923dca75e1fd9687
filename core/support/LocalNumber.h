#pragma once
#include <optional>
#include <string>
#include <string_view>

// Numbers as people see and type them, in the user's language: English writes
// 1,234.5 and Portuguese 1.234,5. Files keep their own fixed form
// (core/support/NumberFormat); this is only for what a person reads or types.
namespace spoolmar {

struct NumberStyle {
    char decimal = '.';
    char group = ',';

    // "en" gives English; any other code Portuguese, as the catalogues do.
    static NumberStyle of(std::string_view language);
    // The style of the language the catalogues are in now.
    static NumberStyle current();
    NumberStyle other() const { return {group, decimal}; }
};

// The one rounding rule of every figure shown: the value as stored (its shortest
// form of at most 15 digits, so 495 mm / 1000 is 0.495) rounded half away from zero
// to `decimals` places, written with a point. 0.495 gives "0.50", -2.25 "-2.3";
// a result that rounds to zero has no sign. Not finite: "inf", "-inf", "nan".
std::string roundedDecimal(double v, int decimals);

// A figure for people: rounded as above, written in the style; `grouped` adds the
// thousands separator (1.234,5).
std::string showFixed(double v, int decimals, NumberStyle style = NumberStyle::current(), bool grouped = false);
// A value to edit in a field: the shortest exact form, never grouped, so that
// reading it back gives the same value (12.5 or 12,5).
std::string showEditable(double v, NumberStyle style = NumberStyle::current());
// A whole number, e.g. a count: grouped when asked (12.345).
std::string showWhole(long long v, NumberStyle style = NumberStyle::current(), bool grouped = false);

// What a field holds; a whole number refuses decimals, and a text with one
// thousands separator is not ambiguous for it ("1.500" can only be 1500).
enum class NumberKind { Length, Weight, Diameter, Factor, Integer };

enum class TypedFault {
    None,
    Empty,
    NotANumber,     // letters, two decimal separators, misplaced grouping
    Ambiguous,      // "1.500": the decimal 1.5 or the grouped 1500
    OtherLanguage,  // "1.5" typed in Portuguese, "1.234,5" in English
    Spaced,         // "1 500": blanks are not a separator here
    Exponent,       // "1e3"
    NotWhole,       // "2,5" for a whole number
    TooLarge,       // beyond what a double holds
};

struct TypedReading {
    std::optional<double> value;  // set when the text reads (never -0)
    TypedFault fault = TypedFault::None;
    // How the text was understood, and how to write it, both in the style used:
    // "1.500" gives understood "1,5" and alternative "1500" in Portuguese.
    std::string understood;
    std::string alternative;
    // The text as typed reads with its thousands separators (the Qt side passes
    // the same text to QLocale with or without group separators accordingly).
    bool grouped = false;
};

// Reads a typed number strictly in the style: blanks around it are ignored; a
// sign is allowed; thousands separators only where they are well placed and the
// text cannot be read the other way; no exponent.
TypedReading readTyped(std::string_view text, NumberKind kind, NumberStyle style = NumberStyle::current());

// The message id (English text) of a fault; "" for None.
const char* typedFaultId(TypedFault fault);
// The translated message for a refused text, naming how it was understood and
// how to write it. Empty for a text that read.
std::string typedFaultMessage(std::string_view text, const TypedReading& reading);

}  // namespace spoolmar
