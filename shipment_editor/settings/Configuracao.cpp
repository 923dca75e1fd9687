#include "shipment_editor/settings/Configuracao.h"

#include <clocale>

#include "core/support/NumberFormat.h"
#include "core/settings/ChangeLock.h"
#include "core/settings/IniFile.h"
#include "core/support/Text.h"
#include "core/support/Translation.h"

namespace {

constexpr const char* kLock = "LOCK";
constexpr const char* kWells = "WELLS";
constexpr const char* kTypes = "SECTION_TYPES";

std::string key(char prefix, int i, const char* suffix)
{
    return std::string(1, prefix) + std::to_string(i) + suffix;
}

} // namespace

Configuracao::Configuracao()
{
    // Numbers are written and read with a point whatever the user's locale says.
    std::setlocale(LC_NUMERIC, "C");
    for (int i = 0; i < 10; ++i) {
        pocos[i] = Poco{i, 0, {}};
        tipos[i] = TramoTipo{i, {}, {}, 0};
    }
}

std::string Configuracao::fileName() const
{
    return pasta + "Spoolmar.ini";
}

spoolmar::SettingsNotices Configuracao::Load()
{
    spoolmar::SettingsNotices notices;
    CSimpleIniA ini;
    // A line that is no setting (a file cut short, bytes that are no text) is damage too.
    if (loadIni(fileName(), ini, true) == IniLoad::Damaged) {
        // Kept aside whole and never written over; what was read before the damage goes on.
        if (const std::string aside = setDamagedIniAside(fileName()); !aside.empty())
            notices.push_back({spoolmar::SettingsFault::DamagedKeptAside, fileName(), aside});
    }
    if (!ini.SectionExists(kWells)) {
        notices.push_back({spoolmar::SettingsFault::SettingsMissing, fileName(), {}});
        Save();
    }
    readFrom(ini);
    return notices;
}

void Configuracao::readFrom(const CSimpleIniA& ini)
{
    // Whatever was read: keys absent from it give their defaults.
    user = iniText(ini.GetValue(kLock, "user", ""));
    for (int i = 0; i < 10; ++i) {
        Poco& p = pocos[i];
        p.id = i;
        p.nome = iniText(ini.GetValue(kWells, key('p', i, "_n").c_str(), ""));
        p.cor = parseInt(ini.GetValue(kWells, key('p', i, "_c").c_str(), "")).value_or(0);
    }
    for (int i = 0; i < 10; ++i) {
        TramoTipo& t = tipos[i];
        t.id = i;
        t.nome = iniText(ini.GetValue(kTypes, key('t', i, "_n").c_str(), ""));
        t.sigla = iniText(ini.GetValue(kTypes, key('t', i, "_s").c_str(), ""));
    }
}

bool Configuracao::Save() const
{
    // Held across the read and the write: another program's change in between would be lost.
    const spoolmar::ChangeLock lock(fileName());
    return lock.held() && saveLocked();
}

bool Configuracao::saveLocked() const
{
    CSimpleIniA ini;
    const IniLoad state = loadIni(fileName(), ini, true);
    if (state == IniLoad::Unreadable || state == IniLoad::Damaged)
        return false;
    writeTo(ini);
    return static_cast<bool>(saveIni(fileName(), ini));
}

void Configuracao::writeTo(CSimpleIniA& ini) const
{
    ini.SetValue(kLock, "user", iniSafeValue(user).c_str());
    for (int i = 0; i < 10; ++i) {
        ini.SetValue(kWells, key('p', i, "_n").c_str(), iniSafeValue(pocos[i].nome).c_str());
        ini.SetValue(kWells, key('p', i, "_c").c_str(), std::to_string(pocos[i].cor).c_str());
    }
    for (int i = 0; i < 10; ++i) {
        ini.SetValue(kTypes, key('t', i, "_n").c_str(), iniSafeValue(tipos[i].nome).c_str());
        ini.SetValue(kTypes, key('t', i, "_s").c_str(), iniSafeValue(tipos[i].sigla).c_str());
    }
}

bool Configuracao::lockHeldBy(const std::string& login) const
{
    return !user.empty() && !login.empty() && sameText(user, login);
}

bool Configuracao::takeLock(const std::string& login)
{
    const spoolmar::ChangeLock lock(fileName());
    // Taken only when the file still says nobody holds it: another program may have taken
    // it since the last Load.
    if (!lock.held() || !lockHolderInFile().empty())
        return false;
    user = login;
    if (saveLocked())
        return true;
    user.clear();
    return false;
}

bool Configuracao::releaseLock(const std::string& login)
{
    if (!lockHeldBy(login))
        return false;
    user.clear();
    return Save();
}

bool Configuracao::saveIfStillHeldBy(const std::string& login)
{
    const spoolmar::ChangeLock lock(fileName());
    if (!lock.held())
        return false;
    const std::string holder = lockHolderInFile();
    if (!holder.empty() && !sameText(holder, login))
        return false;
    return saveLocked();
}

bool Configuracao::breakLock()
{
    user.clear();
    return Save();
}

std::string Configuracao::lockHolderInFile() const
{
    CSimpleIniA ini;
    loadIni(fileName(), ini);
    return iniText(ini.GetValue(kLock, "user", ""));
}
