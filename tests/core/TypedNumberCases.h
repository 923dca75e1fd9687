/*
 * Each row pairs a language tag, a field kind and a typed text with one of two outcomes. Either it
 * gives the value the text must read as, with fault left at None, or it leaves value empty and
 * names the TypedFault that refuses the text; every row is one or the other. The same text can
 * read differently by kind, so the kind is part of each case.
 */
#pragma once
// Texts a person types, per language and field kind, with what each must give.
// Shared by the library's reader and the windows' reader, which must agree.
#include <optional>

#include "core/support/LocalNumber.h"

namespace typed_cases {

using spoolmar::NumberKind;
using spoolmar::TypedFault;

struct Case {
    const char* language;
    NumberKind kind;
    const char* text;
    std::optional<double> value;           // stored value, when the text reads
    TypedFault fault = TypedFault::None;   // why it is refused, otherwise
};

// One-letter names that only shorten the kind column of kCases.
constexpr NumberKind L = NumberKind::Length;
constexpr NumberKind W = NumberKind::Weight;
constexpr NumberKind D = NumberKind::Diameter;
constexpr NumberKind F = NumberKind::Factor;
constexpr NumberKind I = NumberKind::Integer;

// English "1,500" is Ambiguous as a Length but 1500 as an Integer, and Portuguese "1.500" behaves
// the same with the separators swapped. A decimal part, as in "350,000.0", settles a weight. Text
// in the other language's style is OtherLanguage, while text that fits neither style, like
// "1.2.3", is NotANumber.
inline const Case kCases[] = {
    // English: decimal point, comma groups.
    {"en", L, "1.500", 1.5},
    {"en", L, "1,500", {}, TypedFault::Ambiguous},
    {"en", L, "1,234", {}, TypedFault::Ambiguous},
    {"en", L, "1.234,5", {}, TypedFault::OtherLanguage},
    {"en", L, "1,234.5", 1234.5},
    {"en", L, "1 500", {}, TypedFault::Spaced},
    {"en", L, "1e3", {}, TypedFault::Exponent},
    {"en", L, "-0", 0.0},
    {"en", L, " 12.5 ", 12.5},
    {"en", L, "12,5", {}, TypedFault::OtherLanguage},
    {"en", W, "350,000", {}, TypedFault::Ambiguous},
    {"en", W, "350,000.0", 350000},
    {"en", W, "1,234,567", 1234567},
    {"en", W, "1.234.567", {}, TypedFault::OtherLanguage},  // grouped the Portuguese way
    {"en", W, "12,34", {}, TypedFault::OtherLanguage},
    {"en", D, "152.4", 152.4},
    {"en", D, ".5", 0.5},
    {"en", D, "1.2.3", {}, TypedFault::NotANumber},
    {"en", D, "1,23,456", {}, TypedFault::NotANumber},
    {"en", F, "1.15", 1.15},
    {"en", F, "1,15", {}, TypedFault::OtherLanguage},
    {"en", F, "+1.1", 1.1},
    {"en", I, "1,500", 1500},  // a whole number cannot be 1.5
    {"en", I, "1.500", {}, TypedFault::NotWhole},
    {"en", I, "12", 12},
    {"en", I, "-0", 0.0},
    {"en", I, "1e3", {}, TypedFault::Exponent},
    {"en", I, "99999999999", {}, TypedFault::TooLarge},
    {"en", L, "abc", {}, TypedFault::NotANumber},
    {"en", L, "12.5mm", {}, TypedFault::NotANumber},
    {"en", L, "", {}, TypedFault::Empty},
    {"en", L, "   ", {}, TypedFault::Empty},
    {"en", L, "-", {}, TypedFault::NotANumber},
    {"en", L, "nan", {}, TypedFault::NotANumber},
    {"en", L, "inf", {}, TypedFault::NotANumber},
    {"en", L, "1e999", {}, TypedFault::TooLarge},
    {"en", D, "1e300", {}, TypedFault::TooLarge},
    // Portuguese: decimal comma, point groups.
    {"pt_BR", L, "1.500", {}, TypedFault::Ambiguous},
    {"pt_BR", L, "1,500", 1.5},
    {"pt_BR", L, "1.234,5", 1234.5},
    {"pt_BR", L, "1,234.5", {}, TypedFault::OtherLanguage},
    {"pt_BR", L, "1 500", {}, TypedFault::Spaced},
    {"pt_BR", L, "1\xC2\xA0" "500", {}, TypedFault::Spaced},
    {"pt_BR", L, "1e3", {}, TypedFault::Exponent},
    {"pt_BR", L, "-0", 0.0},
    {"pt_BR", L, "12,5", 12.5},
    {"pt_BR", L, "12.5", {}, TypedFault::OtherLanguage},
    {"pt_BR", L, "-3,25", -3.25},
    {"pt_BR", W, "350.000", {}, TypedFault::Ambiguous},
    {"pt_BR", W, "350.000,0", 350000},
    {"pt_BR", W, "1.500.000", 1500000},
    {"pt_BR", W, "1,234,567", {}, TypedFault::OtherLanguage},  // grouped the English way
    {"pt_BR", D, "152,4", 152.4},
    {"pt_BR", D, "152.4", {}, TypedFault::OtherLanguage},
    {"pt_BR", D, ",5", 0.5},
    {"pt_BR", F, "1,15", 1.15},
    {"pt_BR", F, "1.15", {}, TypedFault::OtherLanguage},
    {"pt_BR", I, "1.500", 1500},
    {"pt_BR", I, "1,5", {}, TypedFault::NotWhole},
    {"pt_BR", I, "2", 2},
    {"pt_BR", I, "-0", 0.0},
    {"pt_BR", L, "1,2,3", {}, TypedFault::NotANumber},
    {"pt_BR", L, "12,5 m", {}, TypedFault::NotANumber},
};

}  // namespace typed_cases
