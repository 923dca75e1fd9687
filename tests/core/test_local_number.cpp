// Numbers as people read and type them: one rounding rule for every figure, and a
// strict reading of what is typed in each language.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TypedNumberCases.h"
#include "core/support/LocalNumber.h"

using namespace spoolmar;

// Every shared typed case goes through readTyped in its own language. The fault and the value are
// checked together. typedFaultMessage must be empty exactly when a value was read and non-empty
// for every refusal, so a refusal can never reach the user without a message.
TEST(LocalNumber, TypedTextsPerLanguageAndKind)
{
    for (const typed_cases::Case& c : typed_cases::kCases) {
        const TypedReading r = readTyped(c.text, c.kind, NumberStyle::of(c.language));
        // The trace gives the language, the text and the kind as its integer, so a failure points
        // to one entry of the shared table.
        SCOPED_TRACE(std::string(c.language) + " \"" + c.text + "\" kind " + std::to_string(static_cast<int>(c.kind)));
        EXPECT_EQ(r.fault, c.fault);
        EXPECT_EQ(r.value, c.value);
        if (r.value) {
            // This checks signbit because -0.0 == 0 is true. A zero read with a minus sign would
            // pass the value check above, but it must still be stored without a sign.
            if (*r.value == 0) {
                EXPECT_FALSE(std::signbit(*r.value)) << "a stored zero has no sign";
            }
            EXPECT_EQ(typedFaultMessage(c.text, r), "");
        } else {
            EXPECT_NE(typedFaultMessage(c.text, r), "");
        }
    }
}

TEST(LocalNumber, RefusalSaysHowItWasUnderstoodAndHowToWriteIt)
{
    struct Case {
        const char* language;
        const char* text;
        const char* understood;
        const char* alternative;
    };
    // Each text can be read two ways in its language. understood is the language's own reading and
    // alternative is the other reading written in that language's style. For example, pt_BR reads
    // "1.500" as 1,5 and offers 1500 instead.
    const Case cases[] = {
        {"pt_BR", "1.500", "1,5", "1500"},      {"en", "1,234", "1.234", "1234"},
        {"pt_BR", "1,234.5", "1234,5", "1234,5"}, {"en", "1.234,5", "1234.5", "1234.5"},
        {"en", "1 500", "1500", "1500"},        {"pt_BR", "2,5e3", "2500", "2500"},
        {"pt_BR", "-1.500", "-1,5", "-1500"},
    };
    for (const Case& c : cases) {
        const TypedReading r = readTyped(c.text, NumberKind::Length, NumberStyle::of(c.language));
        EXPECT_EQ(r.understood, c.understood) << c.text;
        EXPECT_EQ(r.alternative, c.alternative) << c.text;
        const std::string message = typedFaultMessage(c.text, r);
        // The message must quote the typed text and the understood reading, so the user sees how
        // the input was taken.
        EXPECT_NE(message.find(c.text), std::string::npos) << message;
        EXPECT_NE(message.find(c.understood), std::string::npos) << message;
    }
}

// For each language and both kinds, the text from showEditable must read back to the very same
// double. Otherwise, leaving a shown figure untouched could still change the stored value.
TEST(LocalNumber, WhatIsShownReadsBackTheSame)
{
    // These values include negatives, 1e-5 and nine-digit values with fractions. Any display
    // shortened below the needed digits fails the exact comparison.
    const double values[] = {0, 12.5, 1500, 1234.5, 0.001, 99999.9, 152.4, 1.15, -3.25, 1e-5, 123456789.25};
    for (const char* language : {"en", "pt_BR"})
        for (const NumberKind kind : {NumberKind::Length, NumberKind::Weight}) {
            const NumberStyle style = NumberStyle::of(language);
            for (double v : values) {
                const std::string shown = showEditable(v, style);
                EXPECT_EQ(readTyped(shown, kind, style).value, v) << language << " " << shown;
            }
        }
}

// showFixed rounds half away from zero on the value as meant rather than its binary form. 1.005 is
// stored just below 1.005 yet shows 1.01, and a negative half rounds to the more negative figure.
TEST(LocalNumber, HalfWayRoundsAwayFromZeroOnTheStoredValue)
{
    struct Case {
        double v;
        int decimals;
        const char* en;
        const char* pt;
    };
    // Rounding can carry into a new integer digit: 9.995 to two decimals becomes 10.00 and 99.95
    // to one becomes 100.0. 1e20 is written in full without an exponent.
    const Case cases[] = {
        {74550.0 / 1000, 1, "74.6", "74,6"},   // 74,550 kg in tonnes
        {495.0 / 1000, 2, "0.50", "0,50"},     // 495 mm in metres
        {2135.0 / 1000, 2, "2.14", "2,14"},    // the demo's clearance
        {-2.25, 1, "-2.3", "-2,3"},
        {0.125, 2, "0.13", "0,13"},
        {1.005, 2, "1.01", "1,01"},            // stored as 1.00499999..., meant as 1.005
        {9.995, 2, "10.00", "10,00"},
        {99.95, 1, "100.0", "100,0"},
        {-0.004, 2, "0.00", "0,00"},           // no "-0.00"
        {1910, 1, "1910.0", "1910,0"},
        {12.34, 0, "12", "12"},
        {0.5, 0, "1", "1"},
        {1e-7, 2, "0.00", "0,00"},
        {1e20, 1, "100000000000000000000.0", "100000000000000000000,0"},
        {74549.99999999999 / 1000, 1, "74.6", "74,6"},  // a sum's last-digit noise is not a value
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showFixed(c.v, c.decimals, NumberStyle::of("en")), c.en) << c.v;
        EXPECT_EQ(showFixed(c.v, c.decimals, NumberStyle::of("pt_BR")), c.pt) << c.v;
    }
    // The fourth argument turns on thousands grouping in the language's style. 1234567.25 to one
    // decimal in pt_BR is 1.234.567,3.
    EXPECT_EQ(showFixed(1234567.25, 1, NumberStyle::of("pt_BR"), true), "1.234.567,3");
    EXPECT_EQ(showFixed(-1234.5, 1, NumberStyle::of("en"), true), "-1,234.5");
    // Grouping follows rounding: 999.96 rounds to 1000.0 first, so the carried digit gets its
    // separator, giving 1,000.0.
    EXPECT_EQ(showFixed(999.96, 1, NumberStyle::of("en"), true), "1,000.0");
    // Infinity is not rounded or grouped; it shows as "inf".
    EXPECT_EQ(showFixed(INFINITY, 1, NumberStyle::of("en")), "inf");
    EXPECT_EQ(showWhole(12345, NumberStyle::of("pt_BR"), true), "12.345");
}
