/*
 * Drives the command-line tool's users sub-command as a separate process and checks the users file
 * it writes by reading it back through Usuario and checkLogin. Most tests first fill the file with
 * three demo accounts through the tool itself. They then run further commands and compare exit
 * codes, standard output, error text, and the file's bytes before and after. Records have a fixed
 * size, so a record's place is its index times Usuario::kSize. A refused command must leave the
 * file byte for byte as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "CliRunner.h"
#include "core/settings/Usuario.h"

namespace {

class UsersCli : public ::testing::Test {
protected:
    // SetUp runs after tmp is built, so the path names a file inside this test's own folder; the
    // file is not created here, which MissingFileIsCreatedOnlyByAdd relies on.
    void SetUp() override { file = tmp / "users.dat"; }

    // Puts "users" before args so callers write only the sub-command and its options. input
    // becomes the tool's standard input, which passwd reads a new password from. A non-empty
    // launcher is the command the tool is started through, such as setpriv below.
    CliRun users(std::vector<std::string> args, const std::string& input = "",
                 const std::vector<std::string>& launcher = {})
    {
        args.insert(args.begin(), "users");
        return runCli(tmp.path(), args, input, launcher);
    }

    // Writes three accounts that differ in language, permissions and last folder, in a fixed
    // order. Record 0 is planner, 1 is shipeditor and 2 is admin, and the byte offsets in later
    // tests rely on that order.
    void addDemoUsers()
    {
        ASSERT_EQ(users({"add", file, "planner", "--password", "plan1", "--name", "Paula Planner",
                         "--perm", "0,0,0"}).code, 0);
        ASSERT_EQ(users({"add", file, "shipeditor", "--password", "ship2", "--name", "Sergio Lima",
                         "--lang", "pt_BR", "--perm", "0,1,0", "--folder", "/data/Ship Loads"}).code, 0);
        ASSERT_EQ(users({"add", file, "admin", "--password", "adm3", "--name", "Ada Admin",
                         "--perm", "1,1,1"}).code, 0);
    }

    TempFolder tmp;
    std::string file;
};

TEST_F(UsersCli, UsersWrittenByTheToolLogInAndAreListed)
{
    addDemoUsers();
    // Three adds give exactly three fixed-size records, with no header or padding in the file.
    EXPECT_EQ(std::filesystem::file_size(file), 3 * Usuario::kSize);

    // Expected values as read back: a language left out comes back as en, a folder left out as
    // empty, and a given folder gains a trailing slash.
    const struct {
        const char* login;
        const char* password;
        const char* name;
        const char* lang;
        const char* folder;
        uint8_t p0, p1, p2;
    } cases[] = {
        {"planner", "plan1", "Paula Planner", "en", "", 0, 0, 0},
        {"shipeditor", "ship2", "Sergio Lima", "pt_BR", "/data/Ship Loads/", 0, 1, 0},
        {"admin", "adm3", "Ada Admin", "en", "", 1, 1, 1},
    };
    for (const auto& c : cases) {
        Usuario u;
        // ASSERT, so a failed login ends the test before the checks below read fields of u.
        ASSERT_EQ(checkLogin(file, c.login, c.password, u), LoginResult::Ok) << c.login;
        EXPECT_EQ(u.getNomeCompleto(), c.name);
        EXPECT_EQ(u.getIdioma(), c.lang);
        EXPECT_EQ(u.getUltimaPasta(), c.folder);
        EXPECT_EQ(u.permissoes[0], c.p0) << c.login;
        EXPECT_EQ(u.permissoes[1], c.p1) << c.login;
        EXPECT_EQ(u.permissoes[2], c.p2) << c.login;
    }

    // The listing must show logins, names, languages and permissions in the a,b,c form given to
    // --perm, but none of the passwords.
    const CliRun r = users({"list", file});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("planner"), std::string::npos);
    EXPECT_NE(r.out.find("Sergio Lima"), std::string::npos);
    EXPECT_NE(r.out.find("pt_BR"), std::string::npos);
    EXPECT_NE(r.out.find("0,1,0"), std::string::npos);
    EXPECT_NE(r.out.find("1,1,1"), std::string::npos);
    for (const char* pw : {"plan1", "ship2", "adm3"})
        EXPECT_EQ(r.out.find(pw), std::string::npos) << "password shown: " << pw;
}

TEST_F(UsersCli, ChangesTouchOnlyTheirRecord)
{
    addDemoUsers();
    const std::string before = readFileText(file);

    // shipeditor is record 1, bytes 564 to 1127. The two checks after it require records 0 and 2
    // to stay byte-identical, so set may rewrite only its own record.
    ASSERT_EQ(users({"set", file, "shipeditor", "--lang", "en", "--perm", "1,1,1", "--name", "S. Lima"}).code, 0);
    std::string after = readFileText(file);
    EXPECT_EQ(after.substr(0, 564), before.substr(0, 564));
    EXPECT_EQ(after.substr(1128), before.substr(1128));
    Usuario u;
    // The fields set left alone, password and folder, must survive the change.
    ASSERT_EQ(checkLogin(file, "shipeditor", "ship2", u), LoginResult::Ok);
    EXPECT_EQ(u.getNomeCompleto(), "S. Lima");
    EXPECT_EQ(u.getIdioma(), "en");
    EXPECT_EQ(u.getUltimaPasta(), "/data/Ship Loads/");
    EXPECT_TRUE(u.hasAllPermissions());

    // A new password from standard input, then from the option.
    ASSERT_EQ(users({"passwd", file, "planner"}, "n3w pass\n").code, 0);
    // The old password stops working. The new one logs in without its trailing newline and with
    // its inner blank kept.
    EXPECT_EQ(checkLogin(file, "planner", "plan1", u), LoginResult::Wrong);
    EXPECT_EQ(checkLogin(file, "planner", "n3w pass", u), LoginResult::Ok);
    ASSERT_EQ(users({"passwd", file, "planner", "--password", "third"}).code, 0);
    EXPECT_EQ(checkLogin(file, "planner", "third", u), LoginResult::Ok);

    // Removing record 0 moves the later records down. The file shrinks to two records, and its
    // second record is byte-identical to the old third one, admin.
    ASSERT_EQ(users({"remove", file, "planner"}).code, 0);
    after = readFileText(file);
    ASSERT_EQ(after.size(), 2 * 564u);
    EXPECT_EQ(after.substr(564), before.substr(1128));
    EXPECT_EQ(checkLogin(file, "planner", "third", u), LoginResult::Wrong);
}

TEST_F(UsersCli, RefusedRequestsLeaveTheFileAsItWas)
{
    addDemoUsers();
    const std::string before = readFileText(file);
    // Each request breaks one rule. For every one, the tool must exit non-zero, write a reason to
    // standard error, and leave the file byte-identical.
    const std::vector<std::vector<std::string>> refused = {
        {"add", file, "planner", "--password", "x"},               // duplicate login
        {"add", file, "", "--password", "x"},                      // empty login
        {"add", file, std::string(50, 'l'), "--password", "x"},    // login too long for its field
        {"add", file, "two words", "--password", "x"},             // blanks break the user-data line
        {"add", file, "newbie"},                                   // no password
        {"add", file, "newbie", "--password", ""},
        {"add", file, "newbie", "--password", std::string(50, 'p')},
        {"add", file, "newbie", "--password", "x", "--name", std::string(100, 'n')},
        {"add", file, "newbie", "--password", "x", "--name", "Jos\xC3\xA9"},  // would come back mangled
        {"add", file, "newbie", "--password", "x", "--lang", "fr"},
        {"add", file, "newbie", "--password", "x", "--perm", "1,2,0"},
        {"add", file, "newbie", "--password", "x", "--perm", "1,1"},
        {"add", file, "newbie", "--password", "x", "--folder", std::string(300, 'f')},
        {"add", file, "newbie", "--password", "x", "--colour", "red"},
        {"add", file, "newbie", "--password"},
        {"set", file, "nobody", "--lang", "en"},
        {"set", file, "planner", "--password", "x"},  // passwords only through passwd
        {"set", file, "planner", "--perm", "yes"},
        {"passwd", file, "nobody", "--password", "x"},
        {"remove", file, "nobody"},
        {"remove", file, "Planner"},  // letter case counts, as at the login
    };
    for (const auto& args : refused) {
        const CliRun r = users(args);
        std::string shown;
        for (const auto& a : args)
            shown += a.substr(0, 20) + " ";
        EXPECT_NE(r.code, 0) << shown;
        EXPECT_FALSE(r.err.empty()) << shown;
        EXPECT_EQ(readFileText(file), before) << shown;
    }
    // passwd with an empty standard input has no password to set and must be refused.
    EXPECT_NE(users({"passwd", file, "planner"}, "").code, 0);  // nothing on standard input
    EXPECT_EQ(readFileText(file), before);
}

// A write the system refuses says why, and leaves the file as it was. root may write
// anything, so the file no one may write is tried as nobody when the tests run as root.
TEST_F(UsersCli, RefusedWritesSayWhyAndKeepTheFile)
{
    namespace fs = std::filesystem;
    addDemoUsers();
    const bool root = ::geteuid() == 0;
    // setpriv sets real and effective user and group to 65534 and drops supplementary groups
    // before starting the tool, so nothing inherited from root grants write access.
    const std::vector<std::string> asNobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};

    // A small full disk, when it can be had (root, and mounting allowed).
    const std::string small = tmp / "small";
    fs::create_directory(small);
    // Mounting needs root. When the mount call fails, fullDisk stays false and the full-disk case
    // is skipped rather than failed.
    const bool fullDisk = root && ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") == 0;
    if (fullDisk) {
        fs::copy_file(file, small + "/users.dat");  // one page of the sixteen
        // The 60 KiB of filler plus the copied file fill the 64 KiB mount, so a new copy of the
        // users file cannot be written there.
        writeFileText(small + "/filler", std::string(60 * 1024, 'f'));
    }

    // applies false skips the case. prepare runs just before the commands. An empty launcher runs
    // the tool directly. cause is text that standard error must contain.
    struct Case {
        const char* what;
        std::string file;
        bool applies;
        std::function<void()> prepare;
        std::vector<std::string> launcher;
        std::string cause;
    };
    const Case cases[] = {
        {"a file it may not write", file, true,
         [&] {
             // The folder is made 0755 and the file 0444, or 0644 under root. A normal user may
             // then write neither. When run as uid 65534, the tool owns neither the folder nor the
             // file.
             fs::permissions(tmp.path(), fs::perms(0755));
             fs::permissions(file, root ? fs::perms(0644) : fs::perms(0444));
         },
         root ? asNobody : std::vector<std::string>{}, "You are not allowed to write " + file},
        {"a folder that is not there", tmp / "gone/users.dat", true, [] {}, {},
         "(No such file or directory)"},
        {"a full disk", small + "/users.dat", fullDisk, [] {}, {}, "(No space left on device)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.applies)
            continue;
        c.prepare();
        const bool existed = fs::exists(c.file);
        // before stays empty for a file that does not exist; only existence is compared then.
        const std::string before = existed ? readFileText(c.file) : "";
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"add", c.file, "newbie", "--password", "x"},
                 {"set", c.file, "admin", "--lang", "pt_BR"},
                 {"passwd", c.file, "admin", "--password", "x"},
                 {"remove", c.file, "planner"}}) {
            // On an absent file only add is tried. The other commands already refuse a missing
            // file, as MissingFileIsCreatedOnlyByAdd shows.
            if (!existed && args[0] != "add")
                continue;
            const CliRun r = users(args, "", c.launcher);
            // Each refused write must exit with 1, give the system's or the tool's cause, say the
            // file is left as it was, and neither create nor change the file.
            EXPECT_EQ(r.code, 1) << args[0];
            EXPECT_NE(r.err.find(c.cause), std::string::npos) << args[0] << ": " << r.err;
            EXPECT_NE(r.err.find("as it was"), std::string::npos) << args[0] << ": " << r.err;
            EXPECT_EQ(fs::exists(c.file), existed) << args[0];
            if (existed) {
                EXPECT_EQ(readFileText(c.file), before) << args[0];
            }
        }
    }
    if (fullDisk) {
        std::vector<std::string> names;  // no temporary file left behind (the lock file stays, empty)
        for (const auto& e : fs::directory_iterator(small))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"filler", "users.dat", "users.dat.lock"}));
        EXPECT_EQ(fs::file_size(small + "/users.dat.lock"), 0u);
        ::umount(small.c_str());
    }
}

TEST_F(UsersCli, FileOfTheWrongLengthIsRefusedAndKept)
{
    addDemoUsers();
    // Three extra bytes make the length 3 × 564 + 3 = 1695, which no whole number of records
    // fills. Every command, list included, must refuse with exit 1 and leave those bytes
    // untouched.
    const std::string damaged = readFileText(file) + "xyz";
    writeFileText(file, damaged);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"list", file},
             {"add", file, "newbie", "--password", "x"},
             {"set", file, "admin", "--lang", "pt_BR"},
             {"passwd", file, "admin", "--password", "x"},
             {"remove", file, "admin"}}) {
        const CliRun r = users(args);
        EXPECT_EQ(r.code, 1) << args[0];
        EXPECT_NE(r.err.find("not a multiple of 564"), std::string::npos) << args[0] << ": " << r.err;
        EXPECT_EQ(readFileText(file), damaged) << args[0];
    }
}

TEST_F(UsersCli, MissingFileIsCreatedOnlyByAdd)
{
    // list and set on an absent file fail with 1 and must not create it. Only add creates the
    // file, here holding one record.
    EXPECT_EQ(users({"list", file}).code, 1);
    EXPECT_EQ(users({"set", file, "a", "--lang", "en"}).code, 1);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(users({"add", file, "a", "--password", "b"}).code, 0);
    EXPECT_EQ(std::filesystem::file_size(file), Usuario::kSize);
    EXPECT_EQ(users({"list", tmp.path()}).code, 1);  // a folder is no users file
    // Exit code 2 marks a missing or unknown sub-command, apart from the 1 of a request that
    // failed.
    EXPECT_EQ(users({}).code, 2);
    EXPECT_EQ(users({"frobnicate", file}).code, 2);
}

} // namespace

namespace {

// Returns the logins of every whole record, sorted, so the result does not depend on the order in
// which concurrent writers left the records. The loop bound skips any trailing partial record.
std::vector<std::string> loginsIn(const std::string& file)
{
    std::vector<std::string> logins;
    const std::string text = readFileText(file);
    for (size_t at = 0; at + Usuario::kSize <= text.size(); at += Usuario::kSize)
        logins.push_back(Usuario::fromFileBytes(reinterpret_cast<const uint8_t*>(text.data()) + at).getLogin());
    std::sort(logins.begin(), logins.end());
    return logins;
}

} // namespace

// Keepers of the file at the same moment: each change is made under the file's lock, so
// none undoes another (no user lost, no removed user back).
TEST_F(UsersCli, ParallelChangesAllHold)
{
    const std::string cli = shellQuote(SPOOLMAR_CLI);
    const std::string f = shellQuote(file);
    // Six rounds give the four processes several chances to interleave. Each round starts from a
    // fresh file holding keep and gone.
    for (int round = 0; round < 6; ++round) {
        std::filesystem::remove(file);
        ASSERT_EQ(users({"add", file, "keep", "--password", "k1"}).code, 0);
        ASSERT_EQ(users({"add", file, "gone", "--password", "g1"}).code, 0);
        // Two adds, a remove and a set start in the background at once from the temporary folder,
        // and wait holds the shell until all four end. Their output is discarded, so only the
        // file's content is checked.
        const std::string cmd = "cd " + shellQuote(tmp.path()) + " && (" + cli + " users add " + f
                                + " x --password x1 & " + cli + " users add " + f + " y --password y1 & " + cli
                                + " users remove " + f + " gone & " + cli + " users set " + f
                                + " keep --perm 1,1,1 & wait) >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // Both new users must be present and gone must be absent. keep must also still carry the
        // permissions from the concurrent set, which an overwritten update would lose.
        EXPECT_EQ(loginsIn(file), (std::vector<std::string>{"keep", "x", "y"})) << "round " << round;
        Usuario u;
        ASSERT_EQ(checkLogin(file, "keep", "k1", u), LoginResult::Ok);
        EXPECT_TRUE(u.hasAllPermissions()) << "round " << round;
    }
    // The lock file stays next to the users file after every tool run has ended.
    EXPECT_TRUE(std::filesystem::exists(file + ".lock"));
}

// Passwords set by the tool are stored hashed; convert hashes the old readable ones of a
// whole file, and every user still logs in with the same password.
TEST_F(UsersCli, PasswordsAreStoredHashedAndOldFilesConvert)
{
    // An old file: passwords only scrambled.
    std::string old;
    // Usuario's own toFileBytes writes the old form, in which getSenha gives the password back, so
    // readable can find it in the raw records.
    for (const auto& [login, password] : std::vector<std::pair<std::string, std::string>>{
             {"planner", "plan2024"}, {"admin", "admin2024"}}) {
        Usuario u;
        u.setLogin(login);
        u.setSenha(password);
        u.setIdioma("en");
        const auto b = u.toFileBytes();
        old.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    writeFileText(file, old);
    // True when any whole record's stored password equals the given text, that is, while that
    // password is still kept in readable form.
    const auto readable = [&](const std::string& password) {
        const std::string text = readFileText(file);
        for (size_t at = 0; at + Usuario::kSize <= text.size(); at += Usuario::kSize)
            if (Usuario::fromFileBytes(reinterpret_cast<const uint8_t*>(text.data()) + at).getSenha() == password)
                return true;
        return false;
    };
    ASSERT_TRUE(readable("plan2024"));

    // A user added by the tool is stored hashed at once, while the two old users stay readable
    // until convert runs.
    ASSERT_EQ(users({"add", file, "ana", "--password", "ana2024"}).code, 0);
    EXPECT_FALSE(readable("ana2024"));
    const CliRun conv = users({"convert", file});
    ASSERT_EQ(conv.code, 0) << conv.err;
    // convert counts only the two old passwords. ana's is already hashed and is not counted or
    // hashed again.
    EXPECT_NE(conv.out.find("2 passwords hashed"), std::string::npos) << conv.out;
    EXPECT_FALSE(readable("plan2024"));
    EXPECT_FALSE(readable("admin2024"));
    EXPECT_EQ(std::filesystem::file_size(file), 3 * Usuario::kSize);
    for (const auto& [login, password] : std::vector<std::pair<std::string, std::string>>{
             {"planner", "plan2024"}, {"admin", "admin2024"}, {"ana", "ana2024"}}) {
        Usuario u;
        EXPECT_EQ(checkLogin(file, login, password, u), LoginResult::Ok) << login;
    }
    const std::string before = readFileText(file);
    // A second convert finds nothing left to hash and must leave the file byte-identical.
    const CliRun again = users({"convert", file});
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(readFileText(file) == before);
}
