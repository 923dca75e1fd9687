// Takes pictures of the shipment editor on the demo shipment, in English and in
// Portuguese: the main window, the ship view, one page of each container kind, the
// login dialog and the about box.
//
//   spoolmar-screenshots [output folder]     (default: screenshots)
#include <clocale>
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>

#include "core/settings/Usuario.h"
#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/app/Controlador.h"
#include "shipment_editor/mainwindow/AppInfo.h"
#include "desktop/TfrmLogin.h"
#include "shipment_editor/mainwindow/TfrmMain.h"
#include "desktop/TfrmSobre.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"
#include "shipment_editor/views/ContainerPages.h"

namespace {

// Messages go to the terminal: a picture run must never wait for a click.
class PrintReporter : public Reporter {
public:
    void report(const Message& m) override { std::fprintf(stderr, "message: %s\n", m.text.c_str()); }
};

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
}

bool save(QWidget* w, const QString& path)
{
    settle();
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Qt has just taken the system locale for the C library too; numbers printed by the
    // library and the views keep the point whatever the system says.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    const QString out = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots")).absolutePath();
    QDir().mkpath(out);

    initTranslation(catalogueFolderOfProgram().toStdString());
    applyLanguage("en");
    setAppTitle(AppInfo::title());
    PrintReporter reporter;
    setReporter(&reporter);

    // A throw-away installation on the demo data.
    QTemporaryDir inst;
    const QString examples = QStringLiteral(SPOOLMAR_EXAMPLES);
    writeFile(inst.filePath("Paths.ini"),
              "[PATHS]\nestruturas=" + (examples + "/structures.xml").toUtf8() + "\nnavios=" + examples.toUtf8() +
                  "/\nusuarios=" + inst.filePath("users.dat").toUtf8() + "\nimagem=\nimageActive=0\n");
    writeFile(inst.filePath("Spoolmar.ini"), "[LOCK]\nuser=\n[WELLS]\np0_n=Demo\np0_c=255\n[SECTION_TYPES]\n");
    Controlador ctl;
    ctl.iniciar(inst.filePath("spoolmar-screenshots").toStdString());

    int failures = 0;
    for (const char* lang : {"en", "pt_BR"}) {
        const QString suffix = QStringLiteral("-") + QString::fromLatin1(lang) + QStringLiteral(".png");
        TfrmMain main(ctl);
        main.loginOnShow = false;
        Usuario user;
        user.setLogin("planner");
        user.setNomeCompleto("Paula Planner");
        user.setIdioma(lang);
        main.usuario = user;
        main.setLanguage(lang);
        main.resize(1440, 900);
        main.show();
        settle();
        if (!main.openShipment(examples + QStringLiteral("/demo-shipment.vdf"))) {
            std::fprintf(stderr, "the demo shipment could not be opened\n");
            return 1;
        }
        TfrmCarregamento* w = main.activeShipment();
        w->pages()->setCurrentIndex(0);
        failures += !save(&main, out + QStringLiteral("/main") + suffix);
        failures += !save(w, out + QStringLiteral("/ship-view") + suffix);

        // One page of each kind: 0 reel, 1 basket, 2 carousel.
        const char* kinds[] = {"reel", "basket", "carousel"};
        for (int kind = 0; kind < 3; ++kind) {
            const Navio& ship = w->carregamento().navio;
            for (int i = 0; i < ship.numContainers(); ++i) {
                if (ship.containerAt(i)->tipo != kind)
                    continue;
                w->pages()->setCurrentIndex(i + 1);
                failures += !save(w, out + QStringLiteral("/") + QString::fromLatin1(kinds[kind]) + suffix);
                break;
            }
        }
        w->pages()->setCurrentIndex(0);

        TfrmLogin login;
        login.show();
        failures += !save(&login, out + QStringLiteral("/login") + suffix);
        login.hide();
        // The main window's own about box, with the program's description.
        TfrmSobre* about = main.findChild<TfrmSobre*>();
        about->show();
        failures += !save(about, out + QStringLiteral("/about") + suffix);
        about->hide();

        main.usuario.reset();
        // Nothing was changed; close without questions.
        for (TfrmCarregamento* s : main.shipmentWindows())
            s->document().markSaved();
        main.close();
        settle();
    }
    setReporter(nullptr);
    return failures ? 1 : 0;
}
