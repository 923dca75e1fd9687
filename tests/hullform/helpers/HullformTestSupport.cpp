/*
 * Builds the fixtures the ship editor's tests share: one-time program setup, users whose rights
 * come from a flag string, an in-memory sample ship, writing a ship file with a chosen lock and
 * reading that lock back, and an Editor that wraps a main window kept in a temporary folder of its
 * own. The Editor's file dialogs answer from its fields, so a test steers Save by setting
 * nextSaveName before it triggers the save. Its destructor drops pending form edits and marks the
 * undo stack clean before it closes the window.
 */
#include "helpers/HullformTestSupport.h"

#include "core/containers/Carretel.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "core/formats/ShipFile.h"
#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "qtadapter/MessageBoxReporter.h"
#include "qtadapter/QtTranslation.h"
#include "ship_editor/app/HullformInfo.h"
#include "ship_editor/document/ShipDocument.h"
#include "ship_editor/views/PendingForm.h"

#include <QUndoStack>

namespace HullformTestSupport {

void initTests()
{
    initTranslation(SPOOLMAR_LOCALE_DIR);
    applyLanguage("en");
    setAppTitle(spoolmar::hullform::title());
    // Static, so the reporter handed to setReporter lives for the rest of the program rather than
    // ending with this call.
    static MessageBoxReporter boxes;
    setReporter(&boxes);
}

Usuario user(const std::string& login, const char* flags, const std::string& language)
{
    Usuario u;
    u.setLogin(login);
    u.setNomeCompleto(login + " Tester");
    u.setIdioma(language);
    // Precondition: flags has at least three characters; only the first three are read, each '1'
    // granting that right and any other character clearing it, so "101" gives rights 0 and 2.
    for (int i = 0; i < 3; ++i)
        u.permissoes[i] = flags[i] == '1' ? 1 : 0;
    return u;
}

Navio sampleShip()
{
    Navio ship;
    ship.nome = "Sample Vessel";
    auto small = std::make_shared<CarretelTipo>();
    small->nome = "Drum 4m";
    small->diamExt = 4000;
    small->diamInt = 2000;
    small->largura = 2500;
    small->pCont = 20000;
    small->cap = 150000;
    // big starts as a copy of small, so both types share inner diameter, width, pCont and cap; id
    // is reset so big does not carry small's copied id.
    auto big = std::make_shared<CarretelTipo>(*small);
    big->id = -1;
    big->nome = "Drum 6m";
    big->diamExt = 6000;
    ship.addCarretelTipo(small);
    ship.addCarretelTipo(big);
    for (const char* name : {"Reel A", "Reel B"}) {
        auto r = std::make_shared<Carretel>();
        r->nome = name;
        // Each reel may take either type and starts on the small one.
        r->perm = {small, big};
        r->setCarretelTipo(small);
        ship.addContainer(r);
    }
    auto basket = std::make_shared<Cesta>();
    basket->nome = "Basket 1";
    basket->diamExt = 8000;
    basket->diamInt = 3000;
    basket->largura = 2000;
    basket->x = -10.3;
    ship.addContainer(basket);
    auto carousel = std::make_shared<Carrossel>();
    carousel->nome = "Carousel 1";
    carousel->diamExt = 12000;
    carousel->diamInt = 4000;
    carousel->largura = 3000;
    carousel->y = 20;
    ship.addContainer(carousel);
    ContainerGroup g;
    g.nome = "Aft";
    g.cor = 0x0000FF;
    g.membros = {ship.findContainerShared("Reel A"), ship.findContainerShared("Basket 1")};
    ship.addGroup(&g);
    // The outline repeats its first corner at the end, and its corners span 20 across and 100
    // along, the same as largura and comp below.
    ship.shape = {{-10, -50, 0}, {10, -50, 1}, {10, 50, 1}, {-10, 50, 1}, {-10, -50, 1}};
    ship.comp = 100;
    ship.largura = 20;
    return ship;
}

bool writeShipFile(const QString& path, Navio ship, const std::string& lock)
{
    // The ship is taken by value, so setting the lock leaves the caller's ship unchanged.
    ship.lock = lock;
    XmlDocument doc;
    doc.fileName = path.toStdString();
    return static_cast<bool>(saveShip(ship, doc));
}

std::string lockInFile(const QString& path)
{
    XmlDocument doc;
    doc.fileName = path.toStdString();
    // A failed load returns a marker that no login or empty lock equals, so comparisons against ""
    // or a login fail instead of passing.
    if (!doc.load())
        return "<unreadable>";
    return doc.doc.child("SpoolmarShip").attribute("lock").value();
}

Editor::Editor(const Usuario& u) : window(std::make_unique<spoolmar::hullform::TfrmMain>())
{
    // Both the settings file and the ships folder point into the temporary folder, so anything the
    // window writes stays there.
    window->paths.arqIni = dir.filePath("Paths.ini").toStdString();
    window->paths.navios = dir.path().toStdString();
    // Capturing this reads nextSaveName at the time of each save, so a test can change it between
    // saves; the open and folder dialogs answer empty unless a test replaces them.
    window->chooseSaveFile = [this](const QString&) { return nextSaveName; };
    window->chooseFolder = [](const QString&) { return QString(); };
    window->chooseOpenFile = [](const QString&) { return QString(); };
    window->setUser(u);
    // English is applied again after setUser and the window retranslated, so the texts that the
    // tests compare are English.
    applyLanguage("en");
    window->retranslate();
}

Editor::~Editor()
{
    // Closing gives up the lock, as the user's closing would (unsaved changes and
    // edits waiting on a form dropped).
    for (auto* form : window->findChildren<QWidget*>())
        if (auto* pending = dynamic_cast<spoolmar::hullform::PendingForm*>(form))
            pending->discardPending();
    // With pending edits dropped and the undo stack marked clean, close has no unsaved changes
    // left to ask about.
    window->document().undoStack()->setClean();
    window->close();
}

}  // namespace HullformTestSupport
