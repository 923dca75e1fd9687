#pragma once
#include <array>
#include <string>

#include "core/records/Poco.h"
#include "core/records/TramoTipo.h"
#include "core/settings/IniFile.h"
#include "core/settings/SettingsNotice.h"

// Settings shared by every user of the shipment editor (Spoolmar.ini beside Paths.ini):
// the template wells and section types and the template-wells lock.
class Configuracao {
public:
    Configuracao();

    std::string user;
    std::string pasta;  // folder of the settings file, with its trailing separator
    std::array<Poco, 10> pocos;
    std::array<TramoTipo, 10> tipos;

    std::string fileName() const;  // pasta + "Spoolmar.ini"
    // Reads the file, and creates it when its WELLS section is missing (SettingsMissing); a
    // damaged file is kept aside (DamagedKeptAside). Shows nothing: the caller tells the user.
    spoolmar::SettingsNotices Load();
    // Rewrites the file, keeping sections and keys it does not know. False when it failed
    // (an unreadable file, a directory in its place or no folder is never overwritten).
    bool Save() const;
    // The values alone, without the file: what Load takes from a read file and what Save
    // puts into the file's contents before writing them.
    void readFrom(const CSimpleIniA& ini);
    void writeTo(CSimpleIniA& ini) const;

    // The template-wells lock. It lives in the shared file: Load before asking, and every
    // change is saved at once (together with the template wells in memory). Login names
    // compare without regard to letter case.

    // Nobody holds the lock (as last loaded).
    bool lockFree() const { return user.empty(); }
    // The lock (as last loaded) names login. Never true for an empty login.
    bool lockHeldBy(const std::string& login) const;
    // Free -> held by login: writes the name and saves. False when the save failed or the
    // file names a holder by now (the lock is then not taken and user is empty again).
    bool takeLock(const std::string& login);
    // Held by login -> free, when the dialog closes: empties user and saves the wells with
    // it in one write. Nothing is written, and false is returned, when the lock in memory
    // does not name login.
    bool releaseLock(const std::string& login);
    // Saves only while the file still leaves the wells to login (it names nobody or login),
    // checked and written under one hold of the file's lock; false otherwise or when the
    // save failed.
    bool saveIfStillHeldBy(const std::string& login);
    // Held by anyone -> free, for a user with every permission: empties user and saves.
    bool breakLock();
    // The lock holder as the file says now, without touching the object (another program
    // may have broken or taken the lock since the last Load). "" when free or unreadable.
    std::string lockHolderInFile() const;

private:
    // Save with the file's change lock already held.
    bool saveLocked() const;
};
