#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "CliRunner.h"
#include "core/settings/Usuario.h"

namespace {

class UsersCli : public ::testing::Test {
protected:
    void SetUp() override { file = tmp / "users.dat"; }

    CliRun users(std::vector<std::string> args, const std::string& input = "")
    {
        args.insert(args.begin(), "users");
        return runCli(tmp.path(), args, input);
    }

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
    EXPECT_EQ(std::filesystem::file_size(file), 3 * Usuario::kSize);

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
        ASSERT_EQ(checkLogin(file, c.login, c.password, u), LoginResult::Ok) << c.login;
        EXPECT_EQ(u.getNomeCompleto(), c.name);
        EXPECT_EQ(u.getIdioma(), c.lang);
        EXPECT_EQ(u.getUltimaPasta(), c.folder);
        EXPECT_EQ(u.permissoes[0], c.p0) << c.login;
        EXPECT_EQ(u.permissoes[1], c.p1) << c.login;
        EXPECT_EQ(u.permissoes[2], c.p2) << c.login;
    }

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

    ASSERT_EQ(users({"set", file, "shipeditor", "--lang", "en", "--perm", "1,1,1", "--name", "S. Lima"}).code, 0);
    std::string after = readFileText(file);
    EXPECT_EQ(after.substr(0, 564), before.substr(0, 564));
    EXPECT_EQ(after.substr(1128), before.substr(1128));
    Usuario u;
    ASSERT_EQ(checkLogin(file, "shipeditor", "ship2", u), LoginResult::Ok);
    EXPECT_EQ(u.getNomeCompleto(), "S. Lima");
    EXPECT_EQ(u.getIdioma(), "en");
    EXPECT_EQ(u.getUltimaPasta(), "/data/Ship Loads/");
    EXPECT_TRUE(u.hasAllPermissions());

    // A new password from standard input, then from the option.
    ASSERT_EQ(users({"passwd", file, "planner"}, "n3w pass\n").code, 0);
    EXPECT_EQ(checkLogin(file, "planner", "plan1", u), LoginResult::Wrong);
    EXPECT_EQ(checkLogin(file, "planner", "n3w pass", u), LoginResult::Ok);
    ASSERT_EQ(users({"passwd", file, "planner", "--password", "third"}).code, 0);
    EXPECT_EQ(checkLogin(file, "planner", "third", u), LoginResult::Ok);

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
    EXPECT_NE(users({"passwd", file, "planner"}, "").code, 0);  // nothing on standard input
    EXPECT_EQ(readFileText(file), before);
}

TEST_F(UsersCli, FileOfTheWrongLengthIsRefusedAndKept)
{
    addDemoUsers();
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
    EXPECT_EQ(users({"list", file}).code, 1);
    EXPECT_EQ(users({"set", file, "a", "--lang", "en"}).code, 1);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(users({"add", file, "a", "--password", "b"}).code, 0);
    EXPECT_EQ(std::filesystem::file_size(file), Usuario::kSize);
    EXPECT_EQ(users({"list", tmp.path()}).code, 1);  // a folder is no users file
    EXPECT_EQ(users({}).code, 2);
    EXPECT_EQ(users({"frobnicate", file}).code, 2);
}

} // namespace
