// A program installed into a prefix (bin/ beside share/) and started by a user whose home
// is empty: the catalogues are found in share/locale, the profile folder is made from the
// installation's all-users data and works from there, and the installation stays as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "CaptureReporter.h"
#include "SettingsTestSupport.h"
#include "core/settings/ConfigPaths.h"
#include "core/support/InstallLayout.h"
#include "core/support/Translation.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = SPOOLMAR_SOURCE_DIR;

std::map<std::string, std::string> snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        files[e.path().string()] = e.is_regular_file() ? readFileText(e.path().string()) : std::string("<dir>");
    return files;
}

class InstalledProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        initTranslation(SPOOLMAR_LOCALE_DIR);
        setLanguage("en");
        prefix = tmp / "opt/spoolmar";
        program = prefix + "/bin/Spoolmar";
        fs::create_directories(prefix + "/bin");
        share = (fs::path(prefix) / "bin" / SPOOLMAR_BIN_TO_DATA).lexically_normal().string();
        home = tmp / "home/ann";
        fs::create_directories(home);
        env.set("APPDATA", std::nullopt);
        env.set("ALLUSERSPROFILE", std::nullopt);
        env.set("XDG_DATA_HOME", std::nullopt);
        env.set("HOME", home);
        env.set("XDG_DATA_DIRS", tmp / "usr/local/share");
        data = home + "/.local/share/Corvane/Spoolmar";
    }

    // The all-users data as the installation lays it out (folder: as earlier ones did).
    void installSeed(const std::string& base, const std::string& folder = "spoolmar")
    {
        const std::string seed = base + "/" + folder;
        fs::create_directories(seed + "/demo");
        fs::copy_file(kSource + "/packaging/seed/Paths.ini", seed + "/Paths.ini");
        fs::copy_file(kSource + "/examples/users.dat", seed + "/users.dat");
        fs::copy_file(kSource + "/shipment_editor/app/demo-Spoolmar.ini", seed + "/Spoolmar.ini");
        for (const char* f : {"demo-shipment.vdf", "demo-vessel.vdn", "structures.xml"})
            fs::copy_file(kSource + "/examples/" + f, seed + "/demo/" + f);
    }

    TempFolder tmp;
    EnvGuard env;
    CaptureReporter captured;
    std::string prefix, program, share, home, data;
};

TEST_F(InstalledProgram, FirstStartMakesAWorkingProfileAndLeavesTheInstallationAlone)
{
    installSeed(share);
    const auto before = snapshot(prefix);

    ConfigPaths cp;
    cp.localizar(program);
    EXPECT_TRUE(cp.ler().empty());
    EXPECT_TRUE(captured.messages.empty());
    EXPECT_EQ(cp.pastaDados, data);
    EXPECT_EQ(cp.arqIni, data + "/Paths.ini");
    EXPECT_EQ(cp.estruturas, data + "/demo/structures.xml");
    EXPECT_EQ(cp.navios, data + "/demo/");
    EXPECT_EQ(cp.usuarios, data + "/users.dat");
    EXPECT_EQ(cp.imagem, "");
    for (const std::string& f : std::vector<std::string>{cp.estruturas, cp.usuarios, data + "/Spoolmar.ini"})
        EXPECT_TRUE(fs::is_regular_file(f)) << f;
    EXPECT_TRUE(cp.profileCreated);
    EXPECT_EQ(cp.welcomeFiles, std::vector<std::string>{data + "/demo/demo-shipment.vdf"});
    EXPECT_TRUE(fs::is_regular_file(cp.welcomeFiles.at(0)));

    // The user's copy names full paths: it no longer depends on where it was copied from.
    const auto entries = iniEntries(readFileText(cp.arqIni));
    const std::vector<std::string> expected = {"PATHS/estruturas=" + data + "/demo/structures.xml",
                                               "PATHS/usuarios=" + data + "/users.dat", "PATHS/imagem=" + data,
                                               "PATHS/imageActive=0"};
    for (const std::string& e : expected)
        EXPECT_NE(std::find(entries.begin(), entries.end(), e), entries.end()) << e;
    EXPECT_EQ(snapshot(prefix), before);

    // The next start finds the profile and shows no demo by itself.
    ConfigPaths again;
    again.localizar(program);
    EXPECT_TRUE(again.ler().empty());
    EXPECT_TRUE(captured.messages.empty());
    EXPECT_FALSE(again.profileCreated);
    EXPECT_TRUE(again.welcomeFiles.empty());
    EXPECT_EQ(again.estruturas, cp.estruturas);
    EXPECT_EQ(again.usuarios, cp.usuarios);
    EXPECT_EQ(snapshot(prefix), before);
}

// Where the all-users data may lie: the installation's own share first, then the
// desktop's data folders in their order.
TEST_F(InstalledProgram, AllUsersDataIsFoundInTheInstallationOrTheDesktopsDataFolders)
{
    struct Case {
        const char* name;
        std::vector<std::string> seeds;  // data folders holding the seed, as folder/
        std::string xdgDataDirs;
        std::string expectedOrigin;      // the seed whose users.dat is copied
    };
    const std::string a = tmp / "xdg-a", b = tmp / "xdg-b";
    const std::string old = "Corvane/Spoolmar";
    const std::vector<Case> cases = {
        {"second desktop folder", {b + ":spoolmar"}, a + ":" + b, b + "/spoolmar"},
        {"first desktop folder wins", {a + ":spoolmar", b + ":spoolmar"}, a + ":" + b, a + "/spoolmar"},
        {"installation before desktop", {share + ":spoolmar", a + ":spoolmar"}, a, share + "/spoolmar"},
        // An earlier installation's folder is still read, after the package's own.
        {"earlier installation", {share + ":" + old}, a, share + "/" + old},
        {"package's folder first", {share + ":" + old, share + ":spoolmar"}, a, share + "/spoolmar"},
        {"earlier installation in a desktop folder", {b + ":" + old}, a + ":" + b, b + "/" + old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(home + "/.local");
        for (const std::string& s : {share, a, b}) {
            fs::remove_all(s + "/Corvane");
            fs::remove_all(s + "/spoolmar");
        }
        for (const std::string& s : c.seeds) {
            const std::string base = s.substr(0, s.find(':')), folder = s.substr(s.find(':') + 1);
            installSeed(base, folder);
            writeFileText(base + "/" + folder + "/origin.txt", base + "/" + folder);
        }
        env.set("XDG_DATA_DIRS", c.xdgDataDirs);

        ConfigPaths cp;
        cp.localizar(program);
        EXPECT_TRUE(cp.ler().empty());
        EXPECT_TRUE(captured.messages.empty());
        EXPECT_EQ(readFileText(data + "/origin.txt"), c.expectedOrigin);
        EXPECT_EQ(cp.usuarios, data + "/users.dat");
    }
}

// A relative path in Paths.ini lies inside the settings folder, whatever the current folder.
TEST(PathsBesideSettings, RelativeValuesAreTakenFromTheSettingsFolder)
{
    TempFolder tmp;
    CaptureReporter captured;
    initTranslation(SPOOLMAR_LOCALE_DIR);
    writeFileText(tmp / "prog/Paths.ini",
                  "[PATHS]\nestruturas=db/structures.xml\nnavios=ships/\nusuarios=/srv/users.dat\n"
                  "imagem=../pictures/\nimageActive=1\n");
    ConfigPaths cp;
    cp.localizar(tmp / "prog/Spoolmar");
    EXPECT_TRUE(cp.ler().empty());
    EXPECT_TRUE(captured.messages.empty());
    EXPECT_EQ(cp.estruturas, tmp / "prog/db/structures.xml");
    EXPECT_EQ(cp.navios, tmp / "prog/ships/");
    EXPECT_EQ(cp.usuarios, "/srv/users.dat");
    EXPECT_EQ(cp.imagem, tmp / "pictures/");
    EXPECT_FALSE(cp.profileCreated);
}

TEST(CatalogueFolder, BesideTheProgramInTheBuildTreeElseTheInstalledOne)
{
    TempFolder tmp;
    fs::create_directories(tmp / "usr/bin");
    const std::string installed = (fs::path(tmp / "usr/bin") / SPOOLMAR_BIN_TO_LOCALE).lexically_normal().string();
    EXPECT_EQ(spoolmar::install::catalogueFolder(tmp / "usr/bin"), installed);
    fs::create_directories(tmp / "usr/bin/locale");
    EXPECT_EQ(spoolmar::install::catalogueFolder(tmp / "usr/bin"), tmp / "usr/bin/locale");
}

} // namespace

// A program that only another one starts lives in the helpers' folder, out of the PATH,
// and finds the installation's catalogues and data from there as a command does.
TEST(InstallLayout, HelperProgramsFindTheInstallationsData)
{
    namespace install = spoolmar::install;
    const std::string bin = "/opt/spoolmar/bin";
    const std::string helpers = install::helperFolder(bin);
    EXPECT_NE(helpers, bin);
    EXPECT_EQ(fs::path(helpers).filename(), "spoolmar");
    struct Case {
        std::string folder, commands;
    };
    const Case cases[] = {
        {bin, bin},
        {helpers, bin},
        {helpers + "/", bin},
        // Another folder of that name is no helpers' folder.
        {"/opt/other/spoolmar", "/opt/other/spoolmar"},
        {"/opt/spoolmar/share/spoolmar", "/opt/spoolmar/share/spoolmar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(install::commandFolder(c.folder), c.commands);
        EXPECT_EQ(install::dataFolder(c.folder), install::dataFolder(c.commands));
        EXPECT_EQ(install::helperFolder(c.folder), install::helperFolder(c.commands));
    }
    EXPECT_EQ(install::catalogueFolder(helpers), install::catalogueFolder(bin));
}
