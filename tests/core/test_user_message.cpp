/*
 * Tests the one-line text form of a user record: buildUserMessage writes login, full name,
 * language, three permission flags and last folder split by single blanks, with each blank inside
 * the name or folder written as '%'. parseUserMessage reads such a line back into a Usuario as a
 * new record. userMessageSendable refuses an empty login or one holding blanks, and
 * userMessageWellFormed refuses lines whose fields are shifted. Parsing failures report nothing
 * through the reporter.
 */
#include <gtest/gtest.h>

#include "CaptureReporter.h"
#include "UserTestSupport.h"
#include "core/settings/UserMessage.h"

namespace {

TEST(UserMessage, BuildAndParseRoundTrip)
{
    const struct {
        Usuario u;
        std::string text;
    } cases[] = {
        {makeUser("ana", "", "Ana Maria de Souza", "pt_BR", "/home/ana/My Ships/", 1, 0, 1),
         "ana Ana%Maria%de%Souza pt_BR 1 0 1 /home/ana/My%Ships/"},
        {makeUser("bob", "", "Bob", "en", "/b/", 0, 1, 0), "bob Bob en 0 1 0 /b/"},
        {makeUser("x", "", "", "en", "", 1, 1, 1), "x  en 1 1 1 "},
        {makeUser("c", "", "C", "pt_BR", "/a  b/", 2, 0, 0), "c C pt_BR 1 0 0 /a%%b/"},
    };
    CaptureReporter captured;
    for (const auto& c : cases) {
        EXPECT_EQ(buildUserMessage(c.u), c.text);
        Usuario back;
        // The password set here must be cleared by the parse, which yields a new record.
        back.setSenha("stale");
        EXPECT_TRUE(parseUserMessage(c.text, back)) << c.text;
        EXPECT_EQ(back.getLogin(), c.u.getLogin()) << c.text;
        EXPECT_EQ(back.getNomeCompleto(), c.u.getNomeCompleto()) << c.text;
        EXPECT_EQ(back.getIdioma(), c.u.getIdioma()) << c.text;
        EXPECT_EQ(back.getUltimaPasta(), c.u.getUltimaPasta()) << c.text;
        EXPECT_EQ(back.getSenha(), "") << c.text;  // a new record
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(back.permissoes[i], c.u.permissoes[i] ? 1 : 0) << c.text << " flag " << i;
    }
    EXPECT_TRUE(captured.messages.empty());
}

// A login with a blank would arrive as another user with other rights: such a record is
// not sent, and a line with its fields shifted is not taken.
TEST(UserMessage, LoginWithBlanksNeitherSentNorTaken)
{
    EXPECT_TRUE(userMessageSendable(makeUser("ana", "", "Ana Maria", "en", "/a b/", 0, 0, 0)));
    // A login that would read as a whole message of its own.
    EXPECT_FALSE(userMessageSendable(makeUser("mal Mal en 1 1 1", "m", "Mal", "en", "/m/", 0, 0, 0)));
    EXPECT_FALSE(userMessageSendable(makeUser("", "", "Nobody", "en", "/", 1, 1, 1)));

    const struct {
        std::string text;
        bool wellFormed;
    } cases[] = {
        {"ana Ana%Maria pt_BR 1 0 1 /home/ana/My%Ships/", true},
        {"x  en 1 1 1 ", true},  // empty name and folder
        {"mal Mal en 1 1 1 Mal pt_BR 0 0 0 /m/", false},
        {"ana Ana pt_BR 1 0 1", false},
        {"ana Ana pt_BR 1 0 1 /a b/", false},
        {" ana pt_BR 1 0 1 /a/", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(userMessageWellFormed(c.text), c.wellFormed) << c.text;
}

TEST(UserMessage, FlagsAreTheFirstCharacterOfEachWord)
{
    Usuario u;
    // Only the first character of each flag word counts: "10" reads as 1, "0x" as 0 and "7" as 1.
    ASSERT_TRUE(parseUserMessage("a b en 10 0x 7 /f/", u));
    EXPECT_EQ(u.permissoes[0], 1);
    EXPECT_EQ(u.permissoes[1], 0);
    EXPECT_EQ(u.permissoes[2], 1);
    EXPECT_EQ(u.getUltimaPasta(), "/f/");
}

TEST(UserMessage, UnreadableFlagsAreRefusedAndCleared)
{
    // On failure, login, name and language read before the flags stay set, the text from the first
    // unreadable flag word to the end lands in the folder, and all three flags are cleared.
    const struct {
        std::string text, login, nome, idioma, pasta;
    } cases[] = {
        {"ana Ana en 1 x 1 /f/", "ana", "Ana", "en", "x 1 /f/"},
        {"ana Ana en 1 1", "ana", "Ana", "en", ""},
        {"ana Ana en", "ana", "Ana", "en", ""},
        {"ana", "ana", "", "", ""},
        {"", "", "", "", ""},
        {"ana Ana en - 1 1 /f", "ana", "Ana", "en", "- 1 1 /f"},
    };
    for (const auto& c : cases) {
        CaptureReporter captured;
        Usuario u;
        EXPECT_FALSE(parseUserMessage(c.text, u)) << c.text;
        EXPECT_TRUE(captured.messages.empty()) << c.text;  // the editor that receives it tells the user
        EXPECT_EQ(u.getLogin(), c.login) << c.text;
        EXPECT_EQ(u.getNomeCompleto(), c.nome) << c.text;
        EXPECT_EQ(u.getIdioma(), c.idioma) << c.text;
        EXPECT_EQ(u.getUltimaPasta(), c.pasta) << c.text;
        EXPECT_EQ(u.permissoes[0] | u.permissoes[1] | u.permissoes[2], 0) << c.text;
    }
}

TEST(UserMessage, OverlongFieldsAreCutToTheRecord)
{
    Usuario u;
    // Login, name, language and folder of 70, 150, 20 and 400 characters are cut to 49, 99, 9 and
    // 299, and the parse still succeeds.
    const std::string text = std::string(70, 'l') + " " + std::string(150, 'n') + " " + std::string(20, 'i') +
                             " 1 1 1 " + std::string(400, 'f');
    ASSERT_TRUE(parseUserMessage(text, u));
    EXPECT_EQ(u.getLogin(), std::string(49, 'l'));
    EXPECT_EQ(u.getNomeCompleto(), std::string(99, 'n'));
    EXPECT_EQ(u.getIdioma(), std::string(9, 'i'));
    EXPECT_EQ(u.getUltimaPasta(), std::string(299, 'f'));
    EXPECT_TRUE(u.hasAllPermissions());
}

} // namespace
