// Ship files in the ship editor: the lock that lets one user edit while others look,
// saving (and what it refuses), undo, and files that the shipment editor reads back.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QProcess>
#include <QUndoStack>
#include <QtTest>
#include <cstdio>
#include <cstring>

#include "core/containers/Carretel.h"
#include "core/formats/ShipFile.h"
#include "core/formats/ShipmentFile.h"
#include "core/shipment/Carregamento.h"
#include "../core/HostileFiles.h"
#include "helpers/HullformTestSupport.h"
#include "desktop/RecentFiles.h"
#include "desktop/ZoomActions.h"
#include "helpers/MenuKeys.h"
#include "helpers/ModalAnswerer.h"
#include "ship_editor/document/ShipDocument.h"
#include "ship_editor/views/ContainersPage.h"
#include "ship_editor/views/GroupsPage.h"
#include "ship_editor/views/ShipView.h"

using namespace spoolmar::hullform;
using namespace HullformTestSupport;

namespace {
// The save question about the file of that name.
QString saveQuestion(const char* name)
{
    return QStringLiteral("Do you want to save the changes to \u201C%1\u201D?").arg(QString::fromUtf8(name));
}
}  // namespace

static QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

static bool writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// A ship editor in a process of its own for the tests: opens the file as the user, says
// "editable" or "readonly", and on "close" (or the end of its input) closes, printing the
// messages it showed.
static int holdShip(int argc, char** argv)
{
    QApplication app(argc, argv);
    initTests();
    ModalAnswerer answers;
    Editor ed(user(argv[3], argv[4]));
    ed.window->openFile(QString::fromLocal8Bit(argv[2]));
    std::printf("%s\n", ed.window->document().isReadOnly() ? "readonly" : "editable");
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin) && std::strncmp(line, "close", 5) != 0) {
    }
    answers.clear();
    ed.window->close();
    for (const QString& t : answers.texts())
        std::printf("%s\n", qPrintable(QString(t).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::fflush(stdout);
    return 0;
}

class TestHullformFiles : public QObject {
    Q_OBJECT

    static QString startHolder(QProcess& p, const QString& file, const char* login, const char* flags)
    {
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--hold-ship"), file, QString::fromLatin1(login), QString::fromLatin1(flags)});
        if (!p.waitForStarted(30000))
            return {};
        while (!p.canReadLine())
            if (!p.waitForReadyRead(60000))
                return {};
        return QString::fromUtf8(p.readLine()).trimmed();
    }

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
        // The message id keeps its old spelling; the English catalogue shows it corrected.
        QCOMPARE(answers.texts(),
                 QStringList{QStringLiteral("This file is already being edited!\nOpening the file for read only.")});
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
        // The question names who holds the file.
        QVERIFY(answers.boxes[0].text.startsWith(QStringLiteral("This file is already being edited by ana (on ")));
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
        // A file whose lock holds the user's own login opens editable without a question;
        // ana is only told that her old lock had been taken over (the file was not touched).
        QVERIFY(writeShipFile(file, sampleShip(), "ana"));
        answers.clear();
        QVERIFY(ana.window->openFile(file));
        QVERIFY(!ana.window->document().isReadOnly());
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Another editor took over the lock of %1; the file was "
                                                             "left as it is there.")
                                                  .arg(file)});
        ana.window->close();
        QCOMPARE(lockInFile(file), std::string());
    }

    // A ship file that does not read: one box with the file and the cause; the ship being
    // edited, and its lock, stay as they were.
    void unreadableShipKeepsTheOpenOne()
    {
        ModalAnswerer answers;
        Editor ed(user("ana", "111"));
        const QString good = ed.path("good.vdn");
        QVERIFY(writeShipFile(good, sampleShip()));
        QVERIFY(ed.window->openFile(good));
        const QString bad = ed.path("bad.vdn");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<SpoolmarShip lock=\"\"><Navio nome=\"N\" fver=\"1\" comp=\"x\" largura=\"6\"/></SpoolmarShip>");
        f.close();
        answers.clear();
        QVERIFY(!ed.window->openFile(bad));
        QCOMPARE(answers.texts(), QStringList{"Corrupted or invalid ship file!\n" + QDir::toNativeSeparators(bad) +
                                              "\nA value in the file is missing or cannot be read: bad number 'x' in "
                                              "attribute 'comp' of <Navio>."});
        QCOMPARE(ed.window->document().fileName(), good);
        QVERIFY(!ed.window->document().isReadOnly());
        QCOMPARE(lockInFile(good), std::string("ana"));
        QCOMPARE(lockInFile(bad), std::string());
        ed.window->close();
    }

    // A file written by somebody else since it was read here is not overwritten unasked;
    // No leaves their file as it is, Yes writes this copy.
    void changedOnDiskIsNotOverwrittenUnasked()
    {
        ModalAnswerer answers;
        Editor ed(user("ana", "111"));
        const QString file = ed.path("v.vdn");
        QVERIFY(writeShipFile(file, sampleShip()));
        QVERIFY(ed.window->openFile(file));
        QVERIFY(ed.window->document().change("x", [](Navio& s) { s.nome = "Ours"; }));
        Navio theirs = sampleShip();
        theirs.nome = "Theirs";
        QVERIFY(writeShipFile(file, theirs, "ana"));

        answers.answerNext(QMessageBox::No);
        QVERIFY(!ed.window->ActSalvarExecute());
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("%1 was changed on disk since it was opened here.\nDo you "
                                                             "want to overwrite it with this copy?")
                                                  .arg(file)});
        Navio back;
        XmlDocument doc;
        doc.fileName = file.toStdString();
        QVERIFY(loadShip(back, doc));
        QCOMPARE(back.nome, std::string("Theirs"));

        answers.clear();
        answers.answerNext(QMessageBox::Yes);
        QVERIFY(ed.window->ActSalvarExecute());
        doc.fileName = file.toStdString();
        QVERIFY(loadShip(back, doc));
        QCOMPARE(back.nome, std::string("Ours"));
        // Saved here: the next save asks nothing.
        answers.clear();
        QVERIFY(ed.window->document().change("y", [](Navio& s) { s.nome = "Ours 2"; }));
        QVERIFY(ed.window->ActSalvarExecute());
        QVERIFY(answers.boxes.isEmpty());
    }

    // Editors in other processes: a second editor of the same login reads only; an
    // administrator is asked, told who holds the file; a killed editor's lock is taken
    // over with a notice; an editor whose lock was taken over neither writes its copy
    // back nor clears the new holder's lock when it closes.
    void editorsInOtherProcesses()
    {
        ModalAnswerer answers;
        QTemporaryDir dir;
        const QString file = dir.filePath("vessel.vdn");
        Navio original = sampleShip();
        original.nome = "Original";
        QVERIFY(writeShipFile(file, original));

        QProcess first;
        QCOMPARE(startHolder(first, file, "shipeditor", "110"), QStringLiteral("editable"));
        QCOMPARE(lockInFile(file), std::string("shipeditor"));
        const QString pid = QString::number(first.processId());
        {
            Editor same(user("shipeditor", "110"));
            QVERIFY(same.window->openFile(file));
            QVERIFY(same.window->document().isReadOnly());
            QVERIFY(same.window->lblReadOnly->text().startsWith(
                QStringLiteral("Read-only: this file is being edited by shipeditor (on ")));
            QCOMPARE(answers.texts(),
                     QStringList{QStringLiteral("This file is already being edited!\nOpening the file for read only.")});
        }
        answers.clear();
        {
            Editor admin(user("admin", "111"));
            answers.answerNext(QMessageBox::No);
            QVERIFY(admin.window->openFile(file));
            QVERIFY(admin.window->document().isReadOnly());
            QVERIFY(answers.boxes[0].text.startsWith(QStringLiteral("This file is already being edited by shipeditor (on ")));
            QVERIFY(answers.boxes[0].text.contains(QStringLiteral("process ") + pid));
        }
        QCOMPARE(lockInFile(file), std::string("shipeditor"));

        // Killed: its lock stays in the file, and the next editor takes it over, told so.
        first.kill();
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(lockInFile(file), std::string("shipeditor"));
        answers.clear();
        {
            Editor planner(user("planner", "110"));
            QVERIFY(planner.window->openFile(file));
            QVERIFY(!planner.window->document().isReadOnly());
            QCOMPARE(answers.boxes.size(), 1);
            QVERIFY(answers.boxes[0].text.contains(QStringLiteral("whose editor is no longer running")));
            QVERIFY(answers.boxes[0].text.contains(QStringLiteral("shipeditor (on ")));
            QCOMPARE(lockInFile(file), std::string("planner"));
        }
        QCOMPARE(lockInFile(file), std::string());

        // Taken over while it runs: the other editor's close leaves the file and the lock alone.
        QProcess second;
        QCOMPARE(startHolder(second, file, "shipeditor", "110"), QStringLiteral("editable"));
        answers.clear();
        Editor admin(user("admin", "111"));
        answers.answerNext(QMessageBox::Yes);
        QVERIFY(admin.window->openFile(file));
        QVERIFY(!admin.window->document().isReadOnly());
        QVERIFY(admin.window->document().change("x", [](Navio& s) { s.nome = "Admin's"; }));
        QVERIFY(admin.window->ActSalvarExecute());
        second.write("close\n");
        second.closeWriteChannel();
        QVERIFY(second.waitForFinished(60000));
        const QString told = QString::fromUtf8(second.readAllStandardOutput());
        QVERIFY2(told.contains(QStringLiteral("Another editor took over the lock")), qPrintable(told));
        QCOMPARE(lockInFile(file), std::string("admin"));
        QVERIFY(QFile::exists(file + QStringLiteral(".lock")));
        Navio back;
        XmlDocument doc;
        doc.fileName = file.toStdString();
        QVERIFY(loadShip(back, doc));
        QCOMPARE(back.nome, std::string("Admin's"));
        admin.window->close();
        QCOMPARE(lockInFile(file), std::string());
        QVERIFY(!QFile::exists(file + QStringLiteral(".lock")));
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
        QVERIFY(!dora.window->document().change("x", [](Navio& s) { s.nome = "changed"; }));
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
        // One style in the three programs: the document's name, its mark, the program.
        const QString title = w.windowTitle();
        QVERIFY2(title.startsWith(QStringLiteral("New File[*] - Spoolmar - ")), qPrintable(title));
        QVERIFY(!w.isWindowModified());
        QCOMPARE(w.txtNome->text(), QStringLiteral("New Ship"));

        w.tabContainers->addContainer(kReel);
        QCOMPARE(w.windowTitle(), title);
        QVERIFY(w.isWindowModified());
        ed.nextSaveName = ed.path("new.vdn");
        QVERIFY(!w.ActSalvarExecute());
        // The refusal names the reels that lack a type.
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("All Reels must have at least one Reel Type "
                                                             "selected!\nFile not saved!\n\nReels without a reel "
                                                             "type: \u201CNew Reel 1\u201D")});
        QVERIFY(!QFile::exists(ed.nextSaveName));

        w.tabContainers->addReelType();
        w.tabContainers->selectContainer(QStringLiteral("New Reel 1"));
        w.tabContainers->lstCarreteis->item(0)->setCheckState(Qt::Checked);
        w.tabContainers->confirm();
        QVERIFY(w.ActSalvarExecute());
        QCOMPARE(w.windowTitle(), QStringLiteral("new.vdn[*] - ") + title.section(QStringLiteral(" - "), 1));
        QCOMPARE(w.windowFilePath(), ed.nextSaveName);
        QVERIFY(!w.isWindowModified());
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

    // A save the file system refuses: one box that names the file and why, the files on disk
    // as they were, and the ship still modified with its changes and its own file's lock.
    void refusedSaveShowsOneBoxAndKeepsTheFiles_data()
    {
        QTest::addColumn<QString>("target");  // relative to the test folder; "" is the open file
        QTest::addColumn<QString>("starts");
        QTest::newRow("a folder") << "folder.vdn" << "%1 is not a regular file";
        QTest::newRow("inside a plain file") << "plain/x.vdn" << "Could not write %1";
    }
    void refusedSaveShowsOneBoxAndKeepsTheFiles()
    {
        QFETCH(QString, target);
        QFETCH(QString, starts);
        ModalAnswerer answers;
        Editor ed(user("ana", "111"));
        const QString file = ed.path("v.vdn");
        QVERIFY(writeShipFile(file, sampleShip()));
        QVERIFY(QDir(ed.dir.path()).mkpath(QStringLiteral("folder.vdn")));
        QVERIFY(writeText(ed.path("plain"), "x"));
        QVERIFY(ed.window->openFile(file));
        const QByteArray before = fileBytes(file);
        ed.window->tabContainers->addContainer(kBasket);

        answers.clear();
        ed.nextSaveName = ed.path(target);
        QVERIFY(!ed.window->ActSalvarComoExecute());
        QCOMPARE(answers.boxes.size(), 1);
        QCOMPARE(answers.boxes[0].icon, QMessageBox::Critical);
        const QString shownTarget = QDir::toNativeSeparators(ed.nextSaveName);
        QVERIFY2(answers.boxes[0].text.startsWith(starts.arg(shownTarget)), qPrintable(answers.boxes[0].text));
        QVERIFY2(answers.boxes[0].text.contains(QStringLiteral("as it was")) ||
                     answers.boxes[0].text.contains(QStringLiteral("Nothing was saved")),
                 qPrintable(answers.boxes[0].text));
        QCOMPARE(fileBytes(file), before);
        QVERIFY(QFileInfo(ed.path("folder.vdn")).isDir());
        QCOMPARE(fileBytes(ed.path("plain")), QByteArray("x"));
        QCOMPARE(ed.window->document().fileName(), file);
        QVERIFY(ed.window->document().isModified());
        QCOMPARE(lockInFile(file), std::string("ana"));
    }

    // Closing gives the file's lock back; a file that another program has since spoiled
    // cannot take it, and the user is told which file and why (once), while a file that is
    // simply gone needs nothing. Whatever is on disk stays as it is.
    void lockGivenBackOnlyToAShipFile_data()
    {
        QTest::addColumn<QByteArray>("replacement");  // empty: the file is removed
        QTest::addColumn<QStringList>("lines");       // the message's lines; none: no message
        QTest::newRow("spoiled") << QByteArray("<SpoolmarShip lock=\"ana\">")
                                 << QStringList{QStringLiteral("Corrupted or invalid ship file!"), QStringLiteral("%1"),
                                                QStringLiteral("The file is not well-formed XML: ")};
        QTest::newRow("gone") << QByteArray() << QStringList{};
    }
    void lockGivenBackOnlyToAShipFile()
    {
        QFETCH(QByteArray, replacement);
        QFETCH(QStringList, lines);
        ModalAnswerer answers;
        Editor ed(user("ana", "111"));
        const QString path = ed.path("v.vdn");
        QVERIFY(writeShipFile(path, sampleShip()));
        QVERIFY(ed.window->openFile(path));
        QCOMPARE(lockInFile(path), std::string("ana"));
        QVERIFY(QFile::remove(path));
        if (!replacement.isEmpty())
            QVERIFY(writeText(path, replacement));
        answers.clear();
        QVERIFY(ed.window->close());
        QCOMPARE(answers.boxes.size(), lines.isEmpty() ? 0 : 1);
        if (!lines.isEmpty()) {
            const QStringList shown = answers.boxes[0].text.split(QLatin1Char('\n'));
            QCOMPARE(shown.size(), lines.size());
            QCOMPARE(shown[0], lines[0]);
            QCOMPARE(shown[1], QDir::toNativeSeparators(path));
            QVERIFY2(shown[2].startsWith(lines[2]), qPrintable(shown[2]));
            QCOMPARE(answers.boxes[0].icon, QMessageBox::Critical);
        }
        QCOMPARE(fileBytes(path), replacement);
    }

    // Giving the lock back on close changes the lock alone: a note another person added
    // to the file while it was held stays, byte for byte.
    void lockGivenBackKeepsWhatOthersWrote()
    {
        ModalAnswerer answers;
        Editor ed(user("ana", "111"));
        const QString path = ed.path("v.vdn");
        QVERIFY(writeShipFile(path, sampleShip()));
        QVERIFY(ed.window->openFile(path));
        QCOMPARE(lockInFile(path), std::string("ana"));
        QByteArray text = fileBytes(path);
        const int at = text.indexOf("<Navio");
        QVERIFY(at > 0);
        text.insert(at, "<!-- reel 3 checked on deck -->\n\t");
        QVERIFY(writeText(path, text));
        answers.clear();
        QVERIFY(ed.window->close());
        QCOMPARE(answers.boxes.size(), 0);
        QByteArray expected = text;
        expected.replace("lock=\"ana\"", "lock=\"\"");
        QCOMPARE(fileBytes(path), expected);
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
        answers.answerNext(QMessageBox::Save);
        ed.window->ActNovoExecute();
        QCOMPARE(answers.boxes.size(), 2);
        QCOMPARE(answers.boxes[0].text, saveQuestion("v.vdn"));
        QCOMPARE(answers.boxes[0].detail, QStringLiteral("Your changes will be lost if you don't save them."));
        QVERIFY(answers.boxes[1].text.startsWith(QStringLiteral("All Reels must have")));
        QCOMPARE(ed.window->document().state(), ShipDocument::State::File);
        QVERIFY(ed.window->document().ship().findContainer("New Reel 1"));
        QCOMPARE(lockInFile(file), std::string("ana"));

        // Discard lets the changes go and gives the file back.
        answers.clear();
        answers.answerNext(QMessageBox::Discard);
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
        answers.answerNext(QMessageBox::Save);
        if (asker == "new")
            w.ActNovoExecute();
        else if (asker == "open")
            QVERIFY(!w.ActAbrirExecute());
        else
            QVERIFY(!w.close());
        QCOMPARE(answers.texts(), QStringList{saveQuestion("New File")});
        QCOMPARE(w.document().state(), ShipDocument::State::NewShip);
        QVERIFY(w.document().isModified());
        QVERIFY(w.document().ship().findContainer("New Basket 1"));
        QVERIFY(w.isWindowModified());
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
        answers.answerNext(QMessageBox::Save);
        QVERIFY(ed.window->openFile(file));
        // The save question alone: the new basket is a valid one from the start.
        QCOMPARE(answers.boxes.size(), 1);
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
        QVERIFY(!w.isWindowModified());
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

    // Edits typed but not confirmed (the ship's name without Enter, the container form
    // without Ok) are never dropped: closing asks to save them, and Save (Ctrl+S with the
    // cursor still in the field) writes what the fields show. A value the form refuses
    // keeps the window open.
    void unconfirmedEditsAreNotDropped_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byClosing");
        QTest::addColumn<bool>("saved");
        QTest::newRow("name, closing") << "txtNome" << "Typed Name" << true << true;
        QTest::newRow("name, Ctrl+S") << "txtNome" << "Typed Name" << false << true;
        QTest::newRow("container x, closing") << "txtContX" << "12.5" << true << true;
        QTest::newRow("container x, Ctrl+S") << "txtContX" << "12.5" << false << true;
        QTest::newRow("refused value, closing") << "txtContX" << "abc" << true << false;
    }

    void unconfirmedEditsAreNotDropped()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, byClosing);
        QFETCH(bool, saved);
        ModalAnswerer answers;
        Editor ed(user("ana", "111"));
        const QString file = ed.path("v.vdn");
        QVERIFY(writeShipFile(file, sampleShip()));
        QVERIFY(ed.window->openFile(file));
        ed.window->show();
        QLineEdit* edit = ed.window->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        if (field != QLatin1String("txtNome")) {
            ed.window->pages->setCurrentWidget(ed.window->tabContainers);
            ed.window->tabContainers->selectContainer(QStringLiteral("Reel B"));
        }
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QVERIFY(!ed.window->document().isModified());
        QVERIFY(ed.window->ActSalvar->isEnabled());
        if (byClosing) {
            // The form's edits are asked about first (the ship's name has no form), then
            // the save; a value the form refuses keeps the window open.
            const bool form = field != QLatin1String("txtNome");
            if (form)
                answers.answerNext(QMessageBox::Apply);
            answers.answerNext(QMessageBox::Save);
            QCOMPARE(ed.window->close(), saved);
            QStringList asked;
            if (form)
                asked << QStringLiteral("Apply the changes to \u201CReel B\u201D?");
            if (saved)
                asked << saveQuestion("v.vdn");
            else
                asked << QStringLiteral("\"abc\" is not a number");
            QCOMPARE(answers.texts().mid(0, 1), asked.mid(0, 1));
            QCOMPARE(answers.boxes.size(), 2 - (form ? 0 : 1));
            QVERIFY2(answers.texts().at(answers.boxes.size() - 1).startsWith(asked.last()),
                     qPrintable(answers.texts().join(" | ")));
        } else {
            // As Ctrl+S does: the field keeps the focus, no editing-finished comes first.
            ed.window->ActSalvar->trigger();
            QVERIFY(answers.boxes.isEmpty());
        }
        Navio ship;
        XmlDocument doc;
        doc.fileName = file.toStdString();
        QVERIFY(loadShip(ship, doc));
        if (!saved) {
            QVERIFY(ed.window->tabContainers->isDirty());
            QCOMPARE(edit->text(), typed);
        } else if (field == QLatin1String("txtNome")) {
            QCOMPARE(QString::fromStdString(ship.nome), typed);
        } else {
            QCOMPARE(ship.findContainer("Reel B")->x, typed.toDouble());
        }
    }

    // The menus a keyboard user walks, in both languages, as in the other two programs:
    // File, Edit, Settings, Help; a mnemonic on every item, none twice in one menu; New,
    // Open, Save, Save As, Exit, Undo and Redo with the platform's keys (Ctrl+Q quits);
    // the pages' add, remove and edit commands in the Edit menu with the list keys.
    void menusAndStandardKeys()
    {
        ModalAnswerer answers;
        Editor ed(user("ana", "111"));
        TfrmMain& w = *ed.window;
        for (const char* lang : {"en", "pt_BR"}) {
            w.setLanguage(lang);
            QCOMPARE(MenuKeys::mnemonicProblems(w), QStringList());
        }
        w.setLanguage("en");
        QCOMPARE(MenuKeys::menuTitles(w), QStringList({"&File", "&Edit", "&View", "&Settings", "&Help"}));
        QMenu* file = w.menuBar()->actions().first()->menu();
        QCOMPARE(file->actions().mid(0, 5), QList<QAction*>({w.ActNovo, w.ActAbrir, w.recentFiles->menu()->menuAction(),
                                                             w.ActSalvar, w.ActSalvarComo}));
        QCOMPARE(file->actions().last(), w.ActFechar);
        QCOMPARE(MenuKeys::keyProblems({{w.ActNovo, QKeySequence::New},
                                        {w.ActAbrir, QKeySequence::Open},
                                        {w.ActSalvar, QKeySequence::Save},
                                        {w.ActSalvarComo, QKeySequence::SaveAs},
                                        {w.ActFechar, QKeySequence::Quit},
                                        {w.ActDesfazer, QKeySequence::Undo},
                                        {w.ActRefazer, QKeySequence::Redo},
                                        {w.zoom->zoomIn(), QKeySequence::ZoomIn},
                                        {w.zoom->zoomOut(), QKeySequence::ZoomOut},
                                        {w.ActManual, QKeySequence::HelpContents}}),
                 QStringList());

        // The pages' commands are in the Edit menu too, after Undo and Redo, with the
        // list keys: Ins adds, Del removes, F2 edits.
        ContainersPage& cont = *w.tabContainers;
        QMenu* edit = w.menuBar()->actions().at(1)->menu();
        QList<QAction*> commands;
        for (QAction* a : edit->actions())
            if (!a->isSeparator())
                commands << a;
        QCOMPARE(commands, QList<QAction*>({w.ActDesfazer, w.ActRefazer, cont.ActContAddCarr, cont.ActContAddCesto,
                                            cont.ActContAddCarrossel, cont.ActContRemove, cont.ActCarrAdd,
                                            cont.ActCarrEditar, cont.ActCarrRemove, w.tabGroups->ActGrupoAdd,
                                            w.tabGroups->ActGrupoRemove}));
        const QKeySequence ins(Qt::Key_Insert), del(Qt::Key_Delete), f2(Qt::Key_F2);
        const QList<QPair<QAction*, QKeySequence>> listKeys = {
            {cont.ActContAddCarr, ins}, {cont.ActContRemove, del}, {cont.ActCarrAdd, ins},
            {cont.ActCarrRemove, del},  {cont.ActCarrEditar, f2},  {w.tabGroups->ActGrupoAdd, ins},
            {w.tabGroups->ActGrupoRemove, del}};
        for (const auto& [a, key] : listKeys)
            QVERIFY2(a->shortcut() == key, qPrintable(a->objectName()));

        w.ActAtalhos->trigger();
        QVERIFY(MenuKeys::keysListed(w, "ActContAddCarr").contains("Ins"));
        QVERIFY(MenuKeys::keysListed(w, "ActFechar").contains("Ctrl+Q"));
        QVERIFY(MenuKeys::keysListed(w, "ActDesfazer").contains("Ctrl+Z"));
        w.findChild<spoolmar::ShortcutsDialog*>()->close();

        // Ctrl+Q ends the program as Exit does (nothing to ask about here).
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!w.isVisible());
    }

    // Ship files holding values that cannot be true: each opens with one warning that
    // names the element and the attribute, keeps every reel type and container as the
    // file has them, and leaves the file as it was once closed; a value that is no
    // number at all is refused with a message that names the attribute.
    void hostileFilesOpenWithAWarningOrAreRefused()
    {
        const std::string demo = hostile::readText(SPOOLMAR_EXAMPLES "/demo-vessel.vdn");
        QTemporaryDir dir;
        const QString file = dir.filePath("hostile.vdn");
        for (const hostile::EditorCase& c : hostile::shipCases()) {
            const std::string text = hostile::editedText(demo, c.edits);
            const QByteArray bytes = QByteArray::fromStdString(text);
            ModalAnswerer answers;
            {
                Editor ed(user("ana", "111"));
                {
                    QFile out(file);
                    QVERIFY(out.open(QIODevice::WriteOnly));
                    out.write(bytes);
                }
                const bool opened = ed.window->openFile(file);
                QVERIFY2(answers.boxes.size() == 1, c.what);
                const QString said = answers.boxes[0].text;
                if (c.line.empty()) {
                    QVERIFY2(!opened && !ed.window->document().hasShip(), c.what);
                    QVERIFY2(said.contains(QString::fromStdString(c.refusal)), qPrintable(c.what + (": " + said)));
                } else {
                    QVERIFY2(opened, c.what);
                    QCOMPARE(answers.boxes[0].icon, QMessageBox::Warning);
                    QVERIFY2(said.contains(QString::fromStdString(c.line) + " "), qPrintable(c.what + ("\n" + said)));
                    const Navio& ship = ed.window->document().ship();
                    QVERIFY2(ship.carretelTipos.size() == 3 && ship.containers.size() == 5, c.what);
                    // Reel 2 keeps the reel type the file names, whatever the others are called.
                    const auto* reel2 = dynamic_cast<const Carretel*>(ship.findContainer("Reel 2"));
                    QVERIFY2(reel2 && reel2->carr && reel2->carr->id == 2, c.what);
                }
            }
            QFile back(file);
            QVERIFY(back.open(QIODevice::ReadOnly));
            QVERIFY2(back.readAll() == bytes, c.what);
        }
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

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "--hold-ship") == 0)
        return holdShip(argc, argv);
    QApplication app(argc, argv);
    TestHullformFiles t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_hullform_files.moc"
