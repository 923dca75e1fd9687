// The shipment editor's frame on a temporary installation: login, language, New, Open,
// closing, the editors it starts and what it writes back at the end.

#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "core/containers/Container.h"
#include "core/settings/UserMessage.h"
#include "core/support/Reporter.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/MainFrame.h"
#include "helpers/MenuKeys.h"
#include "helpers/ModalAnswerer.h"
#include "../core/HostileFiles.h"
#include "core/report/FigureText.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/app/Controlador.h"
#include "desktop/Manual.h"
#include "desktop/RecentFiles.h"
#include "desktop/ZoomActions.h"
#include "desktop/ZoomArea.h"
#include "desktop/TfrmLogin.h"
#include "shipment_editor/mainwindow/TfrmMain.h"
#include "desktop/TfrmSobre.h"
#include "shipment_editor/mainwindow/UserDataServer.h"
#include "shipment_editor/report/TfrmImprimir.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"
#include "shipment_editor/dialogs/TfrmContainer.h"
#include "shipment_editor/dialogs/TfrmTramo.h"
#include "shipment_editor/dialogs/TfrmWell.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/dialogs/TfrmFindSection.h"
#include "shipment_editor/shipment/UnstowedList.h"
#include "shipment_editor/views/ContainerPages.h"
#include "shipment_editor/views/ContainerTab.h"
#include "shipment_editor/views/ContainerView.h"


using namespace GuiTestSupport;

namespace {

const Usuario kAna = makeUser("ana", "pw", "Ana Maria", "pt_BR", "/old/place/", 1, 0, 1);
const Usuario kBruno = makeUser("bruno", "pw2", "Bruno", "en", "", 0, 1, 0);

QList<QAction*> shipmentCommands(TfrmMain& m)
{
    return {m.ActSalvar, m.ActSalvarComo, m.ActSalvarTodos, m.ActFechar, m.ActFecharTodos,
            m.ActEditarPocos, m.ActWellsCurrent, m.ActImprimir};
}

bool allEnabled(const QList<QAction*>& list, bool enabled)
{
    for (QAction* a : list)
        if (a->isEnabled() != enabled)
            return false;
    return true;
}


} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { initGuiTests(); }
    void cleanup()
    {
        applyLanguage("en");
        setAppTitle("Spoolmar - Shipment Editor v 1.2.2");
        QDir::setCurrent(QDir::tempPath());  // Open moves into a folder that is about to go
    }

    void startsWithEveryShipmentCommandDisabled()
    {
        Installation inst;
        Frame f(inst);
        QCOMPARE(f.main.windowTitle(), QString("Spoolmar - Shipment Editor v 1.2.2"));
        QVERIFY(allEnabled(shipmentCommands(f.main), false));
        QVERIFY(f.main.ActNovo->isEnabled() && f.main.ActAbrir->isEnabled() && f.main.ActAtualizaTipos->isEnabled());
        QCOMPARE(f.main.ActNovo->shortcut(), QKeySequence("Ctrl+N"));
        QCOMPARE(f.main.ActAbrir->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(f.main.ActSalvar->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(f.main.toolBar->actions().size(), 9);  // 7 commands, 2 separators
        QCOMPARE(f.main.numAbertos, 0);
        // Nothing is made beside the folder settings, which every user of the machine may share.
        QVERIFY(!QFileInfo::exists(inst.dir.filePath("logs")));
    }

    // The real login dialog on the first show; Cancel closes the window and the users
    // file keeps every byte.
    void cancelledLoginEndsWithoutTouchingUsers()
    {
        Installation inst({kAna, kBruno});
        const QByteArray before = fileBytes(inst.users);
        ModalAnswerer answers;
        answers.handleNext([](QWidget* w) { qobject_cast<TfrmLogin*>(w)->Button2->click(); });
        TfrmMain main(inst.ctl);
        main.show();
        QTRY_VERIFY(!main.isVisible());
        QVERIFY(!main.usuario.has_value());
        QCOMPARE(fileBytes(inst.users), before);
        QCOMPARE(answers.boxes.size(), 0);
    }

    // Only exactly "en" starts in English.
    void userLanguageAfterLogin_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("english");
        QTest::newRow("en") << "en" << true;
        QTest::newRow("pt_BR") << "pt_BR" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("EN") << "EN" << false;
    }

    void userLanguageAfterLogin()
    {
        QFETCH(QString, language);
        QFETCH(bool, english);
        Usuario u = kAna;
        u.setIdioma(language.toStdString());
        Installation inst({u});
        ModalAnswerer answers;
        answers.handleNext([](QWidget* w) {
            auto* dlg = qobject_cast<TfrmLogin*>(w);
            dlg->LabeledEdit3->setText("ana");
            dlg->LabeledEdit1->setText("pw");
            dlg->Button1->click();
        });
        TfrmMain main(inst.ctl);
        main.server()->setPort(0);
        main.show();
        QTRY_VERIFY(main.usuario.has_value());
        QCOMPARE(main.ActLangEN->isChecked(), english);
        QCOMPARE(main.ActLangPT->isChecked(), !english);
        QCOMPARE(main.mnuArquivo->title(), english ? QString("&File") : QString("&Arquivo"));
        QCOMPARE(QString::fromStdString(main.usuario->getIdioma()), english ? QString("en") : QString("pt_BR"));
        main.usuario.reset();  // nothing to write back
    }

    // The switch retranslates the frame and every open shipment window, both ways.
    void languageSwitchRetranslatesOpenWindows()
    {
        Installation inst({kBruno});
        Frame f(inst);
        f.loginAs(kBruno);
        f.main.show();
        QVERIFY(f.main.openShipment(inst.shipment));
        TfrmCarregamento* w = f.main.activeShipment();
        QVERIFY(w);
        const QString englishTab = w->pages()->tabText(0);
        QCOMPARE(englishTab, QString("Ship View"));

        f.main.ActLangPT->trigger();
        // The shipment in front names the window before the program.
        QVERIFY2(f.main.windowTitle().endsWith("[*] - Spoolmar - Editor de Carregamentos v 1.2.2"),
                 qPrintable(f.main.windowTitle()));
        QCOMPARE(f.main.mnuArquivo->title(), QString("&Arquivo"));
        QCOMPARE(f.main.mnuIdioma->title(), QString("&Idioma"));
        QCOMPARE(f.main.ActNovo->text(), QString("&Novo"));
        QCOMPARE(f.main.ActSalvarComo->text(), QString("Salvar &como..."));
        QCOMPARE(f.main.openHullform->toolTip(), QString("Abrir o editor de navios"));
        QCOMPARE(w->pages()->tabText(0), qtr("Ship View"));
        QVERIFY(w->pages()->tabText(0) != englishTab);
        QCOMPARE(w->fileName(), QFileInfo(inst.shipment).absoluteFilePath());
        QVERIFY(f.main.loginDialog()->windowTitle() == "Login - Spoolmar ");
        QCOMPARE(f.main.loginDialog()->lblSenha->text(), QString("Senha"));
        QVERIFY(f.main.ActLangPT->isChecked() && !f.main.ActLangEN->isChecked());
        QCOMPARE(QString::fromStdString(f.main.usuario->getIdioma()), QString("pt_BR"));

        f.main.ActLangEN->trigger();
        QCOMPARE(f.main.mnuArquivo->title(), QString("&File"));
        QCOMPARE(f.main.ActEditarPocos->text(), QString("Edit Wells"));
        QCOMPARE(w->pages()->tabText(0), englishTab);
        QVERIFY(!w->isModified());
        QCOMPARE(QString::fromStdString(f.main.usuario->getIdioma()), QString("en"));
        f.main.usuario.reset();
    }

    void newShipmentFromDemoShip()
    {
        Installation inst;
        Frame f(inst);
        f.main.show();
        f.nextShip = QString();  // Cancel: nothing happens
        f.main.ActNovo->trigger();
        QCOMPARE(f.main.numAbertos, 0);

        f.nextShip = kExamples + "/demo-vessel.vdn";
        f.main.ActNovo->trigger();
        QCOMPARE(f.main.numAbertos, 1);
        TfrmCarregamento* w = f.main.activeShipment();
        QVERIFY(w);
        // A new shipment is named as such, with nothing to save before its first edit.
        QCOMPARE(w->windowTitle(), QString("New Shipment"));
        QVERIFY(!w->isModified());
        QCOMPARE(f.main.mdiArea->subWindowList().size(), 1);
        QCOMPARE(f.main.mdiArea->subWindowList().first()->windowTitle(), QString("New Shipment"));
        QCOMPARE(QString::fromStdString(w->carregamento().pocos[0].nome), QString("Alpha-1"));
        QCOMPARE(w->carregamento().pocos[0].cor, 255);
        QCOMPARE(QString::fromStdString(w->carregamento().pocos[1].nome), QString("Bravo-2"));
        QCOMPARE(QString::fromStdString(w->carregamento().tipos[1].sigla), QString("FL"));
        QVERIFY(w->carregamento().navio.numContainers() > 0);
        QVERIFY(allEnabled(shipmentCommands(f.main), true));
    }

    // A window made while another top-level window (the file dialog) is active must be
    // the active one once the main window is active again, and stay so after a modal
    // box closes: Save, Close and Print act on it. Left behind, the focus used to
    // bring the previous shipment back, and Save wrote that one.
    void newWindowStaysActive_data()
    {
        QTest::addColumn<bool>("byOpen");
        QTest::addColumn<bool>("thenMessageBox");
        QTest::newRow("new") << false << false;
        QTest::newRow("open") << true << false;
        QTest::newRow("new, then a message box") << false << true;
        QTest::newRow("open, then a message box") << true << true;
    }
    void newWindowStaysActive()
    {
        QFETCH(bool, byOpen);
        QFETCH(bool, thenMessageBox);
        Installation inst;
        Frame f(inst);
        f.main.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        QVERIFY(f.main.newShipment(kExamples + "/demo-vessel.vdn"));
        TfrmCarregamento* first = f.main.activeShipment();
        QVERIFY(first);
        first->pages()->setFocus();
        QTRY_VERIFY(first->isAncestorOf(QApplication::focusWidget()));

        QWidget dialog;
        auto chooser = [&](const QString& path) {
            return [&dialog, path](const QString&) {
                dialog.show();
                dialog.activateWindow();
                if (!QTest::qWaitForWindowActive(&dialog))
                    qWarning("the stand-in for the file dialog did not become active");
                return path;
            };
        };
        f.main.chooseShipFile = chooser(kExamples + "/demo-vessel.vdn");
        f.main.chooseShipmentFile = chooser(inst.shipment);
        (byOpen ? f.main.ActAbrir : f.main.ActNovo)->trigger();
        QCOMPARE(f.main.numAbertos, 2);
        dialog.hide();
        f.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        if (thenMessageBox) {
            ModalAnswerer answers;
            reportMessage("File is already opened!", MsgIcon::Warning);
            QCOMPARE(answers.boxes.size(), 1);
            f.main.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f.main));
        }
        QApplication::processEvents();

        TfrmCarregamento* second = f.main.shipmentWindows().last();
        QVERIFY(second != first);
        QVERIFY(f.main.mdiArea->activeSubWindow());
        QCOMPARE(f.main.mdiArea->activeSubWindow()->widget(), second);
        QCOMPARE(f.main.activeShipment(), second);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus && f.main.mdiArea->activeSubWindow()->isAncestorOf(focus),
                 qPrintable(focus ? focus->metaObject()->className() : QString("no focus")));
    }

    // A maximized window puts its caption into the main title, the file's name with
    // its "*" as it stands (in brackets it could read as Qt's "[*]" placeholder).
    void maximizedShipmentInTheMainTitle()
    {
        Installation inst;
        Frame f(inst);
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        const QString app = "Spoolmar - Shipment Editor v 1.2.2";
        auto shown = [&] { return f.main.windowHandle()->title(); };
        QVERIFY(f.main.newShipment(kExamples + "/demo-vessel.vdn"));
        QMdiSubWindow* sub = f.main.mdiArea->activeSubWindow();
        QVERIFY(sub && sub->isMaximized());
        // The shipment in front, its mark once edited, then the program; maximized or not.
        QTRY_COMPARE(shown(), "New Shipment - " + app);

        const QString path = inst.dir.filePath("saved.vdf");
        TfrmCarregamento* w = f.main.activeShipment();
        w->setSaveFileChooser([&](QWidget*, const QString&) { return path; });
        f.main.ActSalvar->trigger();
        QTRY_COMPARE(shown(), "saved.vdf - " + app);

        QVERIFY(f.main.newShipment(kExamples + "/demo-vessel.vdn"));
        QTRY_COMPARE(shown(), "New Shipment - " + app);
        QVERIFY(f.main.newShipment(kExamples + "/demo-vessel.vdn"));
        QTRY_COMPARE(shown(), "New Shipment - " + app);
        f.main.ActWinTileVert->trigger();
        QTRY_COMPARE(shown(), "New Shipment - " + app);
        // Edited: the mark.
        QVERIFY(f.main.activeShipment()->document().rename("Kestrel"));
        QTRY_COMPARE(shown(), "New Shipment* - " + app);

        // After a language switch: the title of the language now in use.
        f.main.mdiArea->activeSubWindow()->showMaximized();
        f.main.setLanguage("pt_BR");
        const QString appPt = "Spoolmar - Editor de Carregamentos v 1.2.2";
        QTRY_COMPARE(shown(), "Novo Carregamento* - " + appPt);
        f.main.mdiArea->activeSubWindow()->showNormal();
        QTRY_COMPARE(shown(), "Novo Carregamento* - " + appPt);
        f.main.setLanguage("en");
    }

    // Tiling shares the area in equal slices among the windows that are not
    // minimized: stacked at full width, or side by side at full height.
    void tilingSkipsMinimizedWindows()
    {
        Installation inst;
        Frame f(inst);
        f.main.resize(1200, 900);
        f.main.show();
        f.nextShip = kExamples + "/demo-vessel.vdn";
        for (int i = 0; i < 3; ++i)
            f.main.ActNovo->trigger();
        const auto subs = f.main.mdiArea->subWindowList();
        QCOMPARE(subs.size(), 3);
        const QRect area = f.main.mdiArea->viewport()->rect();
        f.main.ActWinTileVert->trigger();  // out of the maximized mode
        const int third = area.width() / 3;
        QCOMPARE(subs[2]->geometry(), QRect(2 * third, 0, third, area.height()));
        subs[1]->showMinimized();
        QVERIFY(subs[1]->isMinimized());

        f.main.ActWinTileHorz->trigger();
        QVERIFY(subs[1]->isMinimized());
        const int h = area.height() / 2;
        QCOMPARE(subs[0]->geometry(), QRect(0, 0, area.width(), h));
        QCOMPARE(subs[2]->geometry(), QRect(0, h, area.width(), h));

        f.main.ActWinTileVert->trigger();
        QVERIFY(subs[1]->isMinimized());
        const int w = area.width() / 2;
        QCOMPARE(subs[0]->geometry(), QRect(0, 0, w, area.height()));
        QCOMPARE(subs[2]->geometry(), QRect(w, 0, w, area.height()));
    }

    // Tiling keeps what each shipment's ship view showed: the point at the middle of
    // the view stays at its middle (it used to jump to the ship's right end).
    void tilingKeepsTheShipViewInPlace()
    {
        Installation inst;
        Frame f(inst);
        f.main.resize(1600, 1000);
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        f.nextShip = kExamples + "/demo-vessel.vdn";
        for (int i = 0; i < 2; ++i)
            f.main.ActNovo->trigger();
        TfrmCarregamento* w = f.main.activeShipment();
        auto* view = w->findChild<QScrollArea*>(QStringLiteral("ScrollView"));
        QVERIFY(view);
        QScrollBar* bar = view->horizontalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0 && bar->value() > 0);
        const int middle = bar->value() + view->viewport()->width() / 2;
        for (QAction* a : {f.main.ActWinTileVert, f.main.ActWinTileHorz}) {
            a->trigger();
            QApplication::processEvents();
            QVERIFY(bar->value() < bar->maximum());
            QVERIFY2(qAbs(bar->value() + view->viewport()->width() / 2 - middle) <= 2,
                     qPrintable(QStringLiteral("%1: %2 of %3, view %4, middle was %5")
                                    .arg(a->objectName()).arg(bar->value()).arg(bar->maximum())
                                    .arg(view->viewport()->width()).arg(middle)));
        }
    }

    // Cascaded windows use the area: one size, each one step further, the last one
    // reaching the area's far corner; never smaller than a readable window, and a
    // New after it opens at a place of the cascade rather than at a small size.
    void cascadeUsesTheArea_data()
    {
        QTest::addColumn<QSize>("mainSize");
        QTest::addColumn<int>("windows");
        QTest::newRow("three in a large frame") << QSize(1600, 1000) << 3;
        QTest::newRow("many in a small frame") << QSize(1000, 700) << 8;
    }
    void cascadeUsesTheArea()
    {
        QFETCH(QSize, mainSize);
        QFETCH(int, windows);
        Installation inst;
        Frame f(inst);
        f.main.resize(mainSize);
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        for (int i = 0; i < windows; ++i)
            QVERIFY(f.main.newShipment(kExamples + "/demo-vessel.vdn"));
        QMdiSubWindow* front = f.main.mdiArea->activeSubWindow();
        f.main.ActWinCascade->trigger();
        const QRect area = f.main.mdiArea->viewport()->rect();
        const QSize smallest = QSize(700, 450).boundedTo(area.size());
        const auto subs = f.main.mdiArea->subWindowList(QMdiArea::StackingOrder);
        QCOMPARE(subs.last(), front);
        QCOMPARE(f.main.mdiArea->activeSubWindow(), front);
        QRect farthest;
        for (QMdiSubWindow* s : subs) {
            QVERIFY(!s->isMaximized());
            QCOMPARE(s->size(), subs.first()->size());
            QVERIFY(area.contains(s->geometry()));
            if (s->geometry().bottom() > farthest.bottom())
                farthest = s->geometry();
        }
        QVERIFY(subs.first()->width() >= smallest.width() && subs.first()->height() >= smallest.height());
        QCOMPARE(subs.first()->pos(), QPoint(0, 0));
        QVERIFY(subs[1]->x() > 0 && subs[1]->y() > 0);
        QVERIFY(farthest.right() == area.right() || farthest.bottom() == area.bottom());

        QVERIFY(f.main.newShipment(kExamples + "/demo-vessel.vdn"));
        QMdiSubWindow* added = f.main.mdiArea->activeSubWindow();
        QVERIFY(!added->isMaximized());
        QVERIFY(area.contains(added->geometry()));
        QVERIFY(added->width() >= smallest.width() && added->height() >= smallest.height());
    }

    // Ship files that cannot be read give one message, naming the file and the cause,
    // and no window.
    void newFromBadShip_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing attribute")
            << QString(SPOOLMAR_TEST_DATA "/ship_missing_attribute.vdn")
            << "A value in the file is missing or cannot be read: missing attribute 'fSegVol' of <Container>.";
        QTest::newRow("truncated") << QString(SPOOLMAR_TEST_DATA "/ship_truncated.vdn")
                                   << "The file is not well-formed XML: a malformed start tag (offset 200).";
        QTest::newRow("a shipment") << kExamples + "/demo-shipment.vdf"
                                    << "The file holds another kind of document: root element <Carregamento>, not "
                                       "<SpoolmarShip>.";
        QTest::newRow("no file") << QString(SPOOLMAR_TEST_DATA "/no_such_ship.vdn") << "The file does not exist.";
    }

    void newFromBadShip()
    {
        QFETCH(QString, file);
        QFETCH(QString, cause);
        Installation inst;
        Frame f(inst);
        ModalAnswerer answers;
        f.nextShip = file;
        f.main.ActNovo->trigger();
        QCOMPARE(answers.texts(), QStringList("Corrupted or invalid ship file!\n" + QDir::toNativeSeparators(file) + "\n" + cause));
        QCOMPARE(answers.boxes.first().icon, QMessageBox::Critical);
        QCOMPARE(answers.boxes.first().title, QString("Spoolmar - Shipment Editor v 1.2.2"));
        QCOMPARE(f.main.numAbertos, 0);
        QVERIFY(allEnabled(shipmentCommands(f.main), false));
    }

    // Open, then the same path again in other letters: a warning, still one window.
    // A file that cannot be read: an error, no window; the last folder moves both times.
    void openShipment()
    {
        Installation inst({kBruno});
        Frame f(inst);
        f.loginAs(kBruno);
        f.main.show();
        ModalAnswerer answers;

        f.nextShipment = inst.shipment;
        f.main.ActAbrir->trigger();
        QCOMPARE(f.main.numAbertos, 1);
        TfrmCarregamento* w = f.main.activeShipment();
        QCOMPARE(w->fileName(), QFileInfo(inst.shipment).absoluteFilePath());
        QCOMPARE(w->windowTitle(), QFileInfo(inst.shipment).fileName());
        QVERIFY(!w->isModified());
        QCOMPARE(QString::fromStdString(f.main.usuario->getUltimaPasta()), inst.dir.filePath("shipments") + "/");
        QCOMPARE(QDir::currentPath(), inst.dir.path());

        // Another spelling, a symbolic link and a hard link lead to the open file: its window.
        const QString link = inst.dir.filePath("link.vdf");
        QVERIFY(QFile::link(inst.shipment, link));
        const QString hard = inst.dir.filePath("hard.vdf");
        QVERIFY(::link(QFile::encodeName(inst.shipment).constData(), QFile::encodeName(hard).constData()) == 0);
        for (const QString& same : {inst.dir.filePath("shipments/../shipments/") + QFileInfo(inst.shipment).fileName(),
                                    link, hard}) {
            f.nextShipment = same;
            f.main.ActAbrir->trigger();
        }
        QCOMPARE(answers.texts(), QStringList(3, "File is already opened!"));
        QCOMPARE(answers.boxes.first().icon, QMessageBox::Warning);
        QCOMPARE(f.main.numAbertos, 1);
        QCOMPARE(f.main.activeShipment(), w);
        // A name in other letters is another file on this disk.
        const QString otherCase = inst.dir.filePath("shipments/DEMO shipment.VDF");
        QVERIFY(QFile::copy(inst.shipment, otherCase));
        f.nextShipment = otherCase;
        f.main.ActAbrir->trigger();
        QCOMPARE(f.main.numAbertos, 2);
        f.main.mdiArea->activeSubWindow()->close();
        QCOMPARE(f.main.numAbertos, 1);

        answers.clear();
        QDir().mkpath(inst.dir.filePath("broken"));
        const QString broken = inst.dir.filePath("broken/bad.vdf");
        QFile::copy(SPOOLMAR_TEST_DATA "/shipment_truncated.vdf", broken);
        f.nextShipment = broken;
        f.main.ActAbrir->trigger();
        QCOMPARE(answers.texts(), QStringList("Corrupted or invalid Shipment File!\n" + QFileInfo(broken).absoluteFilePath() +
                                              "\nThe file is not well-formed XML: a malformed start tag (offset 900)."));
        QCOMPARE(answers.boxes.first().icon, QMessageBox::Critical);
        QCOMPARE(f.main.numAbertos, 1);
        QCOMPARE(QString::fromStdString(f.main.usuario->getUltimaPasta()), inst.dir.filePath("broken") + "/");
        f.main.usuario.reset();
    }

    // Save As onto a file open in another window, by its name or through a link: refused
    // with a message, both files as they were; a free name is still taken.
    void saveAsOntoAnOpenFileIsRefused()
    {
        Installation inst({kBruno});
        Frame f(inst);
        f.loginAs(kBruno);
        f.main.show();
        ModalAnswerer answers;
        const QString other = inst.dir.filePath("other.vdf");
        QVERIFY(QFile::copy(inst.shipment, other));
        QVERIFY(f.main.openShipment(inst.shipment));
        QVERIFY(f.main.openShipment(other));
        TfrmCarregamento* w = f.main.activeShipment();
        const QString link = inst.dir.filePath("link.vdf");
        QVERIFY(QFile::link(inst.shipment, link));
        QFile original(inst.shipment);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        original.close();
        for (const QString& target : {inst.shipment, link}) {
            answers.clear();
            w->setSaveFileChooser([&](QWidget*, const QString&) { return target; });
            QVERIFY(!w->saveAs());
            QCOMPARE(answers.boxes.size(), qsizetype(1));
            QVERIFY(answers.texts().first().startsWith("The file "));
            QCOMPARE(w->fileName(), QFileInfo(other).absoluteFilePath());
            QVERIFY(original.open(QIODevice::ReadOnly));
            QCOMPARE(original.readAll(), before);
            original.close();
        }
        const QString fresh = inst.dir.filePath("fresh.vdf");
        w->setSaveFileChooser([&](QWidget*, const QString&) { return fresh; });
        QVERIFY(w->saveAs());
        QCOMPARE(w->fileName(), fresh);
    }

    // A file holding values that cannot be true opens as before, with one warning that
    // names the element, its name and the attribute; its figures read "invalid".
    void openHostileShipments()
    {
        const std::string demo = hostile::readText((kExamples + "/demo-shipment.vdf").toStdString());
        for (const hostile::Case& c : hostile::cases()) {
            Installation inst({kBruno});
            Frame f(inst);
            f.loginAs(kBruno);
            ModalAnswerer answers;
            const QString file = inst.dir.filePath("hostile.vdf");
            const std::string text = hostile::shipmentText(demo, c);
            {
                QFile out(file);
                QVERIFY(out.open(QIODevice::WriteOnly));
                out.write(text.data(), static_cast<qint64>(text.size()));
            }
            f.nextShipment = file;
            f.main.ActAbrir->trigger();
            QVERIFY2(f.main.numAbertos == 1, c.what);
            QVERIFY2(answers.boxes.size() == 1, c.what);
            QCOMPARE(answers.boxes.first().icon, QMessageBox::Warning);
            // `element "name": attribute ...` of the first line of the rules' report.
            const std::string line = c.line;
            const QString element = QString::fromStdString(line.substr(0, line.find('"')));
            const QString head = QString::fromStdString(line.substr(0, line.find("\"", line.find('"') + 1) + 1));
            const QString field = QString::fromStdString(
                line.substr(line.find(": ") + 2, line.find(": ", line.find(": ") + 2) - line.find(": ") - 2));
            QVERIFY2(answers.boxes.first().text.contains(head + ": " + field + " "),
                     qPrintable(QString(c.what) + "\n" + answers.boxes.first().text));
            QVERIFY2(!element.isEmpty(), c.what);
            QVERIFY2(!f.main.activeShipment()->document().figures().trusted || line.rfind("structure", 0) == 0 ||
                         line.rfind("reel type \"rt", 0) == 0 || line.rfind("well", 0) == 0 ||
                         line.find("(not yet stowed)") != std::string::npos,
                     c.what);
            // A section not yet stowed that breaks a rule is marked as such, not counted in a figure.
            if (line.find("(not yet stowed)") != std::string::npos)
                QCOMPARE(f.main.activeShipment()->document().figures().invalidUnstowed, std::vector<int>{0});
            QCOMPARE(fileBytes(file), QByteArray::fromStdString(text));
            f.main.usuario.reset();
        }
    }

    // A new shipment on a ship file that holds values which cannot be true is made with
    // the same warning as Open gives; a value that is no number refuses the ship file.
    void newShipmentOnHostileShips()
    {
        const std::string demo = hostile::readText((kExamples + "/demo-vessel.vdn").toStdString());
        Installation inst({kBruno});
        Frame f(inst);
        f.loginAs(kBruno);
        for (const hostile::EditorCase& c : hostile::shipCases()) {
            ModalAnswerer answers;
            const QString file = inst.dir.filePath("hostile.vdn");
            const std::string text = hostile::editedText(demo, c.edits);
            {
                QFile out(file);
                QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
                out.write(text.data(), static_cast<qint64>(text.size()));
            }
            const int before = f.main.numAbertos;
            const bool made = f.main.newShipment(file);
            QVERIFY2(answers.boxes.size() == 1, c.what);
            const QString said = answers.boxes.first().text;
            if (c.line.empty()) {
                QVERIFY2(!made && f.main.numAbertos == before, c.what);
                QVERIFY2(said.contains(QString::fromStdString(c.refusal)), qPrintable(c.what + (": " + said)));
            } else {
                QVERIFY2(made && f.main.numAbertos == before + 1, c.what);
                QCOMPARE(answers.boxes.first().icon, QMessageBox::Warning);
                QVERIFY2(said.contains(QString::fromStdString(c.line) + " "), qPrintable(c.what + ("\n" + said)));
            }
            QCOMPARE(fileBytes(file), QByteArray::fromStdString(text));
        }
        f.main.usuario.reset();
    }

    // Files named on the command line wait for the login, then open as under Open.
    void filesFromTheCommandLineOpenAfterLogin()
    {
        Installation inst({kBruno});
        Frame f(inst);
        f.main.filesToOpen = {inst.shipment};
        QCOMPARE(f.main.numAbertos, 0);
        f.loginAs(kBruno);
        QCOMPARE(f.main.numAbertos, 1);
        QCOMPARE(f.main.activeShipment()->fileName(), QFileInfo(inst.shipment).absoluteFilePath());
        QVERIFY(f.main.filesToOpen.isEmpty());
        f.main.usuario.reset();
    }

    // Files handed over by a second start of the program: before the login they wait for
    // it; after it a shipment opens, a ship file starts a new shipment, and a shipment
    // open already is refused as under Open.
    void filesHandedOverByASecondStart()
    {
        Installation inst({kBruno});
        Frame f(inst);
        ModalAnswerer answers;
        f.main.openRequested({inst.shipment});
        QCOMPARE(f.main.numAbertos, 0);
        QCOMPARE(f.main.filesToOpen, QStringList(inst.shipment));
        f.loginAs(kBruno);
        QCOMPARE(f.main.numAbertos, 1);

        // Open starts in the user's last folder, or where the ships are for a user without one.
        QString startedIn;
        f.main.chooseShipmentFile = [&startedIn](const QString& folder) {
            startedIn = folder;
            return QString();
        };
        f.main.usuario->setUltimaPasta("");
        f.main.ActAbrir->trigger();
        QCOMPARE(startedIn, kExamples + "/");
        f.main.usuario->setUltimaPasta("/srv/shipments/");
        f.main.ActAbrir->trigger();
        QCOMPARE(startedIn, QString("/srv/shipments/"));

        f.main.openRequested({kExamples + "/demo-vessel.vdn", inst.shipment});
        QCOMPARE(f.main.numAbertos, 2);
        QCOMPARE(answers.texts(), QStringList("File is already opened!"));
        int fresh = 0;
        for (TfrmCarregamento* w : f.main.shipmentWindows())
            if (w->windowTitle() == QString("New Shipment"))
                ++fresh;
        QCOMPARE(fresh, 1);
        f.main.usuario.reset();
    }

    // Close All with the save question cancelled keeps the commands; answered No it
    // closes the window and disables them.
    void closeAllAndTheSaveQuestion()
    {
        Installation inst;
        Frame f(inst);
        f.main.show();
        ModalAnswerer answers;
        f.nextShip = kExamples + "/demo-vessel.vdn";
        f.main.ActNovo->trigger();
        // Untouched, it closes without a question; edited, it asks.
        QVERIFY(!f.main.activeShipment()->isModified());
        f.main.ActFecharTodos->trigger();
        QCOMPARE(f.main.numAbertos, 0);
        QCOMPARE(answers.boxes.size(), 0);
        f.main.ActNovo->trigger();
        QVERIFY(f.main.activeShipment()->document().rename("New Shipment 2"));
        QVERIFY(f.main.activeShipment()->isModified());

        answers.answerNext(QMessageBox::Cancel);
        f.main.ActFecharTodos->trigger();
        // The question names the shipment (a new one by its untitled name).
        QCOMPARE(answers.texts(), QStringList("Do you want to save the changes to \u201CNew Shipment\u201D?"));
        QCOMPARE(f.main.numAbertos, 1);
        QVERIFY(allEnabled(shipmentCommands(f.main), true));

        // Closing the frame is refused too while the window stays.
        answers.answerNext(QMessageBox::Cancel);
        QVERIFY(!f.main.close());
        QCOMPARE(f.main.numAbertos, 1);

        answers.answerNext(QMessageBox::Discard);
        f.main.ActFecharTodos->trigger();
        QCOMPARE(f.main.numAbertos, 0);
        QVERIFY(allEnabled(shipmentCommands(f.main), false));
        QTRY_COMPARE(f.main.mdiArea->subWindowList().size(), 0);
    }

    // The menus a keyboard user walks, in both languages: File, Edit, View, Settings,
    // Window, Help; a mnemonic on every item, none twice in one menu; the standard commands with
    // the platform's keys (Ctrl+Q quits, Ctrl+W and Ctrl+F4 close the shipment).
    void menusAndStandardKeys()
    {
        Installation inst;
        Frame f(inst);
        f.main.show();
        QVERIFY(f.main.openShipment(inst.shipment));
        for (const char* lang : {"en", "pt_BR"}) {
            f.main.setLanguage(lang);
            for (QMenu* m : f.main.menuBar()->findChildren<QMenu*>())
                emit m->aboutToShow();  // the menus filled as they open
            QCOMPARE(MenuKeys::mnemonicProblems(f.main), QStringList());
        }
        f.main.setLanguage("en");
        QCOMPARE(MenuKeys::menuTitles(f.main), QStringList({"&File", "&Edit", "&View", "&Settings", "&Window", "&Help"}));
        const QList<QAction*> file = f.main.mnuArquivo->actions();
        QCOMPARE(file.mid(0, 5), QList<QAction*>({f.main.ActNovo, f.main.ActAbrir, f.main.recentFiles->menu()->menuAction(),
                                                  f.main.ActSalvar, f.main.ActSalvarComo}));
        QCOMPARE(file.last(), f.main.ActSair);
        QCOMPARE(MenuKeys::keyProblems({{f.main.ActNovo, QKeySequence::New},
                                        {f.main.ActAbrir, QKeySequence::Open},
                                        {f.main.ActSalvar, QKeySequence::Save},
                                        {f.main.ActSalvarComo, QKeySequence::SaveAs},
                                        {f.main.ActImprimir, QKeySequence::Print},
                                        {f.main.ActFechar, QKeySequence::Close},
                                        {f.main.ActSair, QKeySequence::Quit},
                                        {f.main.ActDesfazer, QKeySequence::Undo},
                                        {f.main.ActRefazer, QKeySequence::Redo},
                                        {f.main.ActCortar, QKeySequence::Cut},
                                        {f.main.ActCopiar, QKeySequence::Copy},
                                        {f.main.ActColar, QKeySequence::Paste},
                                        {f.main.ActExcluir, QKeySequence::Delete},
                                        {f.main.ActSelecionarTudo, QKeySequence::SelectAll},
                                        {f.main.ActLocalizar, QKeySequence::Find},
                                        {f.main.ActLocalizarProxima, QKeySequence::FindNext},
                                        {f.main.zoom->zoomIn(), QKeySequence::ZoomIn},
                                        {f.main.zoom->zoomOut(), QKeySequence::ZoomOut},
                                        {f.main.ActManual, QKeySequence::HelpContents}}),
                 QStringList());
        QVERIFY(f.main.ActSair->shortcuts().contains(QKeySequence("Ctrl+Q")));
        QVERIFY(f.main.ActSalvarComo->shortcuts().contains(QKeySequence("Ctrl+Shift+S")));
        QVERIFY(f.main.ActImprimir->shortcuts().contains(QKeySequence("Ctrl+P")));
        // Help › Keyboard Shortcuts lists them as the menus show them.
        f.main.ActAtalhos->trigger();
        QVERIFY(MenuKeys::keysListed(f.main, "ActSair").contains("Ctrl+Q"));
        QVERIFY(MenuKeys::keysListed(f.main, "ActFechar").contains("Ctrl+F4"));
        QCOMPARE(MenuKeys::keysListed(f.main, "ActSobre"), QString());  // no key, not listed
        f.main.findChild<spoolmar::ShortcutsDialog*>()->close();

        // Both close keys reach the shipment window in front.
        const QString other = inst.dir.filePath("shipments/Other.vdf");
        QVERIFY(QFile::copy(inst.shipment, other));
        QVERIFY(f.main.openShipment(other));
        QCOMPARE(f.main.numAbertos, 2);
        f.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        for (const char* key : {"Ctrl+F4", "Ctrl+W"}) {
            const int open = f.main.numAbertos;
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f.main;
            const QKeySequence k(QString::fromLatin1(key));
            QTest::keyClick(target, Qt::Key(k[0].key()), k[0].keyboardModifiers());
            QTRY_COMPARE(f.main.numAbertos, open - 1);
        }
    }

    // A shipment just opened has the keyboard: Ctrl+PgDn and Ctrl+PgUp turn its pages at
    // once, in the window in front, with no click first.
    void openedShipmentTakesTheKeys()
    {
        Installation inst;
        const QString other = inst.dir.filePath("shipments/Other.vdf");
        QVERIFY(QFile::copy(inst.shipment, other));
        Frame f(inst);
        f.main.show();
        f.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        for (const QString& file : {inst.shipment, other}) {
            QVERIFY(f.main.openShipment(file));
            TfrmCarregamento* w = f.main.activeShipment();
            QVERIFY(w && w->pages() && w->pages()->count() > 1);
            const int before = w->pages()->currentIndex();
            // What activating the window does (and what a window manager's activation
            // leaves): the focus given to the shipment window itself.
            w->setFocus(Qt::ActiveWindowFocusReason);
            QWidget* target = QApplication::focusWidget();
            QVERIFY(target && w->isAncestorOf(target));
            QTest::keyClick(target, Qt::Key_PageDown, Qt::ControlModifier);
            QTRY_COMPARE(w->pages()->currentIndex(), before + 1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
            QTRY_COMPARE(w->pages()->currentIndex(), before);
        }
    }

    // File › Open Recent: the shipments opened last, newest first, each once; choosing
    // one opens it, and one that is gone leaves the list.
    void openRecent()
    {
        QStandardPaths::setTestModeEnabled(true);  // the list is kept away from the user's own
        auto back = qScopeGuard([] { QStandardPaths::setTestModeEnabled(false); });
        Installation inst;
        const QString other = inst.dir.filePath("shipments/Other.vdf");
        QVERIFY(QFile::copy(inst.shipment, other));
        Frame f(inst);
        f.main.show();
        f.main.recentFiles->clear();
        QVERIFY(!f.main.recentFiles->menu()->menuAction()->isEnabled());
        QVERIFY(f.main.openShipment(inst.shipment));
        QVERIFY(f.main.openShipment(other));
        const QString first = QFileInfo(inst.shipment).absoluteFilePath();
        const QString second = QFileInfo(other).absoluteFilePath();
        QCOMPARE(f.main.recentFiles->files(), QStringList({second, first}));
        QMenu* menu = f.main.recentFiles->menu();
        QVERIFY(menu->menuAction()->isEnabled());
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("&1 Other.vdf"));
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("&2 Demo Shipment.vdf"));

        f.main.ActFecharTodos->trigger();
        QTRY_COMPARE(f.main.numAbertos, 0);
        menu->actions().at(1)->trigger();
        QCOMPARE(f.main.numAbertos, 1);
        QCOMPARE(f.main.activeShipment()->fileName(), first);
        QCOMPARE(f.main.recentFiles->files(), QStringList({first, second}));

        // Kept for the next run of the program.
        spoolmar::RecentFiles again(QStringLiteral("recent/shipments"), nullptr);
        QCOMPARE(again.files(), QStringList({first, second}));

        ModalAnswerer answers;
        QVERIFY(QFile::remove(other));
        f.main.recentFiles->menu()->actions().at(1)->trigger();
        QCOMPARE(answers.boxes.size(), 1);  // it cannot be read
        QCOMPARE(f.main.recentFiles->files(), QStringList({first}));
        f.main.recentFiles->clear();
    }

    // File › Exit with two modified shipments asks about each in turn with that window
    // in front, whichever was in front before; Cancel keeps that window and the program.
    void exitAsksAboutEachModifiedWindowInFront()
    {
        Installation inst;
        const QString other = inst.dir.filePath("shipments/Other.vdf");
        QVERIFY(QFile::copy(inst.shipment, other));
        Frame f(inst);
        f.main.show();
        QVERIFY(f.main.openShipment(inst.shipment));
        QVERIFY(f.main.openShipment(other));
        QList<TfrmCarregamento*> windows = f.main.shipmentWindows();
        QCOMPARE(windows.size(), 2);
        QCOMPARE(f.main.activeShipment(), windows[1]);
        QStringList asked;
        QList<QMessageBox::StandardButton> replies{QMessageBox::Discard, QMessageBox::Cancel, QMessageBox::Save};
        for (TfrmCarregamento* w : windows) {
            QVERIFY(w->document().rename("Changed"));
            w->setSaveQuestion([&f, &asked, &replies](QWidget* parent) {
                auto* shown = qobject_cast<TfrmCarregamento*>(parent);
                const QMdiSubWindow* front = f.main.mdiArea->activeSubWindow();
                asked << (shown && front && front->widget() == shown ? QFileInfo(shown->fileName()).fileName()
                                                                     : QStringLiteral("not in front"));
                return replies.takeFirst();
            });
        }
        f.main.ActSair->trigger();
        QCOMPARE(asked, QStringList({"Demo Shipment.vdf", "Other.vdf"}));
        QCOMPARE(f.main.numAbertos, 1);
        QCOMPARE(f.main.shipmentWindows(), QList<TfrmCarregamento*>{windows[1]});
        QVERIFY(windows[1]->isModified());

        f.main.ActSair->trigger();
        QCOMPARE(asked.size(), 3);
        QCOMPARE(f.main.numAbertos, 0);
        auto head = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readLine() : QByteArray();
        };
        QVERIFY(head(other).startsWith("<Carregamento nome=\"Changed\""));           // saved
        QVERIFY(head(inst.shipment).startsWith("<Carregamento nome=\"Campos Basin"));  // discarded
    }

    // Update Structures brings the template section types into the active shipment
    // as one undoable step that marks it modified; the same types again are no step.
    void updateSectionTypes()
    {
        Installation inst;
        Frame f(inst);
        f.main.show();
        f.main.ActAtualizaTipos->trigger();  // nothing open: no harm
        QVERIFY(f.main.openShipment(inst.shipment));
        writeText(inst.dir.filePath("Spoolmar.ini"),
                  "[LOCK]\nuser=\n[WELLS]\np0_n=Alpha-1\np0_c=255\n[SECTION_TYPES]\nt0_n=Jumper\nt0_s=JP\n");
        f.main.ActAtualizaTipos->trigger();
        TfrmCarregamento* w = f.main.activeShipment();
        QCOMPARE(QString::fromStdString(w->carregamento().tipos[0].nome), QString("Jumper"));
        QCOMPARE(QString::fromStdString(w->carregamento().tipos[0].sigla), QString("JP"));
        QCOMPARE(QString::fromStdString(w->carregamento().tipos[1].nome), QString());
        QVERIFY(w->isModified());
        QVERIFY(w->windowTitle().endsWith('*'));
        QCOMPARE(w->document().undoStack()->count(), 1);
        f.main.ActAtualizaTipos->trigger();
        QCOMPARE(w->document().undoStack()->count(), 1);
        w->document().undoStack()->undo();
        QVERIFY(!w->isModified());
        QVERIFY(w->carregamento().tipos[0].nome != "Jumper");
        QVERIFY(inst.ctl.estruturas.numEstruturas() > 0);
    }

    // A structures file that no longer reads: Update Structures says so once, naming the
    // file and the cause, and the database read before stays whole.
    void updateStructuresFromABadFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("not XML") << QByteArray("not xml")
                                 << "Corrupted or invalid structures file!\n%1\nThe file is not well-formed XML: no "
                                    "root element (offset 0).";
        QTest::newRow("bad value")
            << QByteArray("<Haulmark_Structures><Estruturas><Estrutura cod=\"X\"/></Estruturas></Haulmark_Structures>")
            << "Corrupted or invalid structures file!\n%1\nA value in the file is missing or cannot be read: missing "
               "attribute 'fab' of <Estrutura>.";
        QTest::newRow("gone") << QByteArray() << "Structures file not found!\n%1";
    }

    void updateStructuresFromABadFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        Installation inst;
        Frame f(inst);
        f.main.show();
        QVERIFY(f.main.openShipment(inst.shipment));
        const int before = inst.ctl.estruturas.numEstruturas();
        QVERIFY(before > 0);
        // The settings now name a database of this installation's own.
        const QString file = inst.dir.filePath("structures.xml");
        if (!bytes.isEmpty())
            QVERIFY(writeText(file, bytes));
        QByteArray paths = fileBytes(inst.dir.filePath("Paths.ini"));
        paths.replace((kExamples + "/structures.xml").toUtf8(), file.toUtf8());
        QVERIFY(writeText(inst.dir.filePath("Paths.ini"), paths));
        ModalAnswerer answers;
        f.main.ActAtualizaTipos->trigger();
        QCOMPARE(answers.texts(), QStringList(message.arg(QDir::toNativeSeparators(file))));
        QCOMPARE(inst.ctl.estruturas.numEstruturas(), before);
        QCOMPARE(f.main.numAbertos, 1);
    }

    // At the end the user's record in the file holds the language and last folder of
    // this run; the other records keep every byte.
    void endWritesTheUserBack()
    {
        Installation inst({kBruno, kAna});
        const QByteArray before = fileBytes(inst.users);
        {
            Frame f(inst);
            Usuario fromFile = *lookUpUser(inst.users.toStdString(), "ana");
            f.loginAs(fromFile);
            f.main.show();
            QVERIFY(f.main.ActLangPT->isChecked());
            f.main.ActLangEN->trigger();
            QVERIFY(f.main.openShipment(inst.shipment));
            QVERIFY(f.main.close());
        }
        Usuario expected = kAna;
        expected.setIdioma("en");
        expected.setUltimaPasta(inst.dir.filePath("shipments").toStdString() + "/");
        const auto bytes = expected.toFileBytes();
        const QByteArray after = fileBytes(inst.users);
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.left(564), before.left(564));
        QCOMPARE(after.mid(564), QByteArray(reinterpret_cast<const char*>(bytes.data()), 564));
    }

    // The built-in login is written back nowhere.
    void builtInLoginWritesNothing()
    {
        Installation inst({kAna});
        const QByteArray before = fileBytes(inst.users);
        {
            Frame f(inst);
            Usuario corvane;
            QCOMPARE(checkLogin("", "overseerx", "kvb71", corvane), LoginResult::Ok);
            f.loginAs(corvane);
            f.main.ActLangPT->trigger();
            QVERIFY(f.main.close());
        }
        QCOMPARE(fileBytes(inst.users), before);
    }

    // A users file gone by the end: the message, and the program still ends.
    void endWithoutUsersFile()
    {
        Installation inst({kBruno});
        Frame f(inst);
        f.loginAs(kBruno);
        ModalAnswerer answers;
        QVERIFY(QFile::remove(inst.users));
        QVERIFY(f.main.close());
        QCOMPARE(answers.texts(), QStringList("Couldn't open users file!"));
        QCOMPARE(answers.boxes.first().icon, QMessageBox::Critical);
        QVERIFY(!QFile::exists(inst.users));  // never created by the write-back
    }

    // Print... opens the print dialog on the active shipment, listing its ship's containers.
    void printOpensThePrintDialog()
    {
        Installation inst;
        Frame f(inst);
        QVERIFY(f.main.openShipment(inst.shipment));
        TfrmCarregamento* w = f.main.activeShipment();
        QVERIFY(w);
        QStringList listed;
        f.main.printDialog()->runModal = [&] {
            for (int i = 0; i < f.main.printDialog()->clbTabular->count(); ++i)
                listed << f.main.printDialog()->clbTabular->item(i)->text();
            return int(QDialog::Rejected);
        };
        ModalAnswerer answers;
        f.main.ActImprimir->trigger();
        QStringList expected;
        for (int i = 0; i < w->carregamento().navio.numContainers(); ++i)
            expected << QString::fromStdString(w->carregamento().navio.containerAt(i)->nome);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(listed, expected);
        QVERIFY(answers.texts().isEmpty());
    }

    // The Edit menu stands between File and Settings; the wells of the shipment, from
    // the toolbar or the menu, are one step that Undo takes back, "*" included.
    void wellsAreOneUndoableStep()
    {
        Installation inst;
        Frame f(inst);
        const QList<QAction*> menus = f.main.menuBar()->actions();
        const int edit = menus.indexOf(f.main.mnuEditar->menuAction());
        QCOMPARE(menus.indexOf(f.main.mnuArquivo->menuAction()), edit - 1);
        QCOMPARE(menus.indexOf(f.main.mnuExibir->menuAction()), edit + 1);
        QCOMPARE(menus.indexOf(f.main.mnuConfig->menuAction()), edit + 2);
        QVERIFY(f.main.ActRefazer->shortcuts().contains(QKeySequence("Ctrl+Shift+Z")));
        QVERIFY(f.main.ActRefazer->shortcuts().contains(QKeySequence("Ctrl+Y")));
        QVERIFY(!f.main.ActDesfazer->isEnabled());

        QVERIFY(f.main.openShipment(inst.shipment));
        TfrmCarregamento* w = f.main.activeShipment();
        const std::string before = w->carregamento().pocos[0].nome;
        for (QAction* a : {f.main.ActEditarPocos, f.main.ActWellsCurrent}) {
            ModalAnswerer answers;
            answers.handleNext([](QWidget* dlg) {
                auto* wells = qobject_cast<spoolmar::dialogs::TfrmWell*>(dlg);
                QVERIFY(wells);
                wells->edits[0]->setText("Renamed well");
                wells->btOk->click();
            });
            a->trigger();
            QCOMPARE(w->carregamento().pocos[0].nome, std::string("Renamed well"));
            QVERIFY(w->isModified());
            QVERIFY(f.main.ActDesfazer->isEnabled());
            f.main.ActDesfazer->trigger();
            QCOMPARE(w->carregamento().pocos[0].nome, before);
            QVERIFY(!w->isModified());
            QVERIFY(f.main.ActRefazer->isEnabled());
        }
    }

    // A section added through the real section dialog from the container menu lands
    // at the end of its container; the container settings dialog changes the factor;
    // Undo takes both back in turn.
    void sectionAndContainerDialogsFromTheWindow()
    {
        Installation inst;
        Frame f(inst);
        QVERIFY(f.main.openShipment(inst.shipment));
        TfrmCarregamento* w = f.main.activeShipment();
        Container* c = w->carregamento().navio.containerAt(0);
        const int n = c->numTramos();
        QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        w->containerMouseDown(0, &right);
        ModalAnswerer answers;
        answers.handleNext([](QWidget* dlg) {
            auto* d = qobject_cast<spoolmar::dialogs::TfrmTramo*>(dlg);
            QVERIFY(d);
            d->cmbEstrutura->setEditText("FL-4-PRD");
            d->txtComp->setText("250");
            d->txtNumTramo->setText("NEW-1");
            d->btOk->click();
        });
        w->actAddTramo()->trigger();
        QCOMPARE(c->numTramos(), n + 1);
        QCOMPARE(c->tramos().back()->num, std::string("NEW-1"));
        QCOMPARE(c->tramos().back()->comp, 250.0);
        QCOMPARE(w->containerView(0)->views().size(), size_t(n + 1));

        const double factor = c->fSegVol;
        answers.handleNext([](QWidget* dlg) {
            auto* d = qobject_cast<spoolmar::dialogs::TfrmContainer*>(dlg);
            QVERIFY(d);
            d->volsafefactot->setText("1.3");
            d->Button2->click();
        });
        w->containerView(0)->settingsButton()->click();
        QCOMPARE(c->fSegVol, 1.3);
        QVERIFY(answers.boxes.isEmpty());

        f.main.ActDesfazer->trigger();
        QCOMPARE(c->fSegVol, factor);
        f.main.ActDesfazer->trigger();
        QCOMPARE(c->numTramos(), n);
        QCOMPARE(w->containerView(0)->views().size(), size_t(n));
        QVERIFY(!w->isModified());
    }

    // The about box shows the title and closes on a click anywhere.
    void aboutBoxClosesOnClick()
    {
        Installation inst;
        Frame f(inst);
        ModalAnswerer answers;
        bool closedByClick = false;
        QString title;
        answers.handleNext([&](QWidget* w) {
            auto* about = qobject_cast<TfrmSobre*>(w);
            QVERIFY(about);
            title = about->lblTitulo->text();
            QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(about->width() - 5, about->height() - 5));
            closedByClick = !about->isVisible();
        });
        f.main.ActSobre->trigger();
        QVERIFY(closedByClick);
        QCOMPARE(title, QString("Spoolmar - Shipment Editor v 1.2.2"));
    }

    // Starting an editor: the server listens and hands the user over; the program is
    // the one beside us, and a program that cannot be started is reported with its
    // name and the reason (a silent failure reads as a hang).
    void editorsAndTheUserServer()
    {
        Installation inst({kAna});
        QTemporaryDir bin;
        const QString hullform = bin.filePath("Hullform");
        QVERIFY(writeText(hullform, "#!/bin/sh\nexit 0\n"));
        QFile::setPermissions(hullform, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A Pipebook that is no program: not executable.
        QVERIFY(writeText(bin.filePath("Pipebook"), "not a program"));

        Frame f(inst);
        f.main.editorLauncher().programFolder = bin.path();
        QStringList started;
        f.main.editorLauncher().startProgram = [&](const QString& program, qint64* pid) {
            started << program;
            *pid = 1;
            return true;
        };
        f.loginAs(kAna);
        QVERIFY(!f.main.server()->isListening());

        ModalAnswerer answers;
        f.main.openHullform->trigger();
        QVERIFY(f.main.server()->isListening());
        QCOMPARE(started, QStringList({hullform}));
        QVERIFY(answers.boxes.isEmpty());

        f.main.openPipebook->trigger();
        QCOMPARE(started.size(), 1);
        QCOMPARE(answers.boxes.size(), 1);
        QVERIFY(answers.boxes[0].text.contains("Pipebook"));
        QVERIFY(answers.boxes[0].text.contains(bin.filePath("Pipebook")));
        QCOMPARE(answers.boxes[0].icon, QMessageBox::Critical);

        // Missing altogether, and refused by the system: each says so.
        QFile::remove(bin.filePath("Pipebook"));
        f.main.openPipebook->trigger();
        QCOMPARE(answers.boxes.size(), 2);
        // (Ana reads Portuguese: the reason differs from the one before, with the path.)
        QVERIFY(answers.boxes[1].text.contains(bin.filePath("Pipebook")));
        QVERIFY(answers.boxes[1].text != answers.boxes[0].text);
        f.main.editorLauncher().startProgram = [](const QString&, qint64*) { return false; };
        f.main.openHullform->trigger();
        QCOMPARE(answers.boxes.size(), 3);
        QVERIFY(answers.boxes[2].text.contains("Hullform"));

        // The editor was handed the server's port and a secret of its own, which it presents.
        const QStringList handOver = f.main.editorLauncher().handOver.split(QLatin1Char(' '));
        QCOMPARE(handOver.size(), 2);
        QCOMPARE(handOver[0].toUInt(), uint(f.main.server()->serverPort()));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, f.main.server()->serverPort());
        client.write(handOver[1].toLatin1() + '\n');
        const QByteArray expected = QByteArray::fromStdString(buildUserMessage(*f.main.usuario));
        QTRY_COMPARE(client.bytesAvailable(), qint64(expected.size()));
        QCOMPARE(client.readAll(), expected);

        f.main.usuario.reset();
        QVERIFY(f.main.close());
        QVERIFY(!f.main.server()->isListening());
    }

    // Another instance holds the usual port: this one hands its editors another, and
    // its title stays as it is.
    void portTakenByAnotherInstance()
    {
        Installation inst;
        Frame f(inst);
        UserDataServer other;
        other.setPort(0);
        QVERIFY(other.start());
        f.main.server()->setPort(other.serverPort());
        QTemporaryDir bin;
        const QString hullform = bin.filePath("Hullform");
        QVERIFY(writeText(hullform, "#!/bin/sh\nexit 0\n"));
        QFile::setPermissions(hullform, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        f.main.editorLauncher().programFolder = bin.path();
        f.main.editorLauncher().startProgram = [](const QString&, qint64*) { return true; };
        f.main.openHullform->trigger();
        QCOMPARE(f.main.windowTitle(), QString("Spoolmar - Shipment Editor v 1.2.2"));
        QVERIFY(f.main.server()->serverPort() != other.serverPort());
        QVERIFY(f.main.editorLauncher().handOver.startsWith(QString::number(f.main.server()->serverPort()) + ' '));
    }

    // A login with a blank would reach the editor as somebody else: no editor is started.
    void loginWithABlankIsNotHandedOver()
    {
        Installation inst;
        Frame f(inst);
        f.main.usuario = makeUser("mal Mal en 1 1 1", "m", "Mal", "en", "/m/", false, false, false);
        QStringList started;
        f.main.editorLauncher().startProgram = [&](const QString& program, qint64*) {
            started << program;
            return true;
        };
        ModalAnswerer answers;
        f.main.openHullform->trigger();
        QVERIFY(started.isEmpty());
        QCOMPARE(answers.boxes.size(), 1);
        QVERIFY(answers.boxes[0].text.contains(QStringLiteral("\"mal Mal en 1 1 1\" contains a blank")));
        f.main.usuario.reset();
    }

    // Edit › Find Section: a section's number, structure, well, type or observation,
    // any letter case, across every container and then the sections not yet stowed.
    void findSectionMatches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");  // numbers, in the order shown
        QTest::newRow("structure, other case") << "jp-4" << QStringList{"BUZ41-JP-01", "MRL57-JP-01", "ATP12-JP-01"};
        QTest::newRow("observation") << "HYDROTEST" << QStringList{"MRL23-FL-04"};
        QTest::newRow("well") << "MRL-57" << QStringList{"MRL57-RS-01", "MRL57-RS-02", "MRL57-JP-01", "MRL57-UMB-01"};
        QTest::newRow("number") << "atp12-fl" << QStringList{"ATP12-FL-01", "ATP12-FL-02"};
        QTest::newRow("blank") << "   " << QStringList{};
        QTest::newRow("nothing") << "no such pipe" << QStringList{};
    }

    void findSectionMatches()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        Installation inst;
        Frame f(inst);
        f.main.show();
        QVERIFY(f.main.openShipment(inst.shipment));
        f.main.ActLocalizar->trigger();
        auto* find = f.main.findDialog();
        QVERIFY(find->isVisible());
        QTest::keyClicks(find->txtFind, text);
        QStringList shown;
        for (int i = 0; i < find->lstFound->topLevelItemCount(); ++i)
            shown << find->lstFound->topLevelItem(i)->text(0);
        QCOMPARE(shown, found);
        QCOMPARE(find->btGoTo->isEnabled(), !found.isEmpty());
        find->close();
    }

    // Go To shows the section on its container's page, selected alone; Find Next (F3)
    // goes on round the matches; a section not yet stowed is shown in its list.
    void findSectionGoesThere()
    {
        Installation inst;
        Frame f(inst);
        f.main.show();
        QVERIFY(f.main.openShipment(inst.shipment));
        TfrmCarregamento* w = f.main.activeShipment();
        spoolmar::ShipmentDocument& doc = w->document();
        const auto idOf = [&](int container, int position) {
            return doc.idOf(w->carregamento().navio.containerAt(container)->tramoAt(position));
        };
        f.main.ActLocalizar->trigger();
        auto* find = f.main.findDialog();
        find->txtFind->setText("JP-4-GL");
        QTest::keyClick(find->txtFind, Qt::Key_Return);  // Go To the first
        QCOMPARE(w->pages()->currentIndex(), 1);
        QCOMPARE(w->selection(), std::vector<spoolmar::SectionId>{idOf(0, 2)});
        // Find Next, then round to the first again.
        for (int container : {2, 4, 0}) {
            f.main.ActLocalizarProxima->trigger();
            QCOMPARE(w->pages()->currentIndex(), container + 1);
            QCOMPARE(w->selection().size(), size_t(1));
            QCOMPARE(doc.placeOf(w->selection().front()).container, container);
        }
        QVERIFY(f.main.ActLocalizarProxima->shortcuts().contains(QKeySequence(Qt::Key_F3)));

        // The first one waits unstowed now: found last, and shown in the list.
        QVERIFY(doc.unstowSection(idOf(0, 2)));
        find->search();
        QCOMPARE(find->matches().size(), size_t(3));
        QVERIFY(!find->matches().back().stowed());
        find->goToRow(2);
        QTreeWidget* list = w->unstowedList()->list();
        QVERIFY(list->currentItem());
        QCOMPARE(list->currentItem()->text(0), QString("BUZ41-JP-01"));
        find->close();
    }

    // View › Zoom In, Zoom Out, Fit to Window and Ctrl with the wheel on a container's
    // drawing; the ship page with its cards has nothing to zoom.
    void zoomOnContainerPages()
    {
        Installation inst;
        Frame f(inst);
        f.main.resize(1400, 900);
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        QVERIFY(f.main.openShipment(inst.shipment));
        TfrmCarregamento* w = f.main.activeShipment();
        emit f.main.mnuExibir->aboutToShow();
        QVERIFY(!f.main.zoom->zoomIn()->isEnabled());
        w->pages()->setCurrentIndex(1);
        QApplication::processEvents();
        ContainerTab* tab = w->containerTab(0);
        spoolmar::ZoomArea* area = tab->zoomArea();
        QVERIFY(f.main.zoom->zoomIn()->isEnabled());
        const QSize fitted = area->widget()->size();
        QCOMPARE(fitted, area->fittedSize());

        f.main.zoom->zoomIn()->trigger();
        QCOMPARE(area->zoom(), 1.25);
        QVERIFY(area->widget()->width() > fitted.width());
        QVERIFY(tab->drawing().width() >= area->widget()->width());  // drawn for the larger size
        QWheelEvent wheel(QPointF(20, 20), area->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &wheel);
        QCOMPARE(area->zoom(), 1.25 * 1.25);
        f.main.zoom->zoomOut()->trigger();
        f.main.zoom->zoomOut()->trigger();
        f.main.zoom->zoomOut()->trigger();
        QVERIFY(area->widget()->width() < fitted.width());
        f.main.zoom->fit()->trigger();
        QCOMPARE(area->zoom(), 1.0);
        QCOMPARE(area->widget()->size(), fitted);
        QVERIFY(f.main.zoom->fit()->shortcuts().contains(QKeySequence("Ctrl+0")));
    }

    // Help › Manual (F1): the build's manual in the language in use opens in the
    // browser; a browser that does not start, or a manual not there, is said.
    void manualOpensInTheBrowser()
    {
        Installation inst;
        Frame f(inst);
        const QString bin = QStringLiteral(SPOOLMAR_BIN_DIR);
        for (const QString program : {"Spoolmar", "Hullform", "Pipebook"}) {
            QVERIFY(spoolmar::manual::file(program, "en", bin).endsWith("/manual/en/" + program + ".html"));
            QVERIFY(spoolmar::manual::file(program, "pt_BR", bin).endsWith("/manual/pt_BR/" + program + ".html"));
        }
        QCOMPARE(spoolmar::manual::file("Spoolmar", "en", inst.dir.path()), QString());
        QVERIFY(f.main.ActManual->shortcuts().contains(QKeySequence(Qt::Key_F1)));

        QList<QUrl> opened;
        bool browser = true;
        const auto before = spoolmar::manual::openUrl;
        auto back = qScopeGuard([before] { spoolmar::manual::openUrl = before; });
        spoolmar::manual::openUrl = [&](const QUrl& url) {
            opened << url;
            return browser;
        };
        f.main.setLanguage("pt_BR");
        ModalAnswerer answers;
        const bool built = !spoolmar::manual::file("Spoolmar", "pt_BR", QCoreApplication::applicationDirPath()).isEmpty();
        f.main.ActManual->trigger();
        if (built) {
            QCOMPARE(opened.size(), 1);
            QVERIFY(opened[0].toLocalFile().endsWith("/pt_BR/Spoolmar.html"));
            QCOMPARE(answers.boxes.size(), 0);
            browser = false;
            f.main.ActManual->trigger();
            QCOMPARE(answers.boxes.size(), 1);
            QVERIFY(answers.boxes[0].text.startsWith("Nenhum navegador abriu o manual."));
        } else {
            QCOMPARE(opened.size(), 0);
            QCOMPARE(answers.boxes.size(), 1);
            QVERIFY(answers.boxes[0].text.startsWith("O manual não está instalado."));
        }
        f.main.setLanguage("en");
    }

};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
