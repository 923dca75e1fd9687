#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "SettingsTestSupport.h"
#include "UserTestSupport.h"
#include "core/settings/ChangeLock.h"
#include "core/settings/LoginThrottle.h"
#include "core/settings/PasswordHash.h"
#include "core/settings/UserPreferences.h"
#include "core/settings/UsersFile.h"
#include "core/settings/Usuario.h"

namespace fs = std::filesystem;
namespace pw = spoolmar::password;

namespace {

std::string usersText(const std::vector<Usuario>& users)
{
    std::string s;
    for (const auto& u : users) {
        const auto b = u.toFileBytes();
        s.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    return s;
}

Usuario recordAt(const std::string& text, size_t i)
{
    return Usuario::fromFileBytes(reinterpret_cast<const uint8_t*>(text.data()) + i * Usuario::kSize);
}

Usuario hashedUser(const std::string& login, const std::string& password, uint8_t p0, uint8_t p1, uint8_t p2)
{
    Usuario u = makeUser(login, "", login + " Name", "pt_BR", "/start/", p0, p1, p2);
    EXPECT_TRUE(spoolmar::users::setPassword(u, password));
    return u;
}

}  // namespace

// The stored form is a salted hash that a reader of the file cannot turn back into the
// password, survives the record's scrambling exactly, and is told apart from the old form.
TEST(PasswordHash, StoredFormAndCheck)
{
    const std::string a = pw::hash("plan2024");
    const std::string b = pw::hash("plan2024");
    ASSERT_EQ(a.size(), 48u);
    EXPECT_LT(a.size(), sizeof(Usuario::senha));
    EXPECT_NE(a, b);  // salted
    EXPECT_EQ(a.find("plan2024"), std::string::npos);
    EXPECT_TRUE(pw::isHashed(a));
    for (unsigned char c : a)
        EXPECT_TRUE(c > 0x20 && c < 0x7F) << a;

    const struct {
        std::string stored, typed;
        bool matches;
    } cases[] = {
        {a, "plan2024", true},   {b, "plan2024", true},  {a, "plan2025", false}, {a, "", false},
        {a, a, false},           // the stored text is not a password
        {"plan2024", "plan2024", true},  // old form still logs in
        {"plan2024", "Plan2024", false}, {"$S1$short", "$S1$short", true},  // not a hash: old form
    };
    for (const auto& c : cases)
        EXPECT_EQ(pw::matches(c.stored, c.typed), c.matches) << c.stored << " / " << c.typed;

    // Through the file form, as the login reads it.
    TempFolder tmp;
    const std::string path = tmp / "users.dat";
    writeFileText(path, usersText({hashedUser("ana", "plan2024", 0, 1, 0),
                                   makeUser("bob", "old1", "Bob", "en", "", 0, 0, 0)}));
    Usuario u;
    EXPECT_EQ(checkLogin(path, "ana", "plan2024", u), LoginResult::Ok);
    EXPECT_EQ(checkLogin(path, "ana", u.getSenha(), u), LoginResult::Wrong);
    EXPECT_EQ(checkLogin(path, "bob", "old1", u), LoginResult::Ok);
    EXPECT_EQ(checkLogin(path, "bob", "old2", u), LoginResult::Wrong);
}

// A damaged users file never opens the built-in login; only a missing or empty one does.
TEST(UsersFileDamage, ZerosAreDamageNotAnEmptyFile)
{
    TempFolder tmp;
    const std::string ok = usersText({makeUser("ana", "1", "Ana", "en", "", 0, 0, 0)});
    const struct {
        const char* name;
        std::string text;
        spoolmar::users::UsersFileState result;
        bool builtIn;
    } cases[] = {
        {"empty", "", spoolmar::users::UsersFileState::Ok, true},
        {"one user", ok, spoolmar::users::UsersFileState::Ok, false},
        {"1692 zeros", std::string(1692, '\0'), spoolmar::users::UsersFileState::NoLogin, false},
        {"a user, then zeros", ok + std::string(564, '\0'), spoolmar::users::UsersFileState::NoLogin, false},
        {"cut short", ok.substr(0, 300), spoolmar::users::UsersFileState::BadLength, false},
    };
    for (const auto& c : cases) {
        const std::string path = tmp / (std::string(c.name) + ".dat");
        writeFileText(path, c.text);
        spoolmar::users::Records records;
        EXPECT_EQ(spoolmar::users::readUsersFile(path, records), c.result) << c.name;
        EXPECT_EQ(spoolmar::users::builtInLoginAllowed(path), c.builtIn) << c.name;
        Usuario u;
        EXPECT_EQ(checkLogin(path, "overseerx", "kvb71", u) == LoginResult::Ok, c.builtIn) << c.name;
    }
    EXPECT_TRUE(spoolmar::users::builtInLoginAllowed(tmp / "missing.dat"));
}

// The end of a run writes back its language and last folder only, into the record as an
// administrator left it meanwhile: rights, password and name changed since the login stay.
TEST(UsersWriteBack, OnlyThePreferencesGoIntoTheRecordAsItIsNow)
{
    TempFolder tmp;
    const std::string path = tmp / "users.dat";
    writeFileText(path, usersText({hashedUser("admin", "admin2024", 1, 1, 1),
                                   makeUser("planner", "plan2024", "Paula", "en", "/a/", 0, 0, 0)}));
    Usuario admin, planner;
    ASSERT_EQ(checkLogin(path, "admin", "admin2024", admin), LoginResult::Ok);
    ASSERT_EQ(checkLogin(path, "planner", "plan2024", planner), LoginResult::Ok);

    // Meanwhile the keeper revokes the admin's rights, resets the planner's password and name.
    {
        spoolmar::users::Records records;
        ASSERT_EQ(spoolmar::users::readUsersFile(path, records), spoolmar::users::UsersFileState::Ok);
        Usuario a = records.user(0);
        a.permissoes[0] = a.permissoes[1] = a.permissoes[2] = 0;
        records.put(0, a);
        Usuario p = records.user(1);
        ASSERT_TRUE(spoolmar::users::setPassword(p, "reset1"));
        p.setNomeCompleto("Paula Renamed");
        records.put(1, p);
        ASSERT_TRUE(spoolmar::users::writeUsersFile(path, records));
    }
    admin.setUltimaPasta("/admin/folder/");
    planner.setIdioma("pt_BR");
    planner.setUltimaPasta("/planner/folder/");
    ASSERT_EQ(writeBackUser(admin, path), WriteBackResult::Written);
    ASSERT_EQ(writeBackUser(planner, path), WriteBackResult::Written);

    const std::string after = readFileText(path);
    const Usuario a = recordAt(after, 0);
    EXPECT_FALSE(a.permissoes[0] || a.permissoes[1] || a.permissoes[2]);
    EXPECT_EQ(a.getUltimaPasta(), "/admin/folder/");
    EXPECT_TRUE(pw::matches(a.getSenha(), "admin2024"));
    const Usuario p = recordAt(after, 1);
    EXPECT_EQ(p.getNomeCompleto(), "Paula Renamed");
    EXPECT_TRUE(pw::matches(p.getSenha(), "reset1"));
    EXPECT_FALSE(pw::matches(p.getSenha(), "plan2024"));
    EXPECT_EQ(p.getIdioma(), "pt_BR");
    EXPECT_EQ(p.getUltimaPasta(), "/planner/folder/");
}

// A users file its users may only read: the preferences live in their own settings and the
// users file is never touched. As root (who writes anything) it runs as nobody.
TEST(UsersWriteBack, ReadOnlyUsersFileKeepsPreferencesInTheOwnSettings)
{
    TempFolder tmp;
    const std::string path = tmp / "users.dat";
    const std::string prefs = tmp / "own/Preferences.ini";
    const std::string before = usersText({makeUser("ana", "1", "Ana", "en", "/a/", 0, 0, 0)});
    writeFileText(path, before);
    fs::permissions(path, fs::perms(0444));
    const auto scenario = [&]() -> std::string {
        Usuario ana;
        if (checkLogin(path, "ana", "1", ana) != LoginResult::Ok)
            return "no login";
        ana.setIdioma("pt_BR");
        ana.setUltimaPasta("/b/");
        if (spoolmar::preferences::keep(ana, path, prefs) != WriteBackResult::Written)
            return "not kept";
        if (readFileText(path) != before)
            return "users file changed";
        Usuario again;
        if (checkLogin(path, "ana", "1", again) != LoginResult::Ok)
            return "no second login";
        spoolmar::preferences::applyAtLogin(again, path, prefs);
        if (again.getIdioma() != "pt_BR" || again.getUltimaPasta() != "/b/")
            return "preferences not applied";
        return {};
    };
    if (::geteuid() != 0) {
        EXPECT_EQ(scenario(), "");
        return;
    }
    fs::permissions(tmp.path(), fs::perms(0777));
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        ::_exit(scenario().empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(readFileText(path) == before);
}

TEST(LoginThrottle, WaitsGrowPerLoginAndEndWithASuccess)
{
    TempFolder tmp;
    const std::string file = tmp / "state/login-failures.ini";
    spoolmar::LoginThrottle one(file), other(file);  // two programs of one user
    const std::time_t t0 = 1'800'000'000;
    for (int i = 0; i < spoolmar::LoginThrottle::kFree; ++i) {
        EXPECT_EQ(one.secondsToWait("admin", t0 + i), 0) << i;
        one.failed("admin", t0 + i);
    }
    const std::time_t last = t0 + spoolmar::LoginThrottle::kFree - 1;
    EXPECT_EQ(other.secondsToWait("admin", last), 1);
    other.failed("admin", last + 1);
    EXPECT_EQ(one.secondsToWait("admin", last + 1), 2);
    EXPECT_EQ(one.secondsToWait("admin", last + 3), 0);
    one.failed("admin", last + 3);
    EXPECT_EQ(one.secondsToWait("admin", last + 3), 4);
    EXPECT_EQ(one.secondsToWait("planner", last + 3), 0);  // per login
    // A clock set back does not lock out for long; an hour of quiet forgets.
    EXPECT_EQ(one.secondsToWait("admin", t0 - 1000), 4);
    EXPECT_EQ(one.secondsToWait("admin", last + 3 + spoolmar::LoginThrottle::kForgetAfter), 0);
    one.succeeded("admin");
    EXPECT_EQ(other.secondsToWait("admin", last + 3), 0);

    const struct {
        int count, wait;
    } waits[] = {{0, 0}, {2, 0}, {3, 1}, {4, 2}, {8, 32}, {11, 256}, {12, 300}, {1000, 300}};
    for (const auto& w : waits)
        EXPECT_EQ(spoolmar::LoginThrottle::waitAfter(w.count), w.wait) << w.count;
}

// Processes that each read a number, wait a little and write it back one higher, under the
// change lock: no increment is lost.
TEST(ChangeLock, SerialisesReadModifyWriteAcrossProcesses)
{
    TempFolder tmp;
    const std::string file = tmp / "counter";
    writeFileText(file, "0");
    constexpr int kProcesses = 4, kRounds = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int r = 0; r < kRounds; ++r) {
                const spoolmar::ChangeLock lock(file);
                if (!lock.held())
                    ::_exit(2);
                const int n = std::stoi(readFileText(file));
                ::usleep(200);
                writeFileText(file, std::to_string(n + 1));
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(readFileText(file), std::to_string(kProcesses * kRounds));

    // A holder keeps others out until it lets go; a lock file that cannot be made is no lock.
    {
        const spoolmar::ChangeLock first(file);
        ASSERT_TRUE(first.held());
        const pid_t pid = ::fork();
        if (pid == 0) {
            const spoolmar::ChangeLock second(file, 100);
            ::_exit(second.held() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_FALSE(spoolmar::ChangeLock(tmp / "no/such/folder/file", 100).held());
    fs::create_directories(tmp / "dir.lock");
    EXPECT_FALSE(spoolmar::ChangeLock(tmp / "dir", 100).held());
}
