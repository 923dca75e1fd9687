#include "core/settings/ConfigPaths.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/support/NumberFormat.h"
#include "core/settings/ChangeLock.h"
#include "core/settings/IniFile.h"
#include "core/support/InstallLayout.h"
#include "core/support/UserFolders.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "PATHS";
constexpr const char* kWelcomeSection = "WELCOME";
constexpr const char* kMaker = "Corvane";
constexpr const char* kProduct = "Spoolmar";
// The installation's all-users data folder, named after the package.
constexpr const char* kPackage = "spoolmar";

std::string envValue(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// The user's profile folder for application data ("APPDATA" where it is set).
std::string perUserBase()
{
    std::string v = envValue("APPDATA");
    if (!v.empty())
        return v;
    return spoolmar::xdgFolder("XDG_DATA_HOME", ".local/share");
}

// The all-users data a new profile is made from: in the all-users folder's maker folder
// where "ALLUSERSPROFILE" is set; else in the installation's own shared data folder first,
// so a program seeds a new profile from the data it was installed with, then in the
// desktop's data folders. In each, the package's own folder ("spoolmar"), or the maker's
// folder that earlier installations used. Empty when there is none.
std::string allUsersSeed(const std::string& programFolder)
{
    std::error_code ec;
    const std::string v = envValue("ALLUSERSPROFILE");
    if (!v.empty()) {
        const std::string seed = join(join(v, kMaker), kProduct);
        return fs::is_directory(seed, ec) ? seed : std::string();
    }
    std::vector<std::string> bases{spoolmar::install::dataFolder(programFolder)};
    for (const std::string& d : spoolmar::install::xdgDataDirs())
        bases.push_back(d);
    for (const std::string& b : bases)
        for (const std::string& seed : {join(b, kPackage), join(join(b, kMaker), kProduct)})
            if (fs::is_directory(seed, ec))
                return seed;
    return {};
}

// A relative path in Paths.ini names something inside the settings folder: the process's
// current folder moves (to the program folder after Open) and must not change its meaning.
std::string besideSettings(const std::string& value, const std::string& settingsFolder)
{
    if (value.empty() || value.front() == '/' || settingsFolder.empty())
        return value;
    std::string full = (fs::path(settingsFolder) / value).lexically_normal().string();
    // Folders keep their trailing separator ("demo/" stays a folder).
    if (value.back() == '/' && (full.empty() || full.back() != '/'))
        full += '/';
    return full;
}

std::string programFile(const std::string& given)
{
    std::error_code ec;
    if (!given.empty()) {
        fs::path p = fs::absolute(given, ec);
        return ec ? given : p.lexically_normal().string();
    }
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return exe.string();
    return (fs::current_path(ec) / "Spoolmar").string();
}

bool readBool(const char* text, bool fallback)
{
    if (!text)
        return fallback;
    if (auto v = parseInt(text))
        return *v != 0;
    return fallback;
}

// The folder settings could not be written: the file, and why.
spoolmar::SettingsNotice unwritten(const spoolmar::SaveResult& saved)
{
    return {spoolmar::SettingsFault::PathsUnwritten, saved.path, saved.detail};
}

// Why the change lock on path was not had, as a failed save.
spoolmar::SaveResult notLocked(const spoolmar::ChangeLock& lock, const std::string& path)
{
    return spoolmar::SaveResult::failed(spoolmar::SaveFault::WriteFailed, path,
                                        lock.error() ? std::strerror(lock.error())
                                                     : "another program kept it busy");
}

} // namespace

void ConfigPaths::localizar(const std::string& programPath)
{
    // Numbers in every file use a point, whatever the user's locale says.
    std::setlocale(LC_NUMERIC, "C");

    pastaPrograma = fs::path(programFile(programPath)).parent_path().string();
    while (pastaPrograma.size() > 1 && pastaPrograma.back() == '/')
        pastaPrograma.pop_back();
    arqIni = join(pastaPrograma, "Paths.ini");
    std::error_code ec;
    // An installation that keeps its settings beside the program uses no profile folder;
    // so does one whose settings there were found damaged and kept aside (a fresh profile
    // would open the built-in login past its users file).
    if (fs::is_regular_file(arqIni, ec) || fs::exists(fs::symlink_status(arqIni + ".damaged", ec)))
        return;

    const std::string userBase = perUserBase();
    const std::string maker = join(userBase, kMaker);
    if (!fs::is_directory(maker, ec)) {
        const std::string seed = allUsersSeed(pastaPrograma);
        if (!seed.empty()) {
            // Copy the installation's all-users data into the user's profile.
            fs::create_directories(join(maker, kProduct), ec);
            fs::copy(seed, join(maker, kProduct), fs::copy_options::recursive, ec);
            arqIni = join(join(maker, kProduct), "Paths.ini");
            // Keep the folders the old settings named; only the users file moves.
            const std::string copied = join(maker, kProduct);
            {
                CSimpleIniA ini;
                if (loadIni(arqIni, ini) == IniLoad::Loaded) {
                    estruturas = besideSettings(ini.GetValue(kSection, "estruturas", ""), copied);
                    navios = besideSettings(ini.GetValue(kSection, "navios", ""), copied);
                    imagem = besideSettings(ini.GetValue(kSection, "imagem", ""), copied);
                    imageActive = readBool(ini.GetValue(kSection, "imageActive", nullptr), false);
                    // What a new profile opens first (the demo of an installation).
                    CSimpleIniA::TNamesDepend values;
                    ini.GetAllValues(kWelcomeSection, "open", values);
                    values.sort(CSimpleIniA::Entry::LoadOrder());
                    for (const auto& v : values)
                        if (v.pItem && *v.pItem)
                            welcomeFiles.push_back(besideSettings(v.pItem, copied));
                }
            }
            profileCreated = true;
            usuarios = join(join(maker, kProduct), "users.dat");
            // Passwords are nobody else's business: the copy is the account's alone.
            if (fs::is_regular_file(usuarios, ec))
                fs::permissions(usuarios, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
            if (const spoolmar::SaveResult saved = gravar(); !saved)
                pending_.push_back(unwritten(saved));
        }
        fs::create_directories(maker, ec);
    }
    pastaDados = join(maker, kProduct);
    fs::create_directories(pastaDados, ec);
    arqIni = join(pastaDados, "Paths.ini");
}

spoolmar::SettingsNotices ConfigPaths::ler()
{
    spoolmar::SettingsNotices notices = std::exchange(pending_, {});
    damaged.clear();
    damagedAside.clear();
    // Held across the read and the completion of the file below.
    const spoolmar::ChangeLock lock(arqIni);
    CSimpleIniA ini;
    IniLoad state = loadIni(arqIni, ini, true);
    const std::string aside = arqIni + ".damaged";
    std::error_code ec;
    if (state == IniLoad::Missing && fs::exists(fs::symlink_status(aside, ec))) {
        // Kept aside by an earlier run and not mended yet: no fresh file with no users
        // file in it takes its place.
        damaged = arqIni;
        damagedAside = aside;
    } else if (state == IniLoad::Loaded && ini.SectionExists(kSection)) {
        // A file cut short loses its last keys: without the users file's it is as damaged
        // as one cut in the middle of a line (an empty value is a choice, no key is not).
        if (!ini.GetValue(kSection, "usuarios", nullptr))
            state = IniLoad::Damaged;
    }
    if (state == IniLoad::Damaged) {
        // Kept aside whole and never written over; this run goes on with what could be
        // read, and nobody logs in until the file is mended.
        damaged = arqIni;
        damagedAside = setDamagedIniAside(arqIni);
        if (!damagedAside.empty())
            notices.push_back({spoolmar::SettingsFault::DamagedKeptAside, arqIni, damagedAside});
    }
    if (damaged.empty() && !ini.SectionExists(kSection)) {
        notices.push_back({spoolmar::SettingsFault::PathsInvalid, arqIni, {}});
        if (const spoolmar::SaveResult saved = lock.held() ? writeKeys() : notLocked(lock, arqIni); !saved) {
            // Told once, though localizar may have met the same refusal a moment ago.
            const spoolmar::SettingsNotice n = unwritten(saved);
            if (std::none_of(notices.begin(), notices.end(), [&n](const spoolmar::SettingsNotice& o) {
                    return o.fault == n.fault && o.path == n.path && o.detail == n.detail;
                }))
                notices.push_back(n);
        }
        state = loadIni(arqIni, ini, true);
    }
    const std::string settingsFolder = pasta();
    estruturas = besideSettings(ini.GetValue(kSection, "estruturas", ""), settingsFolder);
    navios = besideSettings(ini.GetValue(kSection, "navios", ""), settingsFolder);
    usuarios = besideSettings(ini.GetValue(kSection, "usuarios", ""), settingsFolder);

    bool changed = false;
    // A missing or empty image path names the data folder in the file; in memory the
    // value read stays until the next read.
    const char* img = ini.GetValue(kSection, "imagem", nullptr);
    imagem = img ? besideSettings(img, settingsFolder) : "";
    if (!img || (imagem.empty() && !pastaDados.empty())) {
        ini.SetValue(kSection, "imagem", iniSafeValue(pastaDados).c_str());
        changed = true;
    }
    if (const char* active = ini.GetValue(kSection, "imageActive", nullptr)) {
        imageActive = readBool(active, false);
    } else {
        ini.SetValue(kSection, "imageActive", "0");
        changed = true;
    }
    // Never write over something that could not be read whole. Only defaults are added
    // here, and they hold in memory: a settings folder that may not be written (an
    // installation's own) is no fault to tell at every start.
    if (changed && damaged.empty() && state == IniLoad::Loaded && lock.held())
        static_cast<void>(saveIni(arqIni, ini));
    return notices;
}

spoolmar::SaveResult ConfigPaths::gravar() const
{
    const spoolmar::ChangeLock lock(arqIni);
    return lock.held() ? writeKeys() : notLocked(lock, arqIni);
}

spoolmar::SaveResult ConfigPaths::writeKeys() const
{
    CSimpleIniA ini;
    const IniLoad state = loadIni(arqIni, ini, true);
    if (state == IniLoad::Unreadable || state == IniLoad::Damaged)
        return spoolmar::SaveResult::failed(spoolmar::SaveFault::WriteFailed, arqIni, notWrittenOver(state));
    // A damaged file kept aside and not mended yet: a fresh one would let the login past it.
    std::error_code ec;
    if (state == IniLoad::Missing && fs::exists(fs::symlink_status(arqIni + ".damaged", ec)))
        return spoolmar::SaveResult::failed(spoolmar::SaveFault::WriteFailed, arqIni,
                                            "the damaged file kept aside is not mended yet");
    ini.SetValue(kSection, "estruturas", iniSafeValue(estruturas).c_str());
    ini.SetValue(kSection, "navios", iniSafeValue(navios).c_str());
    ini.SetValue(kSection, "usuarios", iniSafeValue(usuarios).c_str());
    ini.SetValue(kSection, "imagem", iniSafeValue(imagem).c_str());
    ini.SetValue(kSection, "imageActive", imageActive ? "1" : "0");
    return saveIni(arqIni, ini);
}

std::string ConfigPaths::pasta() const
{
    const size_t slash = arqIni.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return arqIni.substr(0, slash + 1);
}
