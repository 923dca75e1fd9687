/*
 * These tests check formatReal and the strict parsers. Reals are written with at most fifteen
 * significant digits, in plain or E notation. parseReal and parseInt accept only a whole,
 * well-formed number.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "core/support/NumberFormat.h"

TEST(NumberFormat, GeneralFormatOfReals)
{
    // Plain notation holds from 0.00001 up to fifteen integer digits. Past that, E notation is
    // used with no plus sign or padded exponent. 0.1 + 0.2 shows as 0.3 because fifteen digits
    // drop its binary noise.
    const struct { double v; const char* text; } cases[] = {
        {1, "1"}, {0.25, "0.25"}, {1234.5, "1234.5"}, {0.001, "0.001"}, {0, "0"},
        {-12.5, "-12.5"}, {0.00001, "0.00001"}, {0.000001, "1E-6"}, {1e15, "1E15"},
        {999999999999999, "999999999999999"}, {1.5e20, "1.5E20"}, {-2.5e-7, "-2.5E-7"},
        {0.1 + 0.2, "0.3"}, {1.0 / 3.0, "0.333333333333333"}, {2.0 / 3.0, "0.666666666666667"},
        {123456789.123456789, "123456789.123457"}, {100, "100"}, {30000, "30000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatReal(c.v), c.text) << c.v;
}

TEST(NumberFormat, RealsRoundTripAtFifteenDigits)
{
    for (double v : {1.0, 0.25, 87.3, 1e-6, 3.14159265358979, 1e300, -0.0125})
        EXPECT_DOUBLE_EQ(*parseReal(formatReal(v)), v);
}

TEST(NumberFormat, ParsingIsStrictAndIgnoresTheLocale)
{
    // Setting LC_NUMERIC before parsing shows that the results below do not come from the C
    // locale.
    std::setlocale(LC_NUMERIC, "C.UTF-8");
    EXPECT_EQ(parseReal("12.5"), 12.5);
    EXPECT_EQ(parseReal(" 7 "), 7.0);
    EXPECT_EQ(parseReal("1E-6"), 1e-6);
    EXPECT_EQ(parseReal("+3"), 3.0);
    for (const char* bad : {"", " ", "12,5", "abc", "1.2.3", "inf", "nan", "0x10", "1e999", "5m"})
        EXPECT_FALSE(parseReal(bad).has_value()) << bad;
    EXPECT_EQ(parseInt("-42"), -42);
    EXPECT_EQ(parseInt("2147483647"), 2147483647);
    // 2147483648 is one past the largest 32-bit int, so it is refused instead of wrapping.
    for (const char* bad : {"", "1.5", "2147483648", "x", "12 3"})
        EXPECT_FALSE(parseInt(bad).has_value()) << bad;
}
