/*
 * Tests the run-time message catalogues: initTranslation loads them from the locale directory,
 * setLanguage chooses one, and tr looks up an English message id in it. The chosen language is
 * state shared across tests, so each test that switches sets "en" again at its end.
 */
#include <gtest/gtest.h>

#include "core/support/TextArgs.h"
#include "core/support/Translation.h"

TEST(Translation, SwitchesBetweenCataloguesAtRunTime)
{
    initTranslation(SPOOLMAR_LOCALE_DIR);
    setLanguage("pt_BR");
    EXPECT_EQ(tr("Could not save the file!"), "Não foi possível salvar o arquivo!");
    setLanguage("en");
    EXPECT_EQ(tr("Could not save the file!"), "Could not save the file!");
    // The English catalogue also has entries, so an id can read differently even in English.
    EXPECT_EQ(tr("Safe factor"), "Safety factor");
    setLanguage("pt_BR");
    EXPECT_EQ(tr("Safe factor"), "Fator de segurança");
    EXPECT_EQ(currentLanguage(), "pt_BR");
    setLanguage("en");
}

TEST(Translation, AnythingButExactlyEnMeansPortuguese)
{
    initTranslation(SPOOLMAR_LOCALE_DIR);
    // Only exactly "en" selects English; empty, upper-case "EN", "pt" and "fr" all give pt_BR.
    for (const char* code : {"", "pt_BR", "EN", "pt", "fr"}) {
        setLanguage(code);
        EXPECT_EQ(currentLanguage(), "pt_BR") << code;
    }
    setLanguage("en");
    EXPECT_EQ(currentLanguage(), "en");
}

TEST(Translation, UnknownIdIsShownAsItStands)
{
    initTranslation(SPOOLMAR_LOCALE_DIR);
    setLanguage("pt_BR");
    EXPECT_EQ(tr("No such message in any catalogue"), "No such message in any catalogue");
    setLanguage("en");
}

// Arguments are put in once, in one pass: a typed "%2" or a file named "%1" stays as it is.
TEST(Translation, PlacesAreFilledOnceEach)
{
    const struct {
        const char* pattern;
        std::initializer_list<std::string_view> args;
        const char* expected;
    } cases[] = {
        {"Line %1, column %2: %3", {"7", "length_m", "\"%1\" is not a number"}, "Line 7, column length_m: \"%1\" is not a number"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1 and %1", {"x"}, "x and x"},
        {"%1 of %3", {"x"}, "x of %3"},  // a place without an argument stays
        {"100% sure, %1", {"50%2"}, "100% sure, 50%2"},
        {"ends with %", {}, "ends with %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fillArgs(c.pattern, c.args), c.expected) << c.pattern;
}
