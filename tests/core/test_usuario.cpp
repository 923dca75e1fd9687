/*
 * Tests the fixed 564-byte user record and the users file built from it. Usuario writes its fields
 * into a scrambled file form at fixed offsets and reads them back, keyed by the first byte of the
 * login. The file tests lay such records back to back and check how lookUpUser, checkLogin,
 * usersFileOpens and writeBackUser treat them. Each file test runs in a fresh temporary folder,
 * with English translations loaded and a CaptureReporter collecting messages, and most end by
 * requiring that nothing was reported. A write-back test first gets its Usuario from a successful
 * checkLogin, because writeBackUser finds its record through the fields that checkLogin fills.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "CaptureReporter.h"
#include "SettingsTestSupport.h"
#include "UserTestSupport.h"
#include "core/settings/UsersFile.h"
#include "core/settings/Usuario.h"
#include "core/support/Translation.h"

namespace fs = std::filesystem;

namespace {

// Copies the record's file form into a std::string so records can be joined with plain
// concatenation and compared as text.
std::string recordBytes(const Usuario& u)
{
    const auto b = u.toFileBytes();
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// Joins records with nothing between them, so record i starts at byte i * 564. The write-back test
// relies on this when it slices the file at 564 and 1128.
std::string usersText(const std::vector<Usuario>& users)
{
    std::string s;
    for (const auto& u : users)
        s += recordBytes(u);
    return s;
}

// Field offsets, read from the indices below: login 0, loginChave 50, senha 100, nomeCompleto 150,
// the key byte 250, idioma 251, ultimaPasta 261 and three permission bytes at 561 to 563, for 564
// bytes in all.
TEST(UsuarioRecord, LayoutOfAStoredRecord)
{
    const Usuario u = makeUser("ab", "pw", "N", "en", "/d/", 1, 0, 1);
    const auto b = u.toFileBytes();
    // The key is the login's first byte. For 'a' (97), the login's first byte is stored as 128 +
    // (97 + 97) % 128 = 128 + 66 = 194.
    const uint8_t k = 'a';
    EXPECT_EQ(b[250], static_cast<uint8_t>(k + 128));  // chave: key with its top bit inverted
    EXPECT_EQ(b[0], 128 + ('a' + k) % 128);             // login
    EXPECT_EQ(b[1], 128 + ('b' + k) % 128);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[50], b[0]);                             // loginChave, a copy of login
    EXPECT_EQ(b[100], 128 + ('p' + k) % 128);           // senha
    EXPECT_EQ(b[150], 128 + ('N' + k) % 128);           // nomeCompleto
    EXPECT_EQ(b[251], 128 + ('e' + k) % 128);           // idioma
    EXPECT_EQ(b[261], 128 + ('/' + k) % 128);           // ultimaPasta
    EXPECT_EQ(b[561], 1);                               // permissions stay plain
    EXPECT_EQ(b[562], 0);
    EXPECT_EQ(b[563], 1);
}

// Each scrambled byte is 128 plus a value below 128, so it is never 0 and a text field cannot end
// early in the file.
TEST(UsuarioRecord, ScramblingRoundTripsAndNeverStoresANul)
{
    // Every key a login can start with below 128 (0: empty login), every byte in a field.
    std::string all;
    // The bytes 1 to 255 fill 255 of the 300 bytes of ultimaPasta, so none of them is cut off.
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    for (int k = 0; k < 128; ++k) {
        Usuario u;
        // With k = 0 the login stays empty. Any other k gets a second letter so the login is an
        // ordinary one that starts with k.
        u.login[0] = static_cast<char>(k);
        if (k)
            u.login[1] = 'x';
        u.setUltimaPasta(all);
        const auto b = u.toFileBytes();
        // Only the 255 bytes actually written are checked; the rest of the field follows the text
        // and is not examined here.
        for (int i = 0; i < 255; ++i)
            ASSERT_NE(b[261 + i], 0) << "key " << k << " byte " << i + 1;
        const Usuario back = Usuario::fromFileBytes(b.data());
        const std::string text = back.getUltimaPasta();
        // All 255 bytes come back, so no decoded byte became a NUL. Byte 128 is expected back as
        // itself, not with its top bit cleared to 0.
        ASSERT_EQ(text.size(), 255u);
        for (int c = 1; c < 256; ++c) {
            // ASCII comes back exactly, a byte above 128 with its top bit cleared.
            const int expected = c > 128 ? (c & 0x7F) : c;
            ASSERT_EQ(static_cast<uint8_t>(text[c - 1]), expected) << "key " << k << " byte " << c;
        }
    }
}

TEST(UsuarioRecord, FieldsRoundTripThroughTheFileForm)
{
    // The password holds a space and a symbol, and the folder path holds a space, so characters
    // other than letters are checked too. The permission arguments 0, 1, 1 map to permissoes[0],
    // canEditShips and a third flag.
    const Usuario u = makeUser("Maria.Souza", "s3nh@ 1", "Maria Souza", "pt_BR", "/home/maria/Ship Loads/", 0, 1, 1);
    const auto b = u.toFileBytes();
    const Usuario back = Usuario::fromFileBytes(b.data());
    EXPECT_EQ(back.getLogin(), "Maria.Souza");
    EXPECT_EQ(back.getLoginChave(), "Maria.Souza");
    EXPECT_EQ(back.getSenha(), "s3nh@ 1");
    EXPECT_EQ(back.getNomeCompleto(), "Maria Souza");
    EXPECT_EQ(back.getIdioma(), "pt_BR");
    EXPECT_EQ(back.getUltimaPasta(), "/home/maria/Ship Loads/");
    // Only the first permission is off, so hasAllPermissions is false even though canEditShips is
    // true.
    EXPECT_FALSE(back.permissoes[0]);
    EXPECT_TRUE(back.canEditShips());
    EXPECT_FALSE(back.hasAllPermissions());
    // The in-memory record is untouched by writing it.
    EXPECT_EQ(u.getLogin(), "Maria.Souza");
}

// The top bit is lost because the scrambling works modulo 128, so UTF-8 text does not survive a
// round trip.
TEST(UsuarioRecord, AccentedLetterComesBackWithItsTopBitCleared)
{
    const Usuario u = makeUser("jose", "x", "Jos\xC3\xA9", "en", "", 0, 0, 0);  // "José"
    const Usuario back = Usuario::fromFileBytes(u.toFileBytes().data());
    EXPECT_EQ(back.getNomeCompleto(), "JosC)");  // 0xC3 -> 'C', 0xA9 -> ')'
}

// Each getter reads at most its field's size, so a text that fills the field with no NUL ends at
// the field's edge and does not run into the next field.
TEST(UsuarioRecord, TextsNeverRunPastTheirField)
{
    Usuario u;
    u.setLogin(std::string(80, 'L'));  // cut to the field less one
    EXPECT_EQ(u.getLogin(), std::string(49, 'L'));
    u.setNomeCompleto(std::string(200, 'n'));
    EXPECT_EQ(u.getNomeCompleto().size(), 99u);

    // Fields filled to the brim with no NUL, as a damaged file may hold them.
    std::memset(u.login, 'a', sizeof u.login);
    std::memset(u.senha, 'b', sizeof u.senha);
    std::memset(u.idioma, 'c', sizeof u.idioma);
    std::memset(u.ultimaPasta, 'd', sizeof u.ultimaPasta);
    // With no NUL, the getter returns all 50 bytes, one more than a setter stores.
    EXPECT_EQ(u.getLogin(), std::string(50, 'a'));
    EXPECT_EQ(u.getIdioma(), std::string(10, 'c'));
    EXPECT_EQ(u.getUltimaPasta(), std::string(300, 'd'));
    // A NUL-less field survives the file form too. senha is checked only after the round trip.
    const Usuario back = Usuario::fromFileBytes(u.toFileBytes().data());
    EXPECT_EQ(back.getLogin(), std::string(50, 'a'));
    EXPECT_EQ(back.getSenha(), std::string(50, 'b'));
    EXPECT_EQ(back.getIdioma(), std::string(10, 'c'));
    EXPECT_EQ(back.getUltimaPasta(), std::string(300, 'd'));
}

// Each test gets its own TempFolder, and path points at a users.dat inside it that does not exist
// until a test writes it.
class UsersFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Loading English makes any reported message predictable, though the tests mostly check
        // that CaptureReporter got none.
        initTranslation(SPOOLMAR_LOCALE_DIR);
        setLanguage("en");
        path = tmp / "users.dat";
    }
    TempFolder tmp;
    CaptureReporter captured;
    std::string path;
};

TEST_F(UsersFile, LookUpTakesTheFirstExactMatch)
{
    writeFileText(path, usersText({makeUser("ana", "1", "Ana One", "en", "", 0, 0, 0),
                                   makeUser("Bob", "2", "Bob", "en", "", 0, 0, 0),
                                   makeUser("ana", "3", "Ana Two", "en", "", 1, 1, 1)}));
    // The third record also has the login "ana", but its different name shows that the search
    // stopped at the first match.
    auto ana = lookUpUser(path, "ana");
    ASSERT_TRUE(ana);
    EXPECT_EQ(ana->getNomeCompleto(), "Ana One");
    EXPECT_FALSE(lookUpUser(path, "bob"));   // letter case counts
    EXPECT_FALSE(lookUpUser(path, "an"));
    EXPECT_FALSE(lookUpUser(path, ""));
    // A missing file gives no user and no message.
    EXPECT_FALSE(lookUpUser(tmp / "missing.dat", "ana"));
    EXPECT_TRUE(captured.messages.empty());
}

// A tail shorter than 564 bytes is not read as a record, even though its first 300 bytes hold a
// readable login.
TEST_F(UsersFile, ShortFinalRecordIsNotFound)
{
    std::string text = usersText({makeUser("ana", "1", "", "en", "", 0, 0, 0)});
    // The 300 bytes cover login, loginChave, senha, the key byte and part of ultimaPasta, but not
    // the permissions.
    text += recordBytes(makeUser("cut", "1", "", "en", "", 0, 0, 0)).substr(0, 300);
    writeFileText(path, text);
    EXPECT_TRUE(lookUpUser(path, "ana"));
    EXPECT_FALSE(lookUpUser(path, "cut"));
}

TEST_F(UsersFile, CheckLogin)
{
    // The file holds ana's record, a default-constructed record and a record of 564 zero bytes, so
    // an empty login has two empty records it could wrongly match.
    writeFileText(path, usersText({makeUser("ana", "secret", "Ana", "pt_BR", "/s/", 0, 1, 0),
                                   Usuario{}}) +
                        std::string(564, '\0'));
    // Zeros where records should be are what a crash leaves: damage, not "no users".
    const std::string noUsers = tmp / "empty-records.dat";
    // Two all-zero records, 1128 bytes. The built-in login treats this as a file that may hold
    // users and refuses it with Wrong.
    writeFileText(noUsers, std::string(2 * 564, '\0'));
    const std::string emptyFile = tmp / "empty.dat";
    writeFileText(emptyFile, "");
    const std::string short_ = tmp / "short.dat";
    writeFileText(short_, std::string(100, 'x'));
    // Each case gives a file, a login and a password, the expected result, and, for Ok, the full
    // name the filled Usuario must carry. The built-in login needs no users file but is refused
    // once a file holds records, zeros or a short fragment. A folder, /dev/zero and a differently
    // cased built-in login on a missing file all give NoFile.
    const struct {
        std::string file, login, password;
        LoginResult result;
        std::string nome;
    } cases[] = {
        {path, "ana", "secret", LoginResult::Ok, "Ana"},
        {path, "ana", "Secret", LoginResult::Wrong, ""},
        {path, "ANA", "secret", LoginResult::Wrong, ""},
        {path, "nobody", "secret", LoginResult::Wrong, ""},
        {path, "", "", LoginResult::Wrong, ""},  // never the empty record at the end
        {tmp / "missing.dat", "ana", "secret", LoginResult::NoFile, ""},
        {tmp.path(), "ana", "secret", LoginResult::NoFile, ""},  // a folder
        {tmp / "missing.dat", "overseerx", "kvb71", LoginResult::Ok, "Corvane"},
        // The built-in login opens only an installation without a users file or whose file
        // is empty; past real users, or a file that may hold them, it is a wrong login.
        {path, "overseerx", "kvb71", LoginResult::Wrong, ""},
        {noUsers, "overseerx", "kvb71", LoginResult::Wrong, ""},
        {emptyFile, "overseerx", "kvb71", LoginResult::Ok, "Corvane"},
        {tmp.path(), "overseerx", "kvb71", LoginResult::NoFile, ""},
        {short_, "overseerx", "kvb71", LoginResult::Wrong, ""},
        {"/dev/zero", "overseerx", "kvb71", LoginResult::NoFile, ""},
        {tmp / "missing.dat", "Overseerx", "kvb71", LoginResult::NoFile, ""},
    };
    // A fresh Usuario per case, so an earlier Ok cannot leave fields behind for a later case to
    // pass on.
    for (const auto& c : cases) {
        Usuario u;
        EXPECT_EQ(checkLogin(c.file, c.login, c.password, u), c.result) << c.login << "/" << c.password;
        if (c.result == LoginResult::Ok) {
            EXPECT_EQ(u.getNomeCompleto(), c.nome) << c.login;
        }
    }
    EXPECT_TRUE(captured.messages.empty());

    // The built-in user has an empty loginChave, password and idioma but every permission.
    Usuario builtIn;
    ASSERT_EQ(checkLogin(emptyFile, "overseerx", "kvb71", builtIn), LoginResult::Ok);
    EXPECT_EQ(builtIn.getLogin(), "Corvane");
    EXPECT_EQ(builtIn.getLoginChave(), "");
    EXPECT_EQ(builtIn.getSenha(), "");
    EXPECT_EQ(builtIn.getIdioma(), "");
    EXPECT_TRUE(builtIn.hasAllPermissions());

    // A stored user's Ok fills every field from its record, not only the name.
    Usuario ana;
    ASSERT_EQ(checkLogin(path, "ana", "secret", ana), LoginResult::Ok);
    EXPECT_EQ(ana.getLoginChave(), "ana");
    EXPECT_EQ(ana.getIdioma(), "pt_BR");
    EXPECT_EQ(ana.getUltimaPasta(), "/s/");
    EXPECT_TRUE(ana.canEditShips());
}

// An empty file counts as opening. A missing path, a folder and an empty path do not, and none of
// them reports anything.
TEST_F(UsersFile, ProbeSaysWhetherTheFileOpensAndShowsNothing)
{
    writeFileText(path, "");
    fs::create_directories(tmp / "folder.dat");
    const struct {
        std::string file;
        bool opens;
    } cases[] = {{path, true}, {tmp / "missing.dat", false}, {tmp / "folder.dat", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(usersFileOpens(c.file), c.opens) << c.file;
    EXPECT_TRUE(captured.messages.empty());
}

// Two records have the login "ana". Only the first, the one checkLogin returned, may change.
TEST_F(UsersFile, WriteBackRewritesOnlyTheFirstMatchingRecord)
{
    const std::vector<Usuario> users = {makeUser("bob", "1", "Bob", "pt_BR", "/b/", 0, 0, 0),
                                        makeUser("ana", "2", "Ana First", "pt_BR", "/old/", 0, 1, 0),
                                        makeUser("ana", "3", "Ana Second", "pt_BR", "/x/", 1, 1, 1)};
    // The four bytes after the last record are not a whole record and must come through the
    // rewrite unchanged.
    std::string before = usersText(users);
    before += "tail";  // a damaged end stays as it is
    writeFileText(path, before);

    Usuario ana;
    ASSERT_EQ(checkLogin(path, "ana", "2", ana), LoginResult::Ok);
    ana.setIdioma("en");
    ana.setUltimaPasta("/home/ana/Other Folder/");
    // The write-back is done in place: the file keeps its size, and bytes outside the matched
    // record keep their values.
    ASSERT_EQ(writeBackUser(ana, path), WriteBackResult::Written);
    EXPECT_TRUE(captured.messages.empty());

    const std::string after = readFileText(path);
    ASSERT_EQ(after.size(), before.size());
    // Record 0 (bob) is bytes 0 to 563. Bytes from 1128 cover the second ana and the "tail" bytes.
    EXPECT_EQ(after.substr(0, 564), before.substr(0, 564));
    EXPECT_EQ(after.substr(1128), before.substr(1128));
    // The changed idioma and folder must reach the file, so the middle record has to differ.
    EXPECT_NE(after.substr(564, 564), before.substr(564, 564));
    const Usuario back = Usuario::fromFileBytes(reinterpret_cast<const uint8_t*>(after.data()) + 564);
    EXPECT_EQ(back.getLogin(), "ana");
    EXPECT_EQ(back.getSenha(), "2");
    EXPECT_EQ(back.getNomeCompleto(), "Ana First");
    EXPECT_EQ(back.getIdioma(), "en");
    EXPECT_EQ(back.getUltimaPasta(), "/home/ana/Other Folder/");
    EXPECT_TRUE(back.canEditShips());
}

// The file holds one real record, then a default-constructed and an all-zero record, both with an
// empty loginChave, the same as the built-in user's.
TEST_F(UsersFile, WriteBackWritesNothingWithoutAMatch)
{
    // The built-in login has no key; an empty record must not be taken for it.
    const std::string before = usersText({makeUser("ana", "2", "Ana", "en", "", 0, 0, 0), Usuario{}}) +
                               std::string(564, '\0');
    writeFileText(path, before);
    Usuario builtIn;
    // Appending ".none" to path makes checkLogin see a missing file, which gives the built-in
    // user.
    ASSERT_EQ(checkLogin(path + ".none", "overseerx", "kvb71", builtIn), LoginResult::Ok);
    builtIn.setIdioma("en");
    EXPECT_EQ(writeBackUser(builtIn, path), WriteBackResult::NotWritten);

    Usuario stranger = makeUser("zed", "", "", "en", "", 0, 0, 0);
    // Copying login into loginChave makes the stranger look like a user read from a file. Its
    // login still matches no record, so nothing is written.
    std::memcpy(stranger.loginChave, stranger.login, sizeof stranger.login);
    EXPECT_EQ(writeBackUser(stranger, path), WriteBackResult::NotWritten);
    EXPECT_EQ(readFileText(path), before);
    EXPECT_TRUE(captured.messages.empty());
}

// A write-back only updates an existing file. With no file it returns NoFile and does not create
// one.
TEST_F(UsersFile, WriteBackNeverCreatesTheFile)
{
    Usuario ana = makeUser("ana", "2", "Ana", "en", "", 0, 0, 0);
    std::memcpy(ana.loginChave, ana.login, sizeof ana.login);
    // The test copies login into loginChave first, so the result comes from the missing file and
    // not from a missing key.
    EXPECT_EQ(writeBackUser(ana, tmp / "missing.dat"), WriteBackResult::NoFile);
    EXPECT_FALSE(fs::exists(tmp / "missing.dat"));
    EXPECT_TRUE(captured.messages.empty());  // the program tells the user
}

} // namespace

// Passwords are the account's alone: a new users file is made 0600, and neither the
// whole-file save nor the write-back at the end changes the mode a keeper set.
TEST_F(UsersFile, ModeOfTheUsersFile)
{
    namespace fs = std::filesystem;
    // Masks the status down to the nine permission bits so file-type and special bits do not
    // affect the comparison.
    const auto modeOf = [](const std::string& p) { return fs::status(p).permissions() & fs::perms::all; };
    spoolmar::users::Records records;
    records.append(makeUser("ana", "2", "Ana", "pt_BR", "/a/", 0, 1, 0));
    ASSERT_FALSE(fs::exists(path));
    // The file must not exist yet, so the 0600 checked next is the mode given to a new file and
    // not one left from before.
    ASSERT_TRUE(spoolmar::users::writeUsersFile(path, records));
    EXPECT_EQ(modeOf(path), fs::perms::owner_read | fs::perms::owner_write);

    // Adding group read, 0640, gives a mode that the whole-file save and the write-back must then
    // both keep.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    records.append(makeUser("bob", "3", "Bob", "en", "/b/", 0, 0, 0));
    ASSERT_TRUE(spoolmar::users::writeUsersFile(path, records));
    Usuario bob;
    ASSERT_EQ(checkLogin(path, "bob", "3", bob), LoginResult::Ok);
    bob.setIdioma("pt_BR");
    // bob was appended in the second save, so a Written result also shows that save replaced the
    // file's contents.
    ASSERT_EQ(writeBackUser(bob, path), WriteBackResult::Written);
    EXPECT_EQ(modeOf(path), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
