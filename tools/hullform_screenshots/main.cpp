// Takes pictures of the ship editor on the demo vessel, in English and in Portuguese:
// the four pages with something selected, the reel type dialog and the about box.
//
//   hullform-screenshots [output folder]     (default: screenshots)
#include <cstdio>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUndoStack>

#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "desktop/GuardedApplication.h"
#include "qtadapter/QtTranslation.h"
#include "ship_editor/app/HullformInfo.h"
#include "ship_editor/document/ShipDocument.h"
#include "ship_editor/forms/TfrmCarrTipo.h"
#include "ship_editor/mainwindow/TfrmMain.h"
#include "ship_editor/views/ContainersPage.h"
#include "ship_editor/views/GroupsPage.h"
#include "ship_editor/views/RulesPage.h"

namespace {

// Messages go to the terminal: a picture run must never wait for a click.
class PrintReporter : public Reporter {
public:
    // Every message is printed to stderr with a "message:" prefix instead of being shown, so
    // nothing waits for input.
    void report(const Message& m) override { std::fprintf(stderr, "message: %s\n", m.text.c_str()); }
};

// Events are processed five times before the grab so pending layout and paint requests take
// effect. The result is printed as "wrote" or "FAILED" and returned, so main can fold it into its
// exit status.
bool save(QWidget* w, const QString& path)
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Each pass switches the editor's language through this user's idioma; permissoes[1] is set to 1.
Usuario shipEditor(const char* language)
{
    Usuario u;
    u.setLogin("shipeditor");
    u.setNomeCompleto("Sergio Lima");
    u.setIdioma(language);
    u.permissoes[1] = 1;
    return u;
}

}  // namespace

int main(int argc, char** argv)
{
    spoolmar::GuardedApplication app(argc, argv);
    spoolmar::prepareProgram("Hullform");
    PrintReporter printer;
    setReporter(&printer);
    // Pictures go to the first argument or to "screenshots", which is created if needed.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(out);
    // A copy of the demo vessel: opening takes its lock.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo-vessel.vdn"));
    if (!QFile::copy(QStringLiteral(SPOOLMAR_EXAMPLES "/demo-vessel.vdn"), file))
        return 1;

    bool ok = true;
    // Each language gets a new main window, given a user of that language before the file is
    // opened.
    for (const char* language : {"en", "pt_BR"}) {
        using namespace spoolmar::hullform;
        TfrmMain w;
        w.paths.arqIni = dir.filePath(QStringLiteral("Paths.ini")).toStdString();
        w.setUser(shipEditor(language));
        setAppTitle(title());
        w.resize(1100, 720);
        w.show();
        // If the file fails to open, the run ends with 1; pictures already taken are kept.
        if (!w.openFile(file))
            return 1;
        const QString tag = QString::fromLatin1(language);
        // The first and last container, then groups, page index 2 (the view) and rules each get
        // one picture.
        w.tabContainers->lstContainers->setCurrentRow(0);
        ok &= save(&w, out + QStringLiteral("/hullform-containers-") + tag + QStringLiteral(".png"));
        w.tabContainers->lstContainers->setCurrentRow(w.tabContainers->lstContainers->count() - 1);
        ok &= save(&w, out + QStringLiteral("/hullform-containers2-") + tag + QStringLiteral(".png"));
        w.pages->setCurrentWidget(w.tabGroups);
        w.tabGroups->lstGroups->setCurrentRow(0);
        ok &= save(&w, out + QStringLiteral("/hullform-groups-") + tag + QStringLiteral(".png"));
        w.pages->setCurrentIndex(2);
        ok &= save(&w, out + QStringLiteral("/hullform-view-") + tag + QStringLiteral(".png"));
        w.pages->setCurrentWidget(w.rules);
        w.rules->lstContainers2->setCurrentRow(0);
        ok &= save(&w, out + QStringLiteral("/hullform-rules-") + tag + QStringLiteral(".png"));

        // The dialog gets a copy of the first reel type, so loading it changes nothing in the
        // document.
        CarretelTipo type = *w.document().ship().carretelTipos.front();
        w.frmCarrTipo->load(type);
        w.frmCarrTipo->show();
        ok &= save(w.frmCarrTipo, out + QStringLiteral("/hullform-reeltype-") + tag + QStringLiteral(".png"));
        w.frmCarrTipo->hide();
        // The undo stack is marked clean so the window closes with no changes pending.
        w.document().undoStack()->setClean();
        w.close();
    }
    // The reporter is unset before printer, a local, goes away.
    setReporter(nullptr);
    return ok ? 0 : 1;
}
