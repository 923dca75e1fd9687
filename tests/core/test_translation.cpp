#include <gtest/gtest.h>

#include "core/support/Translation.h"

TEST(Translation, SwitchesBetweenCataloguesAtRunTime)
{
    initTranslation(SPOOLMAR_LOCALE_DIR);
    setLanguage("pt_BR");
    EXPECT_EQ(tr("Could not save the file!"), "Não foi possível salvar o arquivo!");
    setLanguage("en");
    EXPECT_EQ(tr("Could not save the file!"), "Could not save the file!");
    EXPECT_EQ(tr("Safe factor"), "Safety factor");
    setLanguage("pt_BR");
    EXPECT_EQ(tr("Safe factor"), "Fator de segurança");
    EXPECT_EQ(currentLanguage(), "pt_BR");
    setLanguage("en");
}

TEST(Translation, AnythingButExactlyEnMeansPortuguese)
{
    initTranslation(SPOOLMAR_LOCALE_DIR);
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
