// Saves that are killed half-way, or that meet a target they must not replace.
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <dirent.h>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "SampleData.h"
#include "core/formats/ShipFile.h"
#include "core/formats/ShipmentFile.h"
#include "core/io/AtomicFile.h"
#include "core/settings/IniFile.h"
#include "core/settings/UsersFile.h"

using namespace sample;

namespace {

Navio bigShip(int variant)
{
    Navio n = ship();
    for (int i = 0; i < 120000; ++i)
        n.shape.push_back(Coord{i * 0.25 + variant, -i * 0.5, i % 2});
    return n;
}

std::vector<std::string> tempsBeside(const std::string& target)
{
    const fs::path p(target);
    const std::string prefix = "." + p.filename().string() + ".";
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(p.parent_path()))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            found.push_back(e.path().filename().string());
    return found;
}

// Runs f in a child process as the unprivileged user "nobody" (root ignores
// permissions); true when f returned true there.
bool asNobody(const std::function<bool()>& f)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(f() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Saves f as this process would, or as nobody when running as root.
bool saveWithoutPrivilege(const std::function<bool()>& f)
{
    return ::geteuid() == 0 ? asNobody(f) : f();
}

struct Saver {
    const char* what;
    std::function<bool(const std::string& path, int variant)> save;
};

std::vector<Saver> savers()
{
    // Built once, before any child is forked: the child only writes.
    static Navio ships[2] = {bigShip(0), bigShip(1)};
    static std::unique_ptr<Carregamento> shipments[2] = {std::make_unique<Carregamento>(bigShip(2)),
                                                         std::make_unique<Carregamento>(bigShip(3))};
    static CSimpleIniA inis[2];
    static spoolmar::users::Records users[2];
    static bool built = false;
    if (!built) {
        for (int v = 0; v < 2; ++v) {
            inis[v].SetUnicode(false);
            for (int i = 0; i < 60000; ++i)
                inis[v].SetValue("WELLS", ("p" + std::to_string(i) + "_n").c_str(),
                                 ("Well " + std::to_string(i * (v + 1))).c_str());
            for (int i = 0; i < 8000; ++i) {
                Usuario u;
                u.setLogin("user" + std::to_string(i));
                u.setSenha("pw" + std::to_string(v));
                u.setNomeCompleto("User number " + std::to_string(i));
                users[v].append(u);
            }
        }
        built = true;
    }
    return {
        {"ship", [](const std::string& path, int v) {
             XmlDocument doc;
             doc.fileName = path;
             return static_cast<bool>(saveShip(ships[v], doc));
         }},
        {"shipment", [](const std::string& path, int v) -> bool {
             XmlDocument doc;
             doc.fileName = path;
             return static_cast<bool>(writeShipment(*shipments[v], doc));
         }},
        {"settings", [](const std::string& path, int v) { return static_cast<bool>(saveIni(path, inis[v])); }},
        {"users", [](const std::string& path, int v) {
             return static_cast<bool>(spoolmar::users::writeUsersFile(path, users[v]));
         }},
    };
}

} // namespace

// SIGKILL at many moments of a large save: the target holds the whole old content or
// the whole new one, and the next good save leaves no temporary file behind.
TEST(SaveSafety, KilledSaveLeavesOldOrNewWhole)
{
    constexpr int kKills = 24;
    for (const Saver& s : savers()) {
        SCOPED_TRACE(s.what);
        TempDir ref, work;
        ASSERT_TRUE(s.save(ref.file("old"), 0));
        ASSERT_TRUE(s.save(ref.file("new"), 1));
        const std::string oldBytes = readFile(ref.file("old")), newBytes = readFile(ref.file("new"));
        ASSERT_NE(oldBytes, newBytes);
        ASSERT_GT(newBytes.size(), 1000000u);

        // How long one save takes here, only to spread the kills over it.
        const std::string target = work.file("target");
        const auto t0 = std::chrono::steady_clock::now();
        ASSERT_TRUE(s.save(target, 1));
        const auto span = std::chrono::steady_clock::now() - t0;

        int interrupted = 0;
        for (int k = 0; k < kKills; ++k) {
            writeFile(target, oldBytes);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0)
                ::_exit(s.save(target, 1) ? 0 : 1);
            // From the start of the save to well past its usual end.
            std::this_thread::sleep_for(span * 2 * k / kKills);
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            const std::string now = readFile(target);
            EXPECT_TRUE(now == oldBytes || now == newBytes) << "kill " << k << ": " << now.size() << " bytes";
            if (now == oldBytes)
                ++interrupted;
        }
        std::printf("[ %s ] %d of %d kills landed before the rename\n", s.what, interrupted, kKills);

        ASSERT_TRUE(s.save(target, 0));
        EXPECT_EQ(readFile(target), oldBytes);
        EXPECT_TRUE(tempsBeside(target).empty()) << tempsBeside(target).front();
    }
}

TEST(SaveSafety, TargetsThatMustNotBeReplaced)
{
    TempDir dir;
    ::chmod(dir.path.c_str(), 0777);

    // A directory, a pipe: refused and left as they are.
    fs::create_directory(dir.file("folder"));
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    for (const char* name : {"folder", "pipe"}) {
        EXPECT_FALSE(atomicWriteFile(dir.file(name), "new")) << name;
        struct stat st {};
        ASSERT_EQ(::lstat(dir.file(name).c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode)) << name;
    }
    EXPECT_TRUE(tempsBeside(dir.file("pipe")).empty());

    // A file without write permission in a writable folder.
    writeFile(dir.file("locked"), "old");
    ASSERT_EQ(::chmod(dir.file("locked").c_str(), 0444), 0);
    EXPECT_FALSE(saveWithoutPrivilege([&] { return atomicWriteFile(dir.file("locked"), "new"); }));
    EXPECT_EQ(readFile(dir.file("locked")), "old");

    // A read-only folder.
    fs::create_directory(dir.file("ro"));
    writeFile(dir.file("ro/f"), "old");
    ::chmod(dir.file("ro/f").c_str(), 0666);
    ASSERT_EQ(::chmod(dir.file("ro").c_str(), 0555), 0);
    EXPECT_FALSE(saveWithoutPrivilege([&] { return atomicWriteFile(dir.file("ro/f"), "new"); }));
    EXPECT_EQ(readFile(dir.file("ro/f")), "old");
    ::chmod(dir.file("ro").c_str(), 0755);
}

TEST(SaveSafety, SymbolicLinksAreKept)
{
    TempDir dir;
    fs::create_directory(dir.file("real"));
    writeFile(dir.file("real/ship.vdn"), "old");
    fs::create_symlink("real/ship.vdn", dir.file("link.vdn"));     // relative
    fs::create_symlink(dir.file("link.vdn"), dir.file("chain.vdn"));  // a link to a link
    fs::create_symlink("real/none.vdn", dir.file("dangling.vdn"));
    const struct {
        const char* link;
        const char* file;
    } cases[] = {{"link.vdn", "real/ship.vdn"}, {"chain.vdn", "real/ship.vdn"}, {"dangling.vdn", "real/none.vdn"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string content = std::string("through ") + c.link;
        ASSERT_TRUE(atomicWriteFile(dir.file(c.link), content));
        EXPECT_TRUE(fs::is_symlink(dir.file(c.link)));
        EXPECT_EQ(readFile(dir.file(c.file)), content);
        EXPECT_TRUE(tempsBeside(dir.file(c.file)).empty());
    }
    // A loop of links is refused, not followed for ever.
    fs::create_symlink(dir.file("loop-b"), dir.file("loop-a"));
    fs::create_symlink(dir.file("loop-a"), dir.file("loop-b"));
    EXPECT_FALSE(atomicWriteFile(dir.file("loop-a"), "x"));
    EXPECT_TRUE(fs::is_symlink(dir.file("loop-a")));
}

// A full disk: a small file system of its own, where the test may mount one.
TEST(SaveSafety, FullDiskKeepsTheOldFile)
{
    TempDir dir;
    const std::string mnt = dir.file("small");
    fs::create_directory(mnt);
    if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    const std::string target = mnt + "/ship.vdn";
    writeFile(target, "old content");
    EXPECT_FALSE(atomicWriteFile(target, std::string(256 * 1024, 'x')));
    EXPECT_EQ(readFile(target), "old content");
    EXPECT_TRUE(tempsBeside(target).empty());
    ::umount(mnt.c_str());
}

TEST(SaveSafety, SettingsFileWithADamagedHeaderIsNotMultiplied)
{
    TempDir dir;
    const std::string path = dir.file("Paths.ini");
    // A key without a name is a line the reader drops too; a comment that looks like
    // the program's own marking of such lines comes back as it was.
    const std::string text = "[PATHS]\nestruturas=/s.xml\n=no name\n  ;\x01 kept\n[NOTES\nfree text\nfoo=bar\n"
                             "[LOCK\nuser=ana\n[WELLS]\np0_n=A\n";
    writeFile(path, text);
    std::string previous;
    for (int round = 0; round < 6; ++round) {
        CSimpleIniA ini;
        ASSERT_EQ(loadIni(path, ini), IniLoad::Loaded);
        // Taking and releasing a lock, as the wells dialog does.
        ini.SetValue("WELLS", "p1_n", round % 2 ? "B" : "");
        ASSERT_TRUE(saveIni(path, ini));
        const std::string now = readFile(path);
        EXPECT_NE(now.find("[NOTES\nfree text\n"), std::string::npos) << now;
        EXPECT_NE(now.find("\n=no name\n"), std::string::npos) << now;
        EXPECT_NE(now.find("\n  ;\x01 kept\n"), std::string::npos) << now;
        if (round >= 2) {
            EXPECT_EQ(now.size(), round % 2 ? previous.size() + 1 : previous.size() - 1) << now;
        }
        previous = now;
    }
    // A save of what was read, unchanged, leaves the very same bytes.
    writeFile(path, text);
    CSimpleIniA ini;
    ASSERT_EQ(loadIni(path, ini), IniLoad::Loaded);
    ASSERT_TRUE(saveIni(path, ini));
    EXPECT_EQ(readFile(path), text);
}

// Old Mac line ends and NUL bytes: lines are split as the reader splits them, and text
// ends at a NUL.
TEST(SaveSafety, SettingsLineEndsAndNulBytes)
{
    TempDir dir;
    const std::string path = dir.file("Spoolmar.ini");
    writeFile(path, "[NOTES\r[LOCK]\ruser=ana\r");
    for (int round = 0; round < 3; ++round) {
        CSimpleIniA ini;
        ASSERT_EQ(loadIni(path, ini), IniLoad::Loaded);
        EXPECT_STREQ(ini.GetValue("LOCK", "user", ""), round == 0 ? "ana" : "");
        ini.SetValue("LOCK", "user", "");
        ASSERT_TRUE(saveIni(path, ini));
        EXPECT_EQ(readFile(path).find("[NOTES"), 0u) << readFile(path);
        EXPECT_LT(readFile(path).size(), 40u) << readFile(path);
    }
    // Read up to the NUL, and never written over: what follows it would be lost.
    const std::string damaged("[LOCK]\nuser=a\0na\n[X]\ny=1\n", 25);
    writeFile(path, damaged);
    CSimpleIniA ini;
    EXPECT_EQ(loadIni(path, ini), IniLoad::Damaged);
    EXPECT_STREQ(ini.GetValue("LOCK", "user", ""), "a");
    EXPECT_EQ(ini.GetValue("X", "y"), nullptr);
    ini.SetValue("LOCK", "user", "");
    EXPECT_FALSE(saveIni(path, ini));
    EXPECT_TRUE(readFile(path) == damaged);
}
