/*
 * Checks that AttrReader, which reads numbers from attributes of a pugi XML node, gives exactly
 * what parseReal and parseInt give for the same text, and throws FileFormatError wherever they
 * return nothing. Each input goes through one helper that writes it to two attributes and compares
 * both readings. A fixed list of awkward inputs is followed by 20000 values printed by formatReal.
 * A second test checks the missing-attribute message and that lookups do not depend on attribute
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/support/NumberFormat.h"
#include "core/formats/XmlRead.h"

namespace {

// The attribute reader converts the writer's own numbers on a quick path; it
// must agree with the full parsers on everything, and reject what they reject.
void expectSameAsFullParse(const std::string& text)
{
    pugi::xml_document doc;
    pugi::xml_node n = doc.append_child("N");
    n.append_attribute("r").set_value(text.c_str());
    n.append_attribute("i").set_value(text.c_str());
    AttrReader in(n);
    const auto real = parseReal(text);
    if (real) {
        const double got = in.real("r");
        EXPECT_EQ(got, *real) << text;
        // EXPECT_EQ holds for -0.0 against 0.0, so the sign bit is compared separately to catch
        // "-0" read as plain zero.
        EXPECT_EQ(std::signbit(got), std::signbit(*real)) << text;
    } else {
        EXPECT_THROW(in.real("r"), FileFormatError) << text;
    }
    const auto integer = parseInt(text);
    if (integer)
        EXPECT_EQ(in.integer("i"), *integer) << text;
    else
        EXPECT_THROW(in.integer("i"), FileFormatError) << text;
}

} // namespace

TEST(XmlRead, QuickNumbersAgreeWithTheFullParsers)
{
    for (const char* t : {"0", "-0", "1", "-1", "1.", "0.1", "0.3", "-12.5", "1234.5", "0.00001", "1E-6",
                          "1e5", "123456789012345", "999999999999999", "1234567890123456", "0.333333333333333",
                          "2147483647", "2147483648", "-2147483648", "-2147483649", "99999999999", " 7 ", "+1",
                          "1,5", "", "-", ".", "1.2.3", "0x10", "inf", "nan", "12a", "--1", "1e400",
                          "999999999", "-999999999", "1000000000", "0000000001", "-0000000000", "7-", "-.5", "5."})
        expectSameAsFullParse(t);

    // A fixed seed makes the 20000 values the same on every run.
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> mag(-8, 12);
    for (int i = 0; i < 20000; ++i) {
        // The exponent is drawn from -8 to 12, so magnitudes run from 1e-8 to 1e12, and odd i
        // makes the value negative.
        const double v = std::pow(10.0, mag(rng)) * (i % 2 ? -1 : 1);
        expectSameAsFullParse(formatReal(v));
    }
}

TEST(XmlRead, MissingAttributesAndElementsAreNamed)
{
    pugi::xml_document doc;
    pugi::xml_node n = doc.append_child("Tramo");
    n.append_attribute("comp").set_value("1");
    AttrReader in(n);
    try {
        in.real("pAc");
        FAIL();
    } catch (const FileFormatError& e) {
        // The message names both the attribute and the element's tag.
        EXPECT_STREQ(e.what(), "missing attribute 'pAc' of <Tramo>");
    }
    EXPECT_THROW(requireChild(doc, "Carregamento"), FileFormatError);
    // Attributes out of the usual order are still found.
    n.append_attribute("b").set_value("2");
    n.append_attribute("a").set_value("3");
    AttrReader any(n);
    EXPECT_EQ(any.integer("a"), 3);
    EXPECT_EQ(any.integer("comp"), 1);
    EXPECT_EQ(any.integer("b"), 2);
}
