#pragma once
#include <memory>
#include <string>

#include <QString>
#include <QTemporaryDir>

#include "core/settings/Usuario.h"
#include "core/ship/Navio.h"
#include "ship_editor/mainwindow/TfrmMain.h"

// Small fixtures shared by the ship editor's tests.
namespace HullformTestSupport {

// Catalogues, English, the editor's title and message boxes; once per test program.
void initTests();

// A user as the shipment editor hands it over: flags "110" gives the first two rights.
Usuario user(const std::string& login, const char* flags = "111", const std::string& language = "en");

// A ship with two reel types, two reels, a basket, a carousel and a group.
Navio sampleShip();
// Writes the ship as a ship file with the lock value; false when it could not.
bool writeShipFile(const QString& path, Navio ship, const std::string& lock = {});
// The lock value stored in a ship file.
std::string lockInFile(const QString& path);

// A ship editor window in a folder of its own, with the user already handed over and
// the file dialogs answering from the fields below.
struct Editor {
    explicit Editor(const Usuario& u);
    ~Editor();
    QTemporaryDir dir;
    std::unique_ptr<spoolmar::hullform::TfrmMain> window;
    QString nextSaveName;  // answer of the save dialog (empty: cancelled)
    QString path(const QString& name) const { return dir.filePath(name); }
};

}  // namespace HullformTestSupport
