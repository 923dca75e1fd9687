#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "CaptureReporter.h"
#include "SettingsTestSupport.h"
#include "core/settings/ConfigPaths.h"
#include "core/support/Translation.h"
#include "shipment_editor/settings/Configuracao.h"

namespace fs = std::filesystem;

namespace {

using spoolmar::SettingsFault;

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        initTranslation(SPOOLMAR_LOCALE_DIR);
        setLanguage("en");
        cfg.pasta = tmp.path() + "/";
        file = cfg.fileName();
    }
    // The readers tell the user nothing themselves: what they had to say comes back.
    void TearDown() override { EXPECT_TRUE(captured.messages.empty()); }
    // Keeps what a read had to say, in order.
    void take(spoolmar::SettingsNotices notices)
    {
        said.insert(said.end(), notices.begin(), notices.end());
    }
    TempFolder tmp;
    CaptureReporter captured;
    spoolmar::SettingsNotices said;
    Configuracao cfg;
    std::string file;
};

std::vector<std::string> firstFileEntries()
{
    std::vector<std::string> keys = {"LOCK/user="};
    for (int i = 0; i < 10; ++i) {
        keys.push_back("WELLS/p" + std::to_string(i) + "_n=");
        keys.push_back("WELLS/p" + std::to_string(i) + "_c=0");
    }
    for (int i = 0; i < 10; ++i) {
        keys.push_back("SECTION_TYPES/t" + std::to_string(i) + "_n=");
        keys.push_back("SECTION_TYPES/t" + std::to_string(i) + "_s=");
    }
    return keys;
}

TEST_F(SettingsFile, NewObjectHoldsTenFreeSlotsOfEachKind)
{
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(cfg.pocos[i], (Poco{i, 0, ""}));
        EXPECT_EQ(cfg.tipos[i], (TramoTipo{i, "", "", 0}));
    }
    EXPECT_EQ(cfg.user, "");
    EXPECT_EQ(file, tmp.path() + "/Spoolmar.ini");
}

TEST_F(SettingsFile, FirstStartWarnsOnceAndWritesAll41KeysInOrder)
{
    take(cfg.Load());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].fault, SettingsFault::SettingsMissing);
    EXPECT_EQ(said[0].path, file);
    const auto entries = iniEntries(readFileText(file));
    EXPECT_EQ(entries.size(), 41u);
    EXPECT_EQ(entries, firstFileEntries());

    Configuracao again;
    again.pasta = cfg.pasta;
    take(again.Load());
    EXPECT_EQ(said.size(), 1u);
}

TEST_F(SettingsFile, MissingWellsSectionKeepsWhatTheFileHeld)
{
    // The file is completed with the object as it is; the reading uses what was there.
    writeFileText(file, "[LOCK]\nuser=carla\n[SECTION_TYPES]\nt0_n=Riser\n");
    take(cfg.Load());
    EXPECT_EQ(said.size(), 1u);
    EXPECT_EQ(cfg.user, "carla");
    EXPECT_EQ(cfg.tipos[0].nome, "Riser");
    EXPECT_EQ(cfg.pocos[3], (Poco{3, 0, ""}));
}

TEST_F(SettingsFile, ReadsValuesAndDefaultsForAbsentOrBadKeys)
{
    writeFileText(file,
                  "[LOCK]\nuser=ana\n[WELLS]\np0_n=MRL-12\np0_c=255\np1_n=Búzios 7\np1_c=red\n"
                  "p2_c=-16777216\np9_n=Last\np9_c= 65280 \n"
                  "[SECTION_TYPES]\nt0_n=Flowline\nt0_s=FL\nt4_n=Jumper\n");
    take(cfg.Load());
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(cfg.user, "ana");
    const Poco wells[10] = {{0, 255, "MRL-12"}, {1, 0, "Búzios 7"}, {2, -16777216, ""}, {3, 0, ""}, {4, 0, ""},
                            {5, 0, ""},        {6, 0, ""},          {7, 0, ""},          {8, 0, ""},
                            {9, 65280, "Last"}};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(cfg.pocos[i], wells[i]) << i;
    EXPECT_EQ(cfg.tipos[0], (TramoTipo{0, "Flowline", "FL", 0}));
    EXPECT_EQ(cfg.tipos[4], (TramoTipo{4, "Jumper", "", 0}));
    EXPECT_EQ(cfg.tipos[5], (TramoTipo{5, "", "", 0}));
}

TEST_F(SettingsFile, UnknownSectionsKeysAndCommentsSurviveEverySave)
{
    writeFileText(file,
                  "; shared by the planning team\n[GENERAL]\ntheme=dark\n"
                  "[WELLS]\np0_n=A\nnote=keep me\np0_c=1\n[LOCK]\nuser=\n[ZZZ]\nz=1\n");
    take(cfg.Load());
    cfg.pocos[0].nome = "B";
    cfg.pocos[5] = Poco{5, 16711680, "F"};
    cfg.tipos[2].sigla = "RS";
    ASSERT_TRUE(cfg.Save());
    ASSERT_TRUE(cfg.Save());

    const std::string text = readFileText(file);
    EXPECT_EQ(text.rfind("; shared by the planning team", 0), 0u);
    const auto entries = iniEntries(text);
    ASSERT_GE(entries.size(), 6u);
    EXPECT_EQ(entries[0], "GENERAL/theme=dark");
    EXPECT_EQ(entries[1], "WELLS/p0_n=B");
    EXPECT_EQ(entries[2], "WELLS/note=keep me");
    EXPECT_EQ(entries[3], "WELLS/p0_c=1");
    EXPECT_NE(std::find(entries.begin(), entries.end(), "ZZZ/z=1"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "WELLS/p5_c=16711680"), entries.end());

    Configuracao back;
    back.pasta = cfg.pasta;
    take(back.Load());
    EXPECT_EQ(back.pocos, cfg.pocos);
    EXPECT_EQ(back.tipos, cfg.tipos);
}

TEST_F(SettingsFile, NamesWithLineBreaksCannotAddKeys)
{
    cfg.pocos[0].nome = "A\n[LOCK]\nuser=mallory";
    ASSERT_TRUE(cfg.Save());
    Configuracao back;
    back.pasta = cfg.pasta;
    take(back.Load());
    EXPECT_EQ(back.user, "");
    EXPECT_EQ(back.pocos[0].nome, "A [LOCK] user=mallory");
}

TEST_F(SettingsFile, UnreadableFileIsNeverOverwritten)
{
    fs::create_directories(file);  // a folder where the file should be
    take(cfg.Load());
    EXPECT_EQ(said.size(), 1u);
    EXPECT_EQ(cfg.pocos[0], (Poco{0, 0, ""}));
    EXPECT_FALSE(cfg.Save());
    EXPECT_FALSE(cfg.takeLock("ana"));
    EXPECT_EQ(cfg.user, "");
    EXPECT_TRUE(fs::is_directory(file));

    Configuracao nowhere;
    nowhere.pasta = tmp / "no/such/folder/";
    take(nowhere.Load());
    EXPECT_FALSE(nowhere.Save());
}

TEST_F(SettingsFile, BinaryJunkLoadsAsDefaults)
{
    std::string junk;
    for (int i = 0; i < 3000; ++i)
        junk += static_cast<char>((i * 131 + 7) & 0xFF);
    writeFileText(file, junk);
    take(cfg.Load());
    // Junk with NUL bytes: kept aside as damaged, then a fresh file with the defaults.
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].fault, SettingsFault::DamagedKeptAside);
    EXPECT_EQ(said[1].fault, SettingsFault::SettingsMissing);
    EXPECT_TRUE(readFileText(file + ".damaged") == junk);
    EXPECT_EQ(cfg.user, "");
    Configuracao back;
    back.pasta = cfg.pasta;
    take(back.Load());
    EXPECT_EQ(said.size(), 2u);  // the file now has its sections
}

TEST_F(SettingsFile, LockTransitions)
{
    // Each step: who acts, what, the lock in the file before and after, the result.
    enum class Op { Take, Release, Break };
    const struct {
        const char* before;
        Op op;
        const char* login;
        bool result;
        const char* after;
    } cases[] = {
        {"", Op::Take, "ana", true, "ana"},
        {"ana", Op::Release, "ana", true, ""},
        {"ANA", Op::Release, "ana", true, ""},     // letter case ignored
        {"bob", Op::Release, "ana", false, "bob"},  // not ours: nothing written
        {"", Op::Release, "ana", false, ""},
        {"bob", Op::Break, "ana", true, ""},
        {"", Op::Break, "ana", true, ""},
    };
    for (const auto& c : cases) {
        writeFileText(file, std::string("[LOCK]\nuser=") + c.before + "\n[WELLS]\np0_n=Old\n");
        Configuracao cf;
        cf.pasta = cfg.pasta;
        take(cf.Load());
        EXPECT_EQ(cf.lockFree(), std::string(c.before).empty()) << c.before;
        cf.pocos[0].nome = "Edited";
        bool r = false;
        switch (c.op) {
        case Op::Take: r = cf.takeLock(c.login); break;
        case Op::Release: r = cf.releaseLock(c.login); break;
        case Op::Break: r = cf.breakLock(); break;
        }
        EXPECT_EQ(r, c.result) << c.before << " " << c.login;
        EXPECT_EQ(cf.lockHolderInFile(), c.after) << c.before << " " << c.login;
        Configuracao back;
        back.pasta = cfg.pasta;
        take(back.Load());
        EXPECT_EQ(back.user, c.after);
        // A write carries the wells in memory with it; a refused release writes nothing.
        EXPECT_EQ(back.pocos[0].nome, r ? "Edited" : "Old") << c.before << " " << c.login;
    }
    EXPECT_TRUE(said.empty());
}

TEST_F(SettingsFile, LockHeldByComparesWithoutLetterCase)
{
    cfg.user = "Ana";
    EXPECT_TRUE(cfg.lockHeldBy("ana"));
    EXPECT_TRUE(cfg.lockHeldBy("ANA"));
    EXPECT_FALSE(cfg.lockHeldBy("anna"));
    EXPECT_FALSE(cfg.lockHeldBy(""));
    cfg.user.clear();
    EXPECT_FALSE(cfg.lockHeldBy(""));
    EXPECT_TRUE(cfg.lockFree());
}

TEST_F(SettingsFile, LockTakenByAnotherProgramIsSeenInTheFile)
{
    take(cfg.Load());
    ASSERT_TRUE(cfg.takeLock("ana"));
    Configuracao other;
    other.pasta = cfg.pasta;
    take(other.Load());
    EXPECT_FALSE(other.lockFree());
    ASSERT_TRUE(other.breakLock());
    // The first program still believes it holds the lock; the file says otherwise.
    EXPECT_TRUE(cfg.lockHeldBy("ana"));
    EXPECT_EQ(cfg.lockHolderInFile(), "");
}

} // namespace

namespace {

TEST_F(SettingsFile, TextsOfAWindowsCodePageFileAreReadAsUtf8)
{
    // "Búzios" and "Jubarte – Sul" in Windows-1252, next to a UTF-8 name that stays as it is.
    writeFileText(file, "[WELLS]\np0_n=B\xFAzios\np1_n=Jubarte \x96 Sul\np2_n=Marlim \xC3\x89\n"
                        "[SECTION_TYPES]\nt0_n=Tra\xE7\xE3o\nt0_s=\xC7\n");
    take(cfg.Load());
    EXPECT_EQ(cfg.pocos[0].nome, "B\xC3\xBAzios");
    EXPECT_EQ(cfg.pocos[1].nome, "Jubarte \xE2\x80\x93 Sul");
    EXPECT_EQ(cfg.pocos[2].nome, "Marlim \xC3\x89");
    EXPECT_EQ(cfg.tipos[0].nome, "Tra\xC3\xA7\xC3\xA3o");
    EXPECT_EQ(cfg.tipos[0].sigla, "\xC3\x87");
}

} // namespace

// A settings file with a NUL byte is read only up to it: it is never written over. It is
// kept aside whole as NAME.damaged (then NAME.damaged-2), the user is told, and the
// settings go on from what was read into a fresh file.
TEST_F(SettingsFile, DamagedFilesAreKeptAsideNeverRewritten)
{
    // Sized from the literals themselves: each holds a NUL byte, so its length cannot be taken as a C string's.
    static const char spoolmarBytes[] = "[LOCK]\nuser=\n[WELLS]\np0_n=Alpha\n\0junk\n[SECTION_TYPES]\nt0_n=Riser\n";
    static const char pathsBytes[] = "[PATHS]\nestruturas=/s.xml\n\0\nnavios=/ships/\n";
    const std::string spoolmarIni(spoolmarBytes, sizeof spoolmarBytes - 1);
    const std::string pathsIni(pathsBytes, sizeof pathsBytes - 1);
    const std::string pathsFile = tmp.path() + "/Paths.ini";
    struct Case {
        const char* what;
        std::string file, bytes;
        std::function<void()> load;
        std::function<std::string()> readValue;
        std::string value;
    };
    const Case cases[] = {
        {"Spoolmar.ini", file, spoolmarIni, [&] { take(cfg.Load()); }, [&] { return cfg.pocos[0].nome; }, "Alpha"},
        {"Paths.ini", pathsFile, pathsIni,
         [&] {
             ConfigPaths cp;
             cp.arqIni = pathsFile;
             take(cp.ler());
             cp.estruturas.swap(cfg.pocos[1].nome);
         },
         [&] { return cfg.pocos[1].nome; }, "/s.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* suffix : {"", ".damaged"}) {
            said.clear();
            writeFileText(c.file, c.bytes);
            c.load();
            const std::string aside = c.file + suffix + (std::string(suffix).empty() ? ".damaged" : "-2");
            ASSERT_FALSE(said.empty());
            EXPECT_EQ(said[0].fault, SettingsFault::DamagedKeptAside);
            EXPECT_EQ(said[0].path, c.file);
            EXPECT_EQ(said[0].detail, aside);
            EXPECT_TRUE(readFileText(aside) == c.bytes);
            EXPECT_EQ(c.readValue(), c.value);
            // Whatever is written now goes into a fresh file, without the damage.
            EXPECT_EQ(readFileText(c.file).find('\0'), std::string::npos);
        }
        EXPECT_TRUE(readFileText(c.file + ".damaged") == c.bytes);
    }
}

// Junk without a NUL byte (lines that are no setting) and a file cut in the middle of a
// line are damage too: kept aside byte for byte, never completed in place.
TEST_F(SettingsFile, JunkAndCutFilesAreKeptAsideNotCompleted)
{
    std::string random;
    uint32_t x = 7;
    while (random.size() < 3000) {
        x = x * 1664525u + 1013904223u;
        if (const char c = static_cast<char>(x >> 24); c != '\0')
            random += c;
    }
    const std::string cut = "[LOCK]\nuser=\n[WELLS]\np0_n=Alpha\np0_c=255\n[SECTION_TY";
    for (const std::string& bytes : {random, cut}) {
        fs::remove(file + ".damaged");
        said.clear();
        writeFileText(file, bytes);
        take(cfg.Load());
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said[0].fault, SettingsFault::DamagedKeptAside);
        EXPECT_TRUE(readFileText(file + ".damaged") == bytes);
        if (bytes == cut) {
            EXPECT_EQ(cfg.pocos[0].nome, "Alpha");  // what was read before the damage goes on
            EXPECT_EQ(cfg.pocos[0].cor, 255);
        }
    }
}

// Programs that open the template wells at the same moment: the lock goes to one of them.
TEST_F(SettingsFile, OneOfManyProgramsTakesTheWellsLock)
{
    ASSERT_TRUE(cfg.Save());
    constexpr int kPrograms = 6;
    std::vector<pid_t> children;
    for (int i = 0; i < kPrograms; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Configuracao mine;
            mine.pasta = cfg.pasta;
            mine.Load();
            ::_exit(mine.lockFree() && mine.takeLock("user" + std::to_string(i)) ? 0 : 1);
        }
        children.push_back(pid);
    }
    int winners = 0;
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        winners += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
    }
    EXPECT_EQ(winners, 1);
    EXPECT_FALSE(cfg.lockHolderInFile().empty());
}
