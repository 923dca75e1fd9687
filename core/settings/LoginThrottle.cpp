/*
 * Counts failed logins per login name in an INI file and turns the count into a wait. failed and
 * succeeded change the file under its ChangeLock and read it strictly. secondsToWait only reads,
 * takes no lock, and treats a file that does not load as Loaded as no wait at all. Each entry's
 * value is "count last", last being the time of the latest failure.
 */
#include "core/settings/LoginThrottle.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "core/settings/ChangeLock.h"
#include "core/settings/IniFile.h"
#include "core/support/UserFolders.h"

namespace spoolmar {

namespace {

constexpr const char* kSection = "FAILURES";

// Each byte becomes two lowercase hex digits after an "l", so a login holding '=', ';' or line
// breaks still makes a valid key; "ab" gives "l6162".
std::string keyOf(const std::string& login)
{
    static const char* digits = "0123456789abcdef";
    std::string k = "l";
    for (unsigned char c : login) {
        k += digits[c >> 4];
        k += digits[c & 15];
    }
    return k;
}

struct Entry {
    long long count = 0;
    long long last = 0;
};

Entry entryOf(const CSimpleIniA& ini, const std::string& login)
{
    Entry e;
    const char* v = ini.GetValue(kSection, keyOf(login).c_str(), nullptr);
    // A missing entry, one that does not parse as two numbers, or a negative count reads as no
    // failures.
    if (!v || std::sscanf(v, "%lld %lld", &e.count, &e.last) != 2 || e.count < 0)
        return {};
    return e;
}

}  // namespace

std::string LoginThrottle::defaultFile()
{
    return xdgFolder("XDG_STATE_HOME", ".local/state") + "/Corvane/Spoolmar/login-failures.ini";
}

int LoginThrottle::waitAfter(int count)
{
    if (count < kFree)
        return 0;
    const int shift = count - kFree;
    // With kFree 3: two failures wait 0, three wait 1 s, four wait 2 s, eleven wait 256 s, and
    // twelve or more wait kMaxWait (300). Stopping the shift at 9 keeps it small.
    return shift >= 9 ? kMaxWait : std::min(kMaxWait, 1 << shift);
}

int LoginThrottle::secondsToWait(const std::string& login, std::time_t now) const
{
    CSimpleIniA ini;
    if (loadIni(file_, ini) != IniLoad::Loaded)
        return 0;
    const Entry e = entryOf(ini, login);
    if (e.count == 0 || now - e.last >= kForgetAfter)
        return 0;
    // The count is clamped to 64 before the int cast, so a large stored count cannot overflow.
    const long long until = e.last + waitAfter(static_cast<int>(std::min<long long>(e.count, 64)));
    // A clock set back must not lock a login out for long.
    if (now < e.last)
        return waitAfter(static_cast<int>(std::min<long long>(e.count, 64)));
    return until > now ? static_cast<int>(until - now) : 0;
}

void LoginThrottle::failed(const std::string& login, std::time_t now)
{
    std::error_code ec;
    // The state folder may not exist yet when the first failure is recorded.
    std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
    const ChangeLock lock(file_);
    if (!lock.held())
        return;
    CSimpleIniA ini;
    const IniLoad state = loadIni(file_, ini, true);
    // A damaged file is moved aside and counting starts in a fresh file. If it cannot be moved, or
    // the file is unreadable, the failure goes uncounted.
    if (state == IniLoad::Unreadable || (state == IniLoad::Damaged && setDamagedIniAside(file_).empty()))
        return;
    Entry e = entryOf(ini, login);
    // After a quiet hour the count restarts, so this failure counts as 1.
    if (now - e.last >= kForgetAfter)
        e.count = 0;
    e.count = std::min<long long>(e.count + 1, 1000);
    e.last = now;
    ini.SetValue(kSection, keyOf(login).c_str(), (std::to_string(e.count) + " " + std::to_string(e.last)).c_str());
    saveIni(file_, ini);
}

void LoginThrottle::succeeded(const std::string& login)
{
    const ChangeLock lock(file_);
    if (!lock.held())
        return;
    CSimpleIniA ini;
    // With no entry there is nothing to delete, and the file is left unwritten.
    if (loadIni(file_, ini, true) != IniLoad::Loaded || !ini.GetValue(kSection, keyOf(login).c_str(), nullptr))
        return;
    ini.Delete(kSection, keyOf(login).c_str());
    saveIni(file_, ini);
}

}  // namespace spoolmar
