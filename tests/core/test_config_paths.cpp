#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "CaptureReporter.h"
#include "SettingsTestSupport.h"
#include "core/settings/ConfigPaths.h"
#include "core/support/Translation.h"

namespace fs = std::filesystem;

namespace {

using spoolmar::SettingsFault;
using spoolmar::SettingsNotices;

// The faults of a list of notices, in order.
std::vector<SettingsFault> faultsOf(const SettingsNotices& notices)
{
    std::vector<SettingsFault> out;
    for (const auto& n : notices)
        out.push_back(n.fault);
    return out;
}

// Where the per-user and all-users folders come from: the two profile variables, or,
// without them, the XDG data folders.
enum class EnvMode { ProfileVariables, Xdg };

class StartUp : public ::testing::TestWithParam<EnvMode> {
protected:
    void SetUp() override
    {
        initTranslation(SPOOLMAR_LOCALE_DIR);
        setLanguage("en");
        program = tmp / "prog/Spoolmar";
        fs::create_directories(tmp / "prog");
        if (GetParam() == EnvMode::ProfileVariables) {
            userBase = tmp / "Users/ann/AppData/Roaming";
            allBase = tmp / "ProgramData";
            fs::create_directories(userBase);
            env.set("APPDATA", userBase);
            env.set("ALLUSERSPROFILE", allBase);
            // Must not be used while the profile variables are set.
            env.set("XDG_DATA_HOME", tmp / "wrong-home");
            env.set("XDG_DATA_DIRS", tmp / "wrong-dirs");
        } else {
            userBase = tmp / "home/ann/.local/share";
            allBase = tmp / "usr/share";
            env.set("APPDATA", std::nullopt);
            env.set("ALLUSERSPROFILE", std::nullopt);
            env.set("HOME", tmp / "home/ann");
            env.set("XDG_DATA_HOME", std::nullopt);  // default below HOME
            env.set("XDG_DATA_DIRS", allBase + ":" + (tmp / "other"));
        }
        userMaker = userBase + "/Corvane";
        allMaker = allBase + "/Corvane";
    }

    TempFolder tmp;
    EnvGuard env;
    CaptureReporter captured;
    std::string program, userBase, allBase, userMaker, allMaker;
};

INSTANTIATE_TEST_SUITE_P(Env, StartUp,
                         ::testing::Values(EnvMode::ProfileVariables, EnvMode::Xdg),
                         [](const auto& info) {
                             return info.param == EnvMode::Xdg ? std::string("Xdg")
                                                               : std::string("ProfileVariables");
                         });

TEST_P(StartUp, SettingsBesideTheProgramUseNoProfileFolder)
{
    writeFileText(tmp / "prog/Paths.ini", "[PATHS]\nestruturas=/data/db.xml\nusuarios=\nimagem=/img\nimageActive=1\n");
    fs::create_directories(allMaker + "/Spoolmar");

    ConfigPaths cp;
    cp.localizar(program);
    EXPECT_EQ(cp.pastaPrograma, tmp / "prog");
    EXPECT_EQ(cp.arqIni, tmp / "prog/Paths.ini");
    EXPECT_EQ(cp.pastaDados, "");
    EXPECT_EQ(cp.pasta(), tmp / "prog/");
    EXPECT_FALSE(fs::exists(userMaker));

    EXPECT_TRUE(cp.ler().empty());
    EXPECT_TRUE(captured.messages.empty());
    EXPECT_EQ(cp.estruturas, "/data/db.xml");
    EXPECT_EQ(cp.imagem, "/img");
    EXPECT_TRUE(cp.imageActive);
}

// Settings beside the program found damaged and kept aside: the next start stays with
// them (and refuses the login), instead of starting a fresh profile with no users file.
TEST_P(StartUp, DamagedSettingsBesideTheProgramAreNotLeftForAFreshProfile)
{
    writeFileText(tmp / "prog/Paths.ini", "[PATHS]\nestruturas=/data/db.xml\nnav");
    for (int start = 0; start < 2; ++start) {
        ConfigPaths cp;
        cp.localizar(program);
        EXPECT_EQ(cp.arqIni, tmp / "prog/Paths.ini") << start;
        cp.ler();
        EXPECT_EQ(cp.damaged, tmp / "prog/Paths.ini") << start;
        EXPECT_FALSE(fs::exists(userMaker)) << start;
        EXPECT_FALSE(fs::exists(tmp / "prog/Paths.ini")) << start;
    }
    EXPECT_EQ(readFileText(tmp / "prog/Paths.ini.damaged"), "[PATHS]\nestruturas=/data/db.xml\nnav");
}

TEST_P(StartUp, FirstStartCreatesTheDataFolderAndCompletesTheFile)
{
    ConfigPaths cp;
    cp.localizar(program);
    const std::string data = userMaker + "/Spoolmar";
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(cp.pastaDados, data);
    EXPECT_EQ(cp.arqIni, data + "/Paths.ini");
    EXPECT_EQ(cp.pasta(), data + "/");

    const SettingsNotices notices = cp.ler();
    ASSERT_EQ(faultsOf(notices), std::vector{SettingsFault::PathsInvalid});
    EXPECT_EQ(notices[0].path, cp.arqIni);
    EXPECT_TRUE(captured.messages.empty());  // the program shows it, not the reader
    EXPECT_EQ(cp.imagem, "");  // the file names the data folder, memory keeps what was read
    EXPECT_FALSE(cp.imageActive);
    const std::vector<std::string> expected = {
        "PATHS/estruturas=", "PATHS/navios=", "PATHS/usuarios=",
        "PATHS/imagem=" + data, "PATHS/imageActive=0"};
    EXPECT_EQ(iniEntries(readFileText(cp.arqIni)), expected);

    // The next start finds a complete file and says nothing.
    ConfigPaths again;
    again.localizar(program);
    EXPECT_TRUE(again.ler().empty());
    EXPECT_TRUE(captured.messages.empty());
    EXPECT_EQ(again.imagem, data);
}

TEST_P(StartUp, OlderAllUsersFolderIsCopiedIntoTheProfile)
{
    writeFileText(allMaker + "/Spoolmar/Paths.ini",
                  "; old installation\n[PATHS]\nestruturas=/data/db.xml\nnavios=/ships\n"
                  "usuarios=/old/users.dat\nimagem=/img/logo.png\nimageActive=1\n");
    writeFileText(allMaker + "/Spoolmar/users.dat", std::string(564, '\x80'));
    writeFileText(allMaker + "/Spoolmar/logs/shipment/old.txt", "kept");

    ConfigPaths cp;
    cp.localizar(program);
    const std::string data = userMaker + "/Spoolmar";
    EXPECT_EQ(cp.arqIni, data + "/Paths.ini");
    EXPECT_EQ(cp.pastaDados, data);
    EXPECT_EQ(cp.usuarios, data + "/users.dat");
    EXPECT_EQ(readFileText(data + "/users.dat"), std::string(564, '\x80'));
    // The copied passwords are readable by their account alone.
    EXPECT_EQ(fs::status(data + "/users.dat").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFileText(data + "/logs/shipment/old.txt"), "kept");
    EXPECT_TRUE(fs::exists(allMaker + "/Spoolmar/Paths.ini"));  // a copy, not a move

    EXPECT_TRUE(cp.ler().empty());
    EXPECT_TRUE(captured.messages.empty());
    EXPECT_EQ(cp.usuarios, data + "/users.dat");
    // The folders the old settings named are kept.
    EXPECT_EQ(cp.estruturas, "/data/db.xml");
    EXPECT_EQ(cp.navios, "/ships");
    EXPECT_EQ(cp.imagem, "/img/logo.png");
    EXPECT_TRUE(cp.imageActive);
    EXPECT_NE(readFileText(cp.arqIni).find("; old installation"), std::string::npos);
}

// The profile's copy of the settings cannot be completed (its Paths.ini is no file): the
// first read says so once, with the file and why, beside the defaults it starts with.
TEST_P(StartUp, ProfileSettingsThatCannotBeWrittenAreToldOnce)
{
    fs::create_directories(allMaker + "/Spoolmar/Paths.ini");
    ConfigPaths cp;
    cp.localizar(program);
    const SettingsNotices notices = cp.ler();
    ASSERT_EQ(faultsOf(notices), (std::vector{SettingsFault::PathsUnwritten, SettingsFault::PathsInvalid}));
    EXPECT_EQ(notices[0].path, cp.arqIni);
    EXPECT_NE(notices[0].detail.find("not written over"), std::string::npos) << notices[0].detail;
    EXPECT_TRUE(captured.messages.empty());
    EXPECT_TRUE(fs::is_directory(cp.arqIni));
    // Handed on once: the next read of the same document has only its own to say.
    EXPECT_EQ(faultsOf(cp.ler()), (std::vector{SettingsFault::PathsInvalid, SettingsFault::PathsUnwritten}));
}

TEST_P(StartUp, ExistingProfileFolderIsNotReplacedByTheOldOne)
{
    writeFileText(allMaker + "/Spoolmar/Paths.ini", "[PATHS]\nnavios=/old-ships\nusuarios=\n");
    writeFileText(userMaker + "/Spoolmar/Paths.ini", "[PATHS]\nnavios=/my-ships\nusuarios=\nimagem=/i\nimageActive=0\n");

    ConfigPaths cp;
    cp.localizar(program);
    EXPECT_TRUE(cp.ler().empty());
    EXPECT_TRUE(captured.messages.empty());
    EXPECT_EQ(cp.navios, "/my-ships");
    EXPECT_EQ(cp.usuarios, "");
}

class PathsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        initTranslation(SPOOLMAR_LOCALE_DIR);
        setLanguage("en");
        cp.arqIni = tmp / "Paths.ini";
        cp.pastaDados = tmp.path();
    }
    TempFolder tmp;
    CaptureReporter captured;
    ConfigPaths cp;
};

TEST_F(PathsFile, ImageActiveReadsAnyNonZeroIntegerAsTrue)
{
    const struct {
        const char* value;
        bool expected;
    } cases[] = {{"1", true}, {"0", false}, {"-3", true}, {"12", true}, {"yes", false}, {"", false}};
    for (const auto& c : cases) {
        writeFileText(cp.arqIni, std::string("[PATHS]\nusuarios=\nimagem=/i\nimageActive=") + c.value + "\n");
        cp.imageActive = !c.expected;
        EXPECT_TRUE(cp.ler().empty()) << c.value;
        EXPECT_EQ(cp.imageActive, c.expected) << c.value;
    }
    EXPECT_TRUE(captured.messages.empty());
}

TEST_F(PathsFile, MissingKeysAreAddedAndTheRestOfTheFileSurvives)
{
    writeFileText(cp.arqIni, "[OTHER]\nb=2\na=1\n; note\n[PATHS]\nnavios=/ships\nusuarios=\nextra=keep\n");
    cp.imageActive = true;
    EXPECT_TRUE(cp.ler().empty());
    EXPECT_TRUE(captured.messages.empty());
    EXPECT_TRUE(cp.imageActive);  // absent key: the field is left as it was
    EXPECT_EQ(cp.imagem, "");
    const std::string text = readFileText(cp.arqIni);
    const std::vector<std::string> expected = {
        "OTHER/b=2", "OTHER/a=1", "PATHS/navios=/ships", "PATHS/usuarios=", "PATHS/extra=keep",
        "PATHS/imagem=" + tmp.path(), "PATHS/imageActive=0"};
    EXPECT_EQ(iniEntries(text), expected);
    EXPECT_NE(text.find("; note"), std::string::npos);

    cp.navios = "/other";
    cp.usuarios = "/u.dat";
    ASSERT_TRUE(cp.gravar());
    const std::vector<std::string> after = {
        "OTHER/b=2", "OTHER/a=1", "PATHS/navios=/other", "PATHS/usuarios=/u.dat", "PATHS/extra=keep",
        "PATHS/imagem=", "PATHS/imageActive=1", "PATHS/estruturas="};
    EXPECT_EQ(iniEntries(readFileText(cp.arqIni)), after);
}

TEST_F(PathsFile, ValuesWithLineBreaksCannotAddKeys)
{
    cp.navios = "/ships\n[PATHS]\nusuarios=/evil";
    ASSERT_TRUE(cp.gravar());
    cp.ler();
    EXPECT_EQ(cp.usuarios, "");
    EXPECT_EQ(cp.navios, "/ships [PATHS] usuarios=/evil");
}

TEST_F(PathsFile, BadFilesGiveTheMessageAndNeverCrash)
{
    // Without the section, junk, or a folder where the file should be.
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        bool completed;  // the file is then rewritten with the section
    } cases[] = {
        {"no section", [](const std::string& p) { writeFileText(p, "estruturas=/x\n[OTHER]\nk=v\n"); }, true},
        {"binary junk",
         [](const std::string& p) {
             std::string junk;
             for (int i = 0; i < 2000; ++i)
                 junk += static_cast<char>((i * 7919) & 0xFF);
             writeFileText(p, junk);
         },
         false},
        {"folder", [](const std::string& p) { fs::create_directories(p); }, false},
    };
    for (const auto& c : cases) {
        fs::remove_all(cp.arqIni);
        c.make(cp.arqIni);
        captured.messages.clear();
        cp.estruturas = "/mem";
        const SettingsNotices notices = cp.ler();
        // Junk is kept aside as damaged (and said so), and no fresh file takes its place.
        const bool damaged = std::string(c.name) == "binary junk";
        // A folder in the file's place cannot be completed, and that is said too.
        const bool folder = std::string(c.name) == "folder";
        const std::vector<SettingsFault> expected
            = damaged  ? std::vector{SettingsFault::DamagedKeptAside}
              : folder ? std::vector{SettingsFault::PathsInvalid, SettingsFault::PathsUnwritten}
                       : std::vector{SettingsFault::PathsInvalid};
        EXPECT_EQ(faultsOf(notices), expected) << c.name;
        if (damaged && !notices.empty()) {
            EXPECT_EQ(notices[0].path, cp.arqIni);
            EXPECT_EQ(notices[0].detail, cp.arqIni + ".damaged");
            EXPECT_EQ(cp.damaged, cp.arqIni);
            EXPECT_FALSE(fs::exists(cp.arqIni)) << c.name;
        }
        EXPECT_TRUE(captured.messages.empty()) << c.name;
        EXPECT_EQ(fs::exists(cp.arqIni + ".damaged"), damaged) << c.name;
        fs::remove(cp.arqIni + ".damaged");
        if (c.completed) {
            EXPECT_EQ(cp.estruturas, "/mem") << c.name;  // written from memory, read back
            EXPECT_NE(readFileText(cp.arqIni).find("[PATHS]"), std::string::npos) << c.name;
        } else if (!damaged) {
            EXPECT_TRUE(fs::is_directory(cp.arqIni)) << c.name;
            EXPECT_EQ(cp.estruturas, "") << c.name;
            EXPECT_EQ(notices.back().path, cp.arqIni) << c.name;
            const spoolmar::SaveResult saved = cp.gravar();
            EXPECT_FALSE(saved) << c.name;
            EXPECT_EQ(saved.path, cp.arqIni) << c.name;
            EXPECT_FALSE(saved.detail.empty()) << c.name;
        }
    }
}

// A settings file cut short or overwritten by junk is never rewritten: it is kept aside
// byte for byte, no fresh file (with no users file in it) takes its place, and the
// damage is still known at the next start, so the login stays shut.
TEST_F(PathsFile, DamagedFileIsKeptAsideAndNeverRewritten)
{
    const std::string whole = "[PATHS]\nestruturas=/data/db.xml\nnavios=/data/ships/\nusuarios=/data/users.dat\n"
                              "imagem=/data/\nimageActive=0\n";
    std::string random;
    uint32_t x = 12345;
    while (random.size() < 3000) {
        x = x * 1103515245u + 12345u;
        if (const char c = static_cast<char>(x >> 24); c != '\0')
            random += c;
    }
    const struct {
        const char* name;
        std::string text;
        bool damaged;
    } cases[] = {
        {"whole", whole, false},
        {"empty users entry", "[PATHS]\nestruturas=/s.xml\nnavios=/n/\nusuarios=\n", false},
        {"cut in the ships line", whole.substr(0, whole.find("ships/")), true},
        {"cut after a whole line, before the users entry", whole.substr(0, whole.find("usuarios")), true},
        {"cut in the section header", "[PAT", true},
        {"random bytes without a NUL", random, true},
        {"a NUL byte", std::string("[PATHS]\nusuarios=/u.dat\0\n", 24), true},
    };
    for (const auto& c : cases) {
        fs::remove(cp.arqIni);
        fs::remove(cp.arqIni + ".damaged");
        writeFileText(cp.arqIni, c.text);
        cp.ler();
        EXPECT_EQ(!cp.damaged.empty(), c.damaged) << c.name;
        if (!c.damaged) {
            EXPECT_EQ(cp.usuarios, c.text == whole ? "/data/users.dat" : "") << c.name;
            continue;
        }
        EXPECT_EQ(cp.damagedAside, cp.arqIni + ".damaged") << c.name;
        EXPECT_TRUE(readFileText(cp.arqIni + ".damaged") == c.text) << c.name;
        EXPECT_FALSE(fs::exists(cp.arqIni)) << c.name;
        // Nothing writes a fresh file while the damaged one is not mended.
        cp.usuarios = "";
        EXPECT_FALSE(cp.gravar()) << c.name;
        cp.ler();
        EXPECT_EQ(cp.damaged, cp.arqIni) << c.name;
        EXPECT_FALSE(fs::exists(cp.arqIni)) << c.name;
    }
}

TEST_F(PathsFile, UnknownSectionsKeptWhenTheSectionIsAdded)
{
    writeFileText(cp.arqIni, "[OTHER]\nk=v\n");
    EXPECT_EQ(faultsOf(cp.ler()), std::vector{SettingsFault::PathsInvalid});
    EXPECT_TRUE(captured.messages.empty());
    EXPECT_NE(readFileText(cp.arqIni).find("k=v"), std::string::npos);
}

} // namespace
