// Ship files in the ship editor: the lock that lets one user edit while others look,
// saving (and what it refuses), undo, and files that the shipment editor reads back.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QProcess>
#include <QUndoStack>
#include <QtTest>

#include "core/containers/Carretel.h"
#include "core/files/ShipFile.h"
#include "core/files/ShipmentFile.h"
#include "core/shipment/Carregamento.h"
#include "helpers/HullformTestSupport.h"
#include "helpers/ModalAnswerer.h"
#include "ship_editor/document/ShipDocument.h"
#include "ship_editor/views/ContainersPage.h"
#include "ship_editor/views/ShipView.h"

using namespace spoolmar::hullform;
using namespace HullformTestSupport;

class TestHullformFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { initTests(); }

    // Two editors on one file: the first holds it; the second reads it only, unless
    // its user has all three rights and takes it over after the question.
    void twoEditorsOnOneFile()
    {
        ModalAnswerer answers;
        Editor ana(user("ana", "111"));
        const QString file = ana.path("vessel.vdn");
        QVERIFY(writeShipFile(file, sampleShip()));

        QVERIFY(ana.window->openFile(file));
        QVERIFY(!ana.window->document().isReadOnly());
        QCOMPARE(lockInFile(file), std::string("ana"));
        QVERIFY(answers.boxes.isEmpty());

        // Edit right without all three flags: read-only with the message, no question.
        Editor bob(user("bob", "110"));
        QVERIFY(bob.window->openFile(file));
        QVERIFY(bob.window->document().isReadOnly());
        QCOMPARE(answers.texts(),
                 QStringList{QStringLiteral("This file is already being edited!\nOpenning the file for read only.")});
        QVERIFY(bob.window->lblReadOnly->text().contains(QStringLiteral("ana")));
        QVERIFY(!bob.window->ActSalvarComo->isEnabled());
        QVERIFY(!bob.window->btShapeFile->isEnabled());
        QCOMPARE(lockInFile(file), std::string("ana"));

        // All three: the question; No keeps it read-only, Yes takes the file over.
        answers.clear();
        Editor carla(user("carla", "111"));
        answers.answerNext(QMessageBox::No);
        QVERIFY(carla.window->openFile(file));
        QVERIFY(carla.window->document().isReadOnly());
        QCOMPARE(answers.boxes.size(), 2);
        QVERIFY(answers.boxes[0].text.startsWith(QStringLiteral("This file is already being edited!\nDo you still")));
        QCOMPARE(lockInFile(file), std::string("ana"));
        answers.clear();
        answers.answerNext(QMessageBox::Yes);
        QVERIFY(carla.window->openFile(file));
        QVERIFY(!carla.window->document().isReadOnly());
        QCOMPARE(answers.boxes.size(), 1);
        QCOMPARE(lockInFile(file), std::string("carla"));

        // The reader closes: nothing written. The holder starts a new ship: lock given back.
        bob.window->close();
        QCOMPARE(lockInFile(file), std::string("carla"));
        carla.window->ActNovoExecute();
        QCOMPARE(lockInFile(file), std::string());
        // A file whose lock holds the user's own login opens editable without a word.
        QVERIFY(writeShipFile(file, sampleShip(), "ana"));
        answers.clear();
        QVERIFY(ana.window->openFile(file));
        QVERIFY(!ana.window->document().isReadOnly());
        QVERIFY(answers.boxes.isEmpty());
        ana.window->close();
        QCOMPARE(lockInFile(file), std::string());
    }

    // A user without the right to edit ships: no New, no ships folder, every file read-only
    // without the "already being edited" message, and the file never touched.
    void userWithoutTheEditRight()
    {
        ModalAnswerer answers;
        Editor dora(user("dora", "101"));
        QCOMPARE(answers.texts(),
                 QStringList{QStringLiteral(
                     "You don't have permission to edit ships, all open files are for read only.")});
        QVERIFY(!dora.window->ActNovo->isEnabled());
        QVERIFY(!dora.window->ActPastaNavios->isEnabled());
        const QString file = dora.path("locked.vdn");
        QVERIFY(writeShipFile(file, sampleShip(), "someone"));
        const QByteArray before = [&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        answers.clear();
        QVERIFY(dora.window->openFile(file));
        QVERIFY(dora.window->document().isReadOnly());
        QVERIFY(answers.boxes.isEmpty());
        QVERIFY(!dora.window->tabContainers->ActContAddCarr->isEnabled());
        QVERIFY(!dora.window->document().change(QStringLiteral("x"), [](Navio& s) { s.nome = "changed"; }));
        QVERIFY(!dora.window->ActSalvarExecute());
        dora.window->close();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // New, change, save: the caption follows, a reel without reel types blocks the save,
    // the saved file reads back and carries the user's lock until the window closes.
    void newShipSaved()
    {
        ModalAnswerer answers;
        Editor ed(user("ana", "111"));
        TfrmMain& w = *ed.window;
        w.ActNovoExecute();
        const QString title = w.windowTitle();
        QVERIFY(title.endsWith(QStringLiteral(" - New File")));
        QCOMPARE(w.txtNome->text(), QStringLiteral("New Ship"));

        w.tabContainers->addContainer(kReel);
        QCOMPARE(w.windowTitle(), title + QStringLiteral("(*)"));
        ed.nextSaveName = ed.path("new.vdn");
        QVERIFY(!w.ActSalvarExecute());
        QCOMPARE(answers.texts(), QStringList{QStringLiteral(
                                      "All Reels must have at least one Reel Type selected!\nFile not saved!")});
        QVERIFY(!QFile::exists(ed.nextSaveName));

        w.tabContainers->addReelType();
        w.tabContainers->selectContainer(QStringLiteral("New Reel 1"));
        w.tabContainers->lstCarreteis->item(0)->setCheckState(Qt::Checked);
        w.tabContainers->confirm();
        QVERIFY(w.ActSalvarExecute());
        QCOMPARE(w.windowTitle(), w.windowTitle().section(QStringLiteral(" - "), 0, 1) + QStringLiteral(" - ") +
                                      ed.nextSaveName);
        QCOMPARE(lockInFile(ed.nextSaveName), std::string("ana"));

        Navio back;
        XmlDocument doc;
        doc.fileName = ed.nextSaveName.toStdString();
        QVERIFY(loadShip(back, doc));
        QCOMPARE(back.nome, std::string("New Ship"));
        QCOMPARE(back.numContainers(), 1);
        auto* reel = dynamic_cast<Carretel*>(back.containerAt(0));
        QVERIFY(reel && reel->carr && reel->carr->nome == "Reel Type 1");

        // Save As elsewhere leaves the first file free for others.
        const QString first = ed.nextSaveName;
        ed.nextSaveName = ed.path("copy.vdn");
        QVERIFY(w.ActSalvarComoExecute());
        QCOMPARE(lockInFile(first), std::string());
        QCOMPARE(lockInFile(ed.nextSaveName), std::string("ana"));
        // Never over a file that another user is editing.
        const QString theirs = ed.path("theirs.vdn");
        QVERIFY(writeShipFile(theirs, sampleShip(), "bob"));
        answers.clear();
        ed.nextSaveName = theirs;
        QVERIFY(!w.ActSalvarComoExecute());
        QCOMPARE(answers.boxes.size(), 1);
        QCOMPARE(lockInFile(theirs), std::string("bob"));
        QCOMPARE(w.document().fileName(), ed.path("copy.vdn"));
    }

    // Yes to the save question while a reel has no reel type: the refusal, and the ship
    // stays with its changes and its lock, so the work is not lost.
    void saveQuestionWithARefusedSave()
    {
        ModalAnswerer answers;
        Editor ed(user("ana", "111"));
        const QString file = ed.path("v.vdn");
        QVERIFY(writeShipFile(file, sampleShip()));
        QVERIFY(ed.window->openFile(file));
        ed.window->tabContainers->addContainer(kReel);
        answers.answerNext(QMessageBox::Yes);
        ed.window->ActNovoExecute();
        QCOMPARE(answers.boxes.size(), 2);
        QCOMPARE(answers.boxes[0].text, QStringLiteral("The file has been modified. Do you wish to save it?"));
        QVERIFY(answers.boxes[1].text.startsWith(QStringLiteral("All Reels must have")));
        QCOMPARE(ed.window->document().state(), ShipDocument::State::File);
        QVERIFY(ed.window->document().ship().findContainer("New Reel 1"));
        QCOMPARE(lockInFile(file), std::string("ana"));

        // No lets the changes go and gives the file back.
        answers.clear();
        answers.answerNext(QMessageBox::No);
        ed.window->ActNovoExecute();
        QCOMPARE(ed.window->document().state(), ShipDocument::State::NewShip);
        QCOMPARE(lockInFile(file), std::string());

        // Cancel keeps the ship.
        ed.window->tabContainers->addContainer(kBasket);
        answers.clear();
        answers.answerNext(QMessageBox::Cancel);
        QVERIFY(!ed.window->close());
        QCOMPARE(ed.window->document().ship().numContainers(), 1);
    }

    // A ship never saved: Yes to the save question and then Cancel in the file dialog
    // keeps the ship and its changes, whether New, Open or closing asked.
    void saveQuestionOnANewShipWithTheFileDialogCancelled_data()
    {
        QTest::addColumn<QString>("asker");
        for (const char* a : {"new", "open", "close"})
            QTest::newRow(a) << QString(a);
    }
    void saveQuestionOnANewShipWithTheFileDialogCancelled()
    {
        QFETCH(QString, asker);
        ModalAnswerer answers;
        Editor ed(user("ana", "111"));
        TfrmMain& w = *ed.window;
        w.ActNovoExecute();
        w.tabContainers->addContainer(kBasket);
        const QString other = ed.path("other.vdn");
        QVERIFY(writeShipFile(other, sampleShip()));
        w.chooseOpenFile = [&](const QString&) { return other; };
        ed.nextSaveName.clear();  // the file dialog cancelled
        answers.answerNext(QMessageBox::Yes);
        if (asker == "new")
            w.ActNovoExecute();
        else if (asker == "open")
            QVERIFY(!w.ActAbrirExecute());
        else
            QVERIFY(!w.close());
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("The file has been modified. Do you wish to save it?")});
        QCOMPARE(w.document().state(), ShipDocument::State::NewShip);
        QVERIFY(w.document().isModified());
        QVERIFY(w.document().ship().findContainer("New Basket 1"));
        QVERIFY(w.windowTitle().endsWith(QStringLiteral("(*)")));
        QCOMPARE(lockInFile(other), std::string());
    }

    // Opening the file being edited, saving it at the question: the saved ship opens,
    // and the file keeps the change.
    void reopenAfterSavingAtTheQuestion()
    {
        ModalAnswerer answers;
        Editor ed(user("ana", "111"));
        const QString file = ed.path("v.vdn");
        QVERIFY(writeShipFile(file, sampleShip()));
        QVERIFY(ed.window->openFile(file));
        ed.window->tabContainers->addContainer(kBasket);
        answers.answerNext(QMessageBox::Yes);
        QVERIFY(ed.window->openFile(file));
        // The save question, then the warning that the new basket has no size yet.
        QCOMPARE(answers.boxes.size(), 2);
        QVERIFY(answers.boxes[1].text.contains("basket \"New Basket 1\": diamInt must be below 1."));
        QVERIFY(ed.window->document().ship().findContainer("New Basket 1"));
        QVERIFY(!ed.window->document().isReadOnly());
        Navio back;
        XmlDocument doc;
        doc.fileName = file.toStdString();
        QVERIFY(loadShip(back, doc));
        QVERIFY(back.findContainer("New Basket 1"));
        QCOMPARE(back.lock, std::string("ana"));
    }

    // Every change is one undo step; undoing back to the saved state clears the mark.
    void undoAndRedo()
    {
        Editor ed(user("ana", "111"));
        TfrmMain& w = *ed.window;
        w.ActNovoExecute();
        w.tabContainers->addContainer(kBasket);
        w.tabContainers->addContainer(kCarousel);
        QCOMPARE(w.document().ship().numContainers(), 2);
        QVERIFY(w.ActDesfazer->isEnabled());
        QVERIFY(w.ActDesfazer->text().contains(QStringLiteral("Add Carousel")));
        w.ActDesfazer->trigger();
        QCOMPARE(w.document().ship().numContainers(), 1);
        QCOMPARE(w.tabContainers->lstContainers->count(), 1);
        QCOMPARE(w.tabView->markerCount(), 1);
        w.ActDesfazer->trigger();
        QVERIFY(!w.document().isModified());
        QVERIFY(!w.windowTitle().endsWith(QStringLiteral("(*)")));
        w.ActRefazer->trigger();
        w.ActRefazer->trigger();
        QCOMPARE(w.document().ship().numContainers(), 2);
        QCOMPARE(w.document().ship().containerAt(1)->nome, std::string("New Carousel 1"));
    }

    // Set Ships Folder writes the folder into the folder settings, keeping what else is there.
    void shipsFolder()
    {
        Editor ed(user("ana", "111"));
        QFile ini(ed.path("Paths.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[PATHS]\nestruturas=/data/structures.xml\nnavios=/old/ships\nusuarios=/data/users.dat\n");
        ini.close();
        const QString folder = ed.path("ships");
        ed.window->chooseFolder = [&](const QString& start) {
            return start == ed.dir.path() ? folder : QString();
        };
        ed.window->ActPastaNavios->trigger();
        ConfigPaths back;
        back.arqIni = ed.path("Paths.ini").toStdString();
        back.ler();
        QCOMPARE(back.navios, folder.toStdString());
        QCOMPARE(back.estruturas, std::string("/data/structures.xml"));
        QCOMPARE(ed.window->paths.navios, folder.toStdString());
    }

    // What the ship editor writes, the shipment editor takes: a shipment made on the ship
    // saves and reads back, and the command-line checker reads the ship file.
    void writtenFilesReadBackInTheShipmentEditor()
    {
        ModalAnswerer answers;
        Editor ed(user("ana", "111"));
        const QString file = ed.path("sample.vdn");
        QVERIFY(writeShipFile(file, sampleShip()));
        QVERIFY(ed.window->openFile(file));
        ed.window->txtNome->setText(QStringLiteral("Renamed"));
        emit ed.window->txtNome->editingFinished();
        QVERIFY(ed.window->ActSalvarExecute());

        Navio ship;
        XmlDocument doc;
        doc.fileName = file.toStdString();
        QVERIFY(loadShip(ship, doc));
        QCOMPARE(ship.nome, std::string("Renamed"));
        QCOMPARE(ship.numContainers(), 4);
        QCOMPARE(ship.numGrupos(), 1);
        QCOMPARE(ship.grupos[0].membros.size(), size_t(2));
        Carregamento shipment(ship);
        XmlDocument out;
        out.fileName = ed.path("shipment.vdf").toStdString();
        QVERIFY(writeShipment(shipment, out));
        Carregamento back;
        XmlDocument in;
        in.fileName = out.fileName;
        QVERIFY(readShipment(back, in));
        QCOMPARE(back.navio.numContainers(), 4);
        QCOMPARE(back.navio.findContainer("Reel B")->diamExt, 4000.0);

        QProcess cli;
        cli.start(QStringLiteral(SPOOLMAR_CLI), {QStringLiteral("check"), file});
        QVERIFY(cli.waitForFinished(60000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        QVERIFY(answers.boxes.isEmpty());
    }
};

QTEST_MAIN(TestHullformFiles)
#include "tst_hullform_files.moc"
