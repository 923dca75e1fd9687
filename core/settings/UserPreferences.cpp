/*
 * Keeps a user's language and last folder in an INI file of the operating-system account, one
 * section per login. apply reads both values into a Usuario, and store rewrites the whole file
 * under a ChangeLock after loading what is there. applyAtLogin and keep choose between this file
 * and the users file by whether the current account may write the users file.
 */
#include "core/settings/UserPreferences.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "core/settings/ChangeLock.h"
#include "core/settings/IniFile.h"
#include "core/support/UserFolders.h"

namespace spoolmar::preferences {

namespace {

// Logins may hold any printable character, ']' included: the section name is the login
// in hexadecimal.
std::string sectionOf(const std::string& login)
{
    // Each byte becomes two lowercase hex digits, high half first: login "ab" gives "user.6162".
    // The section name is then only letters, digits and a dot, whatever bytes the login holds.
    static const char* digits = "0123456789abcdef";
    std::string s = "user.";
    for (unsigned char c : login) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

}  // namespace

std::string defaultFile()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config") + "/Corvane/Spoolmar/Preferences.ini";
}

bool apply(Usuario& u, const std::string& file)
{
    // The key is loginChave, which fromFileBytes fills from the login; a Usuario built without
    // reading a record, such as the built-in login's, has an empty key and is refused here.
    const std::string login = u.getLoginChave();
    if (login.empty())
        return false;
    CSimpleIniA ini;
    if (loadIni(file, ini) != IniLoad::Loaded)
        return false;
    const std::string section = sectionOf(login);
    const char* lang = ini.GetValue(section.c_str(), "idioma", nullptr);
    const char* folder = ini.GetValue(section.c_str(), "ultimaPasta", nullptr);
    // Both values must be stored; a section with only one of them leaves u unchanged rather than
    // half-applied.
    if (!lang || !folder)
        return false;
    u.setIdioma(lang);
    u.setUltimaPasta(folder);
    return true;
}

bool store(const Usuario& u, const std::string& file)
{
    const std::string login = u.getLoginChave();
    if (login.empty() || file.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // Held from the load to the save: the whole file is written back, so a second store in between
    // would otherwise lose its section.
    const ChangeLock lock(file);
    if (!lock.held())
        return false;
    CSimpleIniA ini;
    const IniLoad state = loadIni(file, ini);
    if (state == IniLoad::Unreadable)
        return false;
    // A damaged file is moved aside before it is replaced; when that fails nothing is saved, so
    // the damaged file stays as it was.
    if (state == IniLoad::Damaged && setDamagedIniAside(file).empty())
        return false;
    const std::string section = sectionOf(login);
    ini.SetValue(section.c_str(), "idioma", iniSafeValue(u.getIdioma()).c_str());
    ini.SetValue(section.c_str(), "ultimaPasta", iniSafeValue(u.getUltimaPasta()).c_str());
    return static_cast<bool>(saveIni(file, ini));
}

namespace {
bool writable(const std::string& usersFile)
{
    // access tests the rights of the process's real user, so this says whether this account itself
    // may write the users file.
    return !usersFile.empty() && ::access(usersFile.c_str(), W_OK) == 0;
}
}  // namespace

void applyAtLogin(Usuario& u, const std::string& usersFile, const std::string& file)
{
    if (!writable(usersFile))
        apply(u, file);
}

WriteBackResult keep(const Usuario& u, const std::string& usersFile, const std::string& file)
{
    // Checked before the key, so a missing users file is reported as NoFile even for a user
    // without a key.
    if (!usersFileOpens(usersFile))
        return WriteBackResult::NoFile;
    if (u.getLoginChave().empty())
        return WriteBackResult::NotWritten;
    // The record is tried first; any other outcome of writeBackUser (no matching record, no lock,
    // a failed write) falls back to the own settings file.
    if (writable(usersFile) && writeBackUser(u, usersFile) == WriteBackResult::Written)
        return WriteBackResult::Written;
    return store(u, file) ? WriteBackResult::Written : WriteBackResult::NotWritten;
}

}  // namespace spoolmar::preferences
