#pragma once
#include <string>
#include <vector>

#include "core/io/SaveResult.h"
#include "core/settings/SettingsNotice.h"

// Where the data lives: the folder settings file Paths.ini and the per-user data folder.
class ConfigPaths {
public:
    std::string arqIni;
    std::string pastaPrograma;
    std::string estruturas;
    std::string navios;
    std::string usuarios;
    std::string imagem;
    std::string pastaDados;
    bool imageActive = false;
    // Set by localizar when this run made the profile folder from the all-users one:
    // the shipments its Paths.ini names under [WELCOME] open= (a new user's first look at
    // the demo of an installation), resolved like the other paths.
    bool profileCreated = false;
    std::vector<std::string> welcomeFiles;

    // Start-up: finds Paths.ini beside the program, else in the per-user folder
    // (copying an older all-users folder there first). programPath is the running
    // binary; empty means /proc/self/exe. The per-user folder is $APPDATA/Corvane/Spoolmar
    // when APPDATA is set, else $XDG_DATA_HOME (~/.local/share)/Corvane/Spoolmar; the
    // all-users folder $ALLUSERSPROFILE/Corvane, else the first Corvane folder of the
    // installation's share/ and of $XDG_DATA_DIRS. The copied Paths.ini keeps its folders
    // (relative ones made full inside the copy) and names the copied users.dat; when it
    // cannot be written, the next ler says so.
    void localizar(const std::string& programPath = {});
    // Set by ler when Paths.ini is damaged: a NUL byte, a line that is neither header, key
    // nor comment, or its section without the users file's key (a file cut short), or a
    // file kept aside earlier and not mended. The file is then kept aside whole (as
    // damagedAside) and never written; nobody may log in, since the users file it named
    // is not known.
    std::string damaged;
    std::string damagedAside;

    // Reads Paths.ini at arqIni (a relative path in it lies inside the settings folder) and
    // completes the file when its section is missing (PathsInvalid). A damaged file is kept
    // aside (DamagedKeptAside, and damaged above) and what was read goes on in memory. A
    // completion that could not be written is PathsUnwritten. Shows nothing: the caller
    // tells the user.
    spoolmar::SettingsNotices ler();
    // Writes the five stored keys, keeping the rest of the file, under the file's change
    // lock. On failure says why, and the file is as it was (a damaged file is never
    // written over).
    spoolmar::SaveResult gravar() const;
    // Folder part of arqIni, with its trailing separator.
    std::string pasta() const;

private:
    spoolmar::SaveResult writeKeys() const;

    // What localizar could not do, for the next ler to hand on.
    spoolmar::SettingsNotices pending_;
};
