// Never losing a day's work: recovery copies of unsaved documents that outlive a killed
// program, writes that never overwrite somebody else's change unasked, and file locks
// that say who edits a file and where. Real files, and real processes for the program
// that holds a copy or a lock (this test started again as a helper, then killed).
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include "core/formats/ShipmentFile.h"
#include "core/formats/XmlDocument.h"
#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "desktop/DiskChangeQuestions.h"
#include "desktop/DiskWatch.h"
#include "desktop/LineDiff.h"
#include "desktop/RecoveryStore.h"
#include "desktop/UndoMenuActions.h"
#include "pipebook/document/StructureDocument.h"
#include "pipebook/mainwindow/DatabaseFiles.h"
#include "qtadapter/FileEditLock.h"
#include "qtadapter/QtTranslation.h"
#include "ship_editor/document/ShipDocument.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/shipment/ShipmentWindowOpening.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"

using namespace spoolmar;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate keeps a shorter write from leaving the tail of the earlier bytes; true only when every
// byte was written.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Every field except the code is the same on each call, so two structures made here differ only by
// code.
Estrutura structure(const std::string& code)
{
    Estrutura e;
    e.cod = code;
    e.diamExt = 200;
    e.diamInt = 150;
    e.mbr = 1500;
    e.pCheia = 60;
    e.pVazia = 50;
    return e;
}

// Writes a shipment straight through writeShipment, with no document involved. It returns the path
// on success and an empty string on failure, which callers test with isEmpty.
QString writeNewShipment(const QString& path)
{
    Navio ship;
    ship.nome = "Vessel";
    Carregamento shipment(ship);
    shipment.setNome("Voyage");
    XmlDocument xml;
    xml.fileName = path.toStdString();
    return writeShipment(shipment, xml) ? path : QString();
}

// One program's document as its program edits and saves it; `marker` is a text the file
// holds after edit(n).
struct Subject {
    // Owns the window or document; doc points into it and is valid only while owner lives.
    // Assigning an empty Subject destroys the document, which the autosave test uses as closing
    // it.
    std::shared_ptr<QObject> owner;
    EditDocument* doc = nullptr;
    std::function<bool(int)> edit;
    std::function<bool()> save;
};

// marker(3) is "Mark3"; tests look for this text in saved files and in recovery copies.
std::string marker(int n) { return "Mark" + std::to_string(n); }

// Spoolmar saves through its shipment window.
Subject shipmentSubject(const QString& path)
{
    // On failure the Subject keeps a null doc, which the tests check with QVERIFY(s.doc).
    Subject s;
    if (writeNewShipment(path).isEmpty())
        return s;
    // The window comes back in a unique_ptr and is released into a shared_ptr so it fits the owner
    // field.
    std::shared_ptr<TfrmCarregamento> w(openShipmentWindow(path).window.release());
    if (!w)
        return s;
    s.owner = w;
    s.doc = &w->document();
    // The lambdas capture the raw pointer, not the shared_ptr, so they do not keep the window
    // alive once owner is reset.
    TfrmCarregamento* win = w.get();
    s.edit = [win](int n) { return win->document().rename(marker(n)); };
    s.save = [win] { return win->save(); };
    return s;
}

Subject shipSubject(const QString& path)
{
    auto d = std::make_shared<hullform::ShipDocument>();
    d->newShip("Vessel");
    Subject s;
    s.owner = d;
    s.doc = d.get();
    hullform::ShipDocument* doc = d.get();
    s.edit = [doc](int n) { return doc->change("Rename", [n](Navio& ship) { ship.nome = marker(n); }); };
    // A ship still in the NewShip state has no file, so the first save goes through saveAs(path);
    // after that the state changes and later saves use save.
    s.save = [doc, path] {
        return static_cast<bool>(doc->state() == hullform::ShipDocument::State::NewShip ? doc->saveAs(path) : doc->save());
    };
    return s;
}

Subject structuresSubject(const QString& path)
{
    auto d = std::make_shared<pipebook::StructureDocument>();
    // The database is given its file here, so save works from the first call.
    d->newDatabase(path);
    Subject s;
    s.owner = d;
    s.doc = d.get();
    pipebook::StructureDocument* doc = d.get();
    // Success is judged by the count growing by one, because addStructure's result is not used.
    s.edit = [doc](int n) {
        const int before = doc->count();
        doc->addStructure(structure(marker(n)));
        return doc->count() == before + 1;
    };
    s.save = [doc] { return static_cast<bool>(doc->save()); };
    return s;
}

using Factory = Subject (*)(const QString&);

// Messages the programs would show, kept.
class Captured : public Reporter {
public:
    void report(const Message& m) override { messages.push_back(m); }
    std::vector<Message> messages;
};

// Clicks the button of the next message box whose text is `button`; what the box said is
// kept in `text`.
void answerNextBox(const QString& button, QString* text = nullptr)
{
    // A zero-delay timer runs once control is back in an event loop. That happens when the call
    // under test is blocked inside its message box.
    QTimer::singleShot(0, [button, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No modal box yet: the check is scheduled again for the next turn of the event loop.
        if (!box) {
            answerNextBox(button, text);
            return;
        }
        // The text is read before clicking, because the click closes the box.
        if (text)
            *text = box->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button) {
                b->click();
                return;
            }
        // When no button carries the given text, the box is rejected instead.
        box->reject();
    });
}

// A helper: this test binary run again to hold a copy or a lock, then killed.
class Helper {
public:
    // Starts this same test binary with the given arguments; main sends any argument starting with
    // "--hold-lock" or "--autosave-" to runHelper.
    explicit Helper(const QStringList& args, const QString& hostName = {})
    {
        const QString self = QCoreApplication::applicationFilePath();
        if (hostName.isEmpty()) {
            process_.start(self, args);
        } else {
            // Another machine's program: a name of its own for this host.
            QStringList quoted;
            for (const QString& a : QStringList{self} + args)
                quoted << QStringLiteral("'%1'").arg(QString(a).replace(QLatin1Char('\''), QStringLiteral("'\\''")));
            // unshare -u gives the shell its own host name namespace, so the hostname command
            // renames only the helper's view. exec then replaces the shell, so the process that is
            // killed later is the helper itself.
            process_.start(QStringLiteral("unshare"),
                           {QStringLiteral("-u"), QStringLiteral("sh"), QStringLiteral("-c"),
                            QStringLiteral("hostname %1 && exec %2").arg(hostName, quoted.join(QLatin1Char(' ')))});
        }
    }
    // Tests rely on this: a Helper declared in a block is killed at the block's end, leaving its
    // copy or lock behind.
    ~Helper() { kill9(); }
    // Waits up to 10 s for the start, then up to 20 s per read until a whole line arrives. It is
    // true only when that first line is "ready", which runHelper prints once the lock is held or
    // the copy is written.
    bool ready()
    {
        if (!process_.waitForStarted(10000))
            return false;
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(20000))
                return false;
        return process_.readLine().trimmed() == "ready";
    }
    // SIGKILL gives the helper no chance to remove its copy or lock, just like a program that
    // crashed.
    void kill9()
    {
        // A process already finished is not signalled, so an explicit kill9 followed by the
        // destructor's call is harmless.
        if (process_.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
};

// Runs "unshare -u true"; any failure or nonzero exit makes lockOfAnotherMachine skip.
bool unshareWorks()
{
    QProcess p;
    p.start(QStringLiteral("unshare"), {QStringLiteral("-u"), QStringLiteral("true")});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

// Lets a function pointer be stored as a QTest data column.
Q_DECLARE_METATYPE(Factory)

class TestRecovery : public QObject {
    Q_OBJECT
private slots:
    // Every test function gets captured_ as the reporter, so messages shown during it land in
    // captured_.messages.
    void init() { setReporter(&captured_); }
    void cleanup()
    {
        setReporter(nullptr);
        // Resets the global store and the autosave delay; autosaveKeepsACopyUntilSavedOrClosed
        // sets them to its own store and to 100 ms.
        RecoveryStore::setCurrent(nullptr);
        EditDocument::autosaveDelayMs = 60 * 1000;
    }

    void lineDiffShowsWhatChanged_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("expected");
        const QStringList ten{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
        QTest::newRow("equal") << ten << ten << QStringList{};
        QStringList changed = ten;
        changed[5] = "six";
        QTest::newRow("one line changed, context around it")
            << ten << changed << QStringList{"...", "  4", "  5", "- 6", "+ six", "  7", "  8", "..."};
        QTest::newRow("line added at the end") << QStringList{"a", "b"} << QStringList{"a", "b", "c"}
                                               << QStringList{"  a", "  b", "+ c"};
        QTest::newRow("line removed at the start") << QStringList{"a", "b", "c"} << QStringList{"b", "c"}
                                                   << QStringList{"- a", "  b", "  c"};
        QTest::newRow("everything new") << QStringList{} << QStringList{"x"} << QStringList{"+ x"};
    }
    void lineDiffShowsWhatChanged()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, expected);
        QCOMPARE(lineDiff(before, after), expected);
    }

    // A change is told by content: a copy that keeps the time stamp is still a change,
    // the same bytes written again are not.
    void diskChangeIsTheContent()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.xml");
        QVERIFY(writeAll(path, "<a>one</a>"));
        // The stamp is kept so it can be put back after the content changes, leaving the content
        // as the only difference.
        const QDateTime stamp = QFileInfo(path).lastModified();
        DiskWatch watch;
        QSignalSpy told(&watch, &DiskWatch::changed);
        watch.track(path);
        QVERIFY(!watch.changedOnDisk());

        // The same bytes written again must not count as a change.
        QVERIFY(writeAll(path, "<a>one</a>"));
        QVERIFY(!watch.changedOnDisk());

        QVERIFY(writeAll(path, "<a>two</a>"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        f.close();
        QVERIFY(watch.changedOnDisk());
        // The changed signal comes asynchronously and carries the tracked path.
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, 5000);
        QCOMPARE(told.at(0).at(0).toString(), path);

        // Kept mine: the content there now is the known one; a later change is told again.
        watch.acceptDiskState();
        // After accepting, the current content is the known one; the 500 ms wait shows no extra
        // signal follows.
        QVERIFY(!watch.changedOnDisk());
        QTest::qWait(500);
        QCOMPARE(told.size(), 1);
        // Replaced by a rename, as every save does.
        QVERIFY(writeAll(path + ".new", "<a>three</a>"));
        // rename puts a new file under the path; the watch must still follow the path and signal a
        // second time.
        QVERIFY(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()) == 0);
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 2, 5000);
        // Removing the file is a third signal, and a missing file counts as changed.
        QFile::remove(path);
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 3, 5000);
        QVERIFY(watch.changedOnDisk());
    }

    // One row per program: its factory and a file name with that program's extension. The _data
    // functions below reuse these rows.
    void documents_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("file");
        QTest::newRow("Spoolmar shipment") << &shipmentSubject << QStringLiteral("s.vdf");
        QTest::newRow("Hullform ship") << &shipSubject << QStringLiteral("s.vdn");
        QTest::newRow("Pipebook structures") << &structuresSubject << QStringLiteral("s.xml");
    }

    // B saved the file a moment ago; A's save asks, and a No leaves B's file as it is.
    void saveAsksBeforeOverwritingAChangeMadeElsewhere_data() { documents_data(); }
    void saveAsksBeforeOverwritingAChangeMadeElsewhere()
    {
        QFETCH(Factory, make);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        Subject s = make(path);
        QVERIFY(s.doc);
        QVERIFY(s.edit(1) && s.save());
        int asked = 0;
        bool answer = false;
        // The reply is yes only for this path and only while answer is true; asked counts the
        // questions.
        s.doc->askOverwriteChanged = [&](const QString& p) {
            ++asked;
            return p == path && answer;
        };

        // The own save is known: saving again asks nothing.
        QVERIFY(s.edit(2) && s.save());
        QCOMPARE(asked, 0);

        // Another editor's save is imitated by rewriting the file with marker(2) replaced.
        const QByteArray theirs = readAll(path).replace(QByteArray(marker(2).c_str()), "TheirsXX");
        QVERIFY(writeAll(path, theirs));
        QVERIFY(s.edit(3));
        // With the answer no, the save fails: the file keeps their bytes and the document stays
        // modified.
        QVERIFY(!s.save());
        QCOMPARE(asked, 1);
        QCOMPARE(readAll(path), theirs);
        QVERIFY(s.doc->isModified());

        answer = true;
        // With yes, the save asks once more and then overwrites.
        QVERIFY(s.save());
        QCOMPARE(asked, 2);
        QVERIFY(readAll(path).contains(marker(3).c_str()));
        QVERIFY(!s.doc->isModified());
    }

    // A copy is written after a change, never over the document, readable by the
    // program's own reader, and gone once the document is saved or closed.
    void autosaveKeepsACopyUntilSavedOrClosed_data() { documents_data(); }
    void autosaveKeepsACopyUntilSavedOrClosed()
    {
        QFETCH(Factory, make);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        // A store inside the temporary folder, made current, receives the documents' copies.
        RecoveryStore store(dir.filePath("recovery"), QStringLiteral("Test"));
        RecoveryStore::setCurrent(&store);
        // A 100 ms delay lets the timed copy appear well inside QTRY's 5 s wait.
        EditDocument::autosaveDelayMs = 100;
        const QDir folder(store.folder());
        // Each copy has one .info description, so counting those counts copies.
        auto copies = [&] { return folder.entryList({"*.info"}, QDir::Files).size(); };

        Subject s = make(path);
        QVERIFY(s.doc);
        QVERIFY(s.edit(1) && s.save());
        const QByteArray saved = readAll(path);
        // autosaveNow returns false when nothing is unsaved.
        QVERIFY(!s.doc->autosaveNow());  // nothing unsaved

        QVERIFY(s.edit(2));
        QTRY_VERIFY_WITH_TIMEOUT(s.doc->recoverySlot() && s.doc->recoverySlot()->written(), 5000);
        QCOMPARE(copies(), 1);
        const QString copy = s.doc->recoverySlot()->contentPath();
        QVERIFY(readAll(copy).contains(marker(2).c_str()));
        QCOMPARE(readAll(path), saved);
        QCOMPARE(s.doc->recoverySlot()->info().file, path);
        // Content readable by its owner, and a folder that other users cannot read.
        QVERIFY(QFileInfo(copy).permissions().testFlag(QFileDevice::ReadOwner));
        QVERIFY(!QFileInfo(store.folder()).permissions().testFlag(QFileDevice::ReadOther));

        // Undone back to the file: nothing to recover.
        s.doc->undoStack()->undo();
        QCOMPARE(copies(), 0);
        QVERIFY(!QFileInfo::exists(copy));

        QVERIFY(s.edit(3) && s.doc->autosaveNow());
        QCOMPARE(copies(), 1);
        QVERIFY(s.save());
        QCOMPARE(copies(), 0);

        QVERIFY(s.edit(4) && s.doc->autosaveNow());
        QCOMPARE(copies(), 1);
        // Destroying the document removes its copy. The second check also counts hidden files, so
        // nothing at all is left in the folder.
        s = Subject{};  // closed, the changes given up
        QCOMPARE(copies(), 0);
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden).size(), 0);
    }

    // The copy of a program killed with unsaved work is offered at the next start, and only
    // then: never while that program runs, never twice, never another's.
    void copyOfAKilledProgramIsOfferedOnce()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        const QString db = dir.filePath("db.xml");
        {
            pipebook::StructureDocument d;
            d.newDatabase(db);
            d.addStructure(structure("ON-DISK"));
            QVERIFY(d.save());
        }
        // Arguments: mode, recovery folder, database, login. The helper opens the database, adds
        // "FROM-COPY", writes a copy and then waits.
        Helper helper({"--autosave-structures", folder, db, "ana"});
        QVERIFY(helper.ready());

        RecoveryStore store(folder, QStringLiteral("Pipebook"));
        store.setLogin(QStringLiteral("ana"));
        // Nothing is offered while the helper that wrote the copy is alive.
        QVERIFY(store.takeAbandoned().empty());  // its program runs

        helper.kill9();
        auto offered = store.takeAbandoned();
        QCOMPARE(offered.size(), size_t(1));
        const RecoveryInfo info = offered[0]->info();
        QCOMPARE(info.file, db);
        QCOMPARE(info.login, QStringLiteral("ana"));
        QVERIFY(info.saved.isValid());
        // The saved time must lie within two minutes of now.
        QVERIFY(qAbs(info.saved.secsTo(QDateTime::currentDateTime())) < 120);
        // The base hash equals the file's current hash, since nothing changed the database after
        // the copy was made.
        QCOMPARE(info.baseHash, DiskWatch::hashOf(db));
        // Taken by this start: another program starting now does not offer it too.
        QVERIFY(RecoveryStore(folder, QStringLiteral("Pipebook")).takeAbandoned().empty());

        // Restored: the list is the copy's, as one step, unsaved until saved.
        {
            pipebook::StructureDocument d;
            d.setHolderName(QStringLiteral("ana"));
            QVERIFY(d.open(db));
            // The copy holds ON-DISK and FROM-COPY, so the count is 2, and the whole restore is
            // one undo step.
            QVERIFY(d.restoreCopy(offered[0]->contentPath(), info.baseHash));
            QVERIFY(d.isModified());
            QCOMPARE(d.count(), 2);
            QCOMPARE(d.at(1).cod, std::string("FROM-COPY"));
            QCOMPARE(d.undoStack()->count(), 1);
            // Giving the slot to the document lets its save remove the copy's description.
            d.adoptRecovery(std::move(offered[0]));
            QVERIFY(d.save());
            QCOMPARE(QDir(folder).entryList({"*.info"}, QDir::Files).size(), 0);
        }
    }

    // The restored step is named in the language shown at the time, not the one of the
    // moment it was made: the Edit menu after a switch names it anew.
    void restoredStepFollowsALanguageSwitch()
    {
        QTemporaryDir dir;
        const QString shipCopy = dir.filePath("copy.vdn");
        const QString dbCopy = dir.filePath("copy.xml");
        {
            hullform::ShipDocument d;
            d.newShip("From copy");
            // These copies are ordinary saved documents, restored below as if they were autosave
            // copies.
            QVERIFY(d.saveAs(shipCopy));
            pipebook::StructureDocument db;
            db.newDatabase(dbCopy);
            db.addStructure(structure("FROM-COPY"));
            QVERIFY(db.save());
        }
        hullform::ShipDocument ship;
        ship.newShip("x");
        pipebook::StructureDocument structures;
        structures.newDatabase();
        const std::vector<std::pair<const char*, std::function<bool()>>> cases{
            {"ship", [&] { return ship.restoreCopy(shipCopy, {}); }},
            {"structures", [&] { return static_cast<bool>(structures.restoreCopy(dbCopy, {})); }},
        };
        const std::vector<QUndoStack*> stacks{ship.undoStack(), structures.undoStack()};
        initTranslation(SPOOLMAR_LOCALE_DIR);
        for (size_t i = 0; i < cases.size(); ++i) {
            applyLanguage("pt_BR");
            QVERIFY2(cases[i].second(), cases[i].first);
            // The restore step is the command just below the stack's index.
            const QUndoCommand* step = stacks[i]->command(stacks[i]->index() - 1);
            const QString shownPt = describeStep(step);
            applyLanguage("en");
            // The Portuguese text must be non-empty and differ from the English. The same command
            // then shows English after the switch, so its name is produced when shown.
            QVERIFY2(shownPt != QStringLiteral("Restore Autosaved Changes") && !shownPt.isEmpty(), cases[i].first);
            QCOMPARE(describeStep(step), QStringLiteral("Restore Autosaved Changes"));
        }
    }

    void copiesOfOthersAreNeverOffered()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        const QString db = dir.filePath("db.xml");
        {
            // The block's end kills the helper, leaving its copy in the folder.
            Helper helper({"--autosave-structures", folder, db, "ana"});
            QVERIFY(helper.ready());
        }  // killed
        // value(0) gives an empty string when no .info exists.
        const QString info = QDir(folder).entryList({"*.info"}, QDir::Files).value(0);
        QVERIFY(!info.isEmpty());
        const QString infoPath = QDir(folder).filePath(info);

        auto offeredTo = [&](const QString& program, const QString& login) {
            RecoveryStore store(folder, program);
            store.setLogin(login);
            return store.takeAbandoned().size();
        };
        QCOMPARE(offeredTo("Spoolmar", "ana"), size_t(0));  // another program's
        QCOMPARE(offeredTo("Pipebook", "bob"), size_t(0));  // another user's
        QCOMPARE(offeredTo("Pipebook", "ana"), size_t(1));

        // Another machine's copy (a shared profile): that machine offers it.
        const QByteArray original = readAll(infoPath);
        QByteArray elsewhere = original;
        // Putting another host name in place of this one makes the copy look as if another machine
        // wrote it.
        elsewhere.replace(QSysInfo::machineHostName().toUtf8(), "another-machine");
        QVERIFY(writeAll(infoPath, elsewhere));
        QCOMPARE(offeredTo("Pipebook", "ana"), size_t(0));
        // The original bytes are put back for the checks that follow.
        QVERIFY(writeAll(infoPath, original));

        // Another account's file in the folder is not read.
        if (::geteuid() == 0) {
            // Changing a file's owner needs root, so this part runs only as root, and the owner is
            // restored afterwards.
            QVERIFY(::chown(QFile::encodeName(infoPath).constData(), 65534, 65534) == 0);
            QCOMPARE(offeredTo("Pipebook", "ana"), size_t(0));
            QVERIFY(::chown(QFile::encodeName(infoPath).constData(), ::getuid(), ::getgid()) == 0);
        }
        // A description that does not read is passed over.
        QVERIFY(writeAll(infoPath, "{ not json"));
        QCOMPARE(offeredTo("Pipebook", "ana"), size_t(0));
    }

    // Hullform and Spoolmar read their copies back into their documents.
    void shipAndShipmentCopiesRestore()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        const QString shipPath = dir.filePath("ship.vdn");
        {
            hullform::ShipDocument d;
            d.newShip("On disk");
            QVERIFY(d.saveAs(shipPath));
        }
        {
            // An empty login is passed to the helper.
            Helper helper({"--autosave-ship", folder, shipPath, ""});
            QVERIFY(helper.ready());
        }
        RecoveryStore store(folder, QStringLiteral("Hullform"));
        auto offered = store.takeAbandoned();
        QCOMPARE(offered.size(), size_t(1));
        {
            hullform::ShipDocument d;
            hullform::ShipDocument::Loaded loaded;
            QVERIFY(hullform::ShipDocument::read(shipPath, loaded));
            d.take(std::move(loaded), nullptr);
            // Taken with no holder, the document is read-only and refuses the restore.
            QVERIFY(d.isReadOnly());  // no user: nothing changes
            QVERIFY(!d.restoreCopy(offered[0]->contentPath(), offered[0]->info().baseHash));
            d.newShip("x");
            // After newShip the document is editable; the restore is one undo step, and undoing it
            // brings back "x".
            QVERIFY(d.restoreCopy(offered[0]->contentPath(), offered[0]->info().baseHash));
            QCOMPARE(d.ship().nome, std::string("From copy"));
            QVERIFY(d.isModified());
            d.undoStack()->undo();
            QCOMPARE(d.ship().nome, std::string("x"));
        }

        const QString shipmentPath = dir.filePath("shipment.vdf");
        QVERIFY(!writeNewShipment(shipmentPath).isEmpty());
        {
            Helper helper({"--autosave-shipment", folder, shipmentPath, ""});
            QVERIFY(helper.ready());
        }
        RecoveryStore spoolmar(folder, QStringLiteral("Spoolmar"));
        auto copies = spoolmar.takeAbandoned();
        QCOMPARE(copies.size(), size_t(1));
        // The shipment copy is read with the normal reader. It is then opened as a Recovered
        // window under the original path, so it carries that name and is modified.
        auto shipment = std::make_unique<Carregamento>();
        XmlDocument xml;
        xml.fileName = copies[0]->contentPath().toStdString();
        QVERIFY(readShipment(*shipment, xml));
        TfrmCarregamento w(std::move(shipment), shipmentPath, nullptr, TfrmCarregamento::Recovered);
        QCOMPARE(w.carregamento().nome, std::string("From copy"));
        QCOMPARE(w.fileName(), shipmentPath);
        QVERIFY(w.isModified());
    }

    // The edits of a copy were made on the file as it was then: restoring them over a
    // file changed since asks before the save overwrites that change.
    void restoredCopyAsksWhenTheFileChangedSince()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("recovery");
        const QString db = dir.filePath("db.xml");
        {
            pipebook::StructureDocument d;
            d.newDatabase(db);
            d.addStructure(structure("ON-DISK"));
            QVERIFY(d.save());
        }
        {
            // The helper's copy is based on the file holding only ON-DISK. Another document then
            // saves SAVED-BY-B, so the file's hash no longer matches.
            Helper helper({"--autosave-structures", folder, db, ""});
            QVERIFY(helper.ready());
        }
        {
            pipebook::StructureDocument other;
            QVERIFY(other.open(db));
            other.addStructure(structure("SAVED-BY-B"));
            QVERIFY(other.save());
        }
        const QByteArray theirs = readAll(db);
        auto offered = RecoveryStore(folder, QStringLiteral("Pipebook")).takeAbandoned();
        QCOMPARE(offered.size(), size_t(1));
        pipebook::StructureDocument d;
        QVERIFY(d.open(db));
        // Restoring with the copy's old base hash makes the next save notice the file changed
        // since and ask first.
        QVERIFY(d.restoreCopy(offered[0]->contentPath(), offered[0]->info().baseHash));
        int asked = 0;
        d.askOverwriteChanged = [&](const QString&) {
            ++asked;
            return false;
        };
        QVERIFY(!d.save());
        QCOMPARE(asked, 1);
        QCOMPARE(readAll(db), theirs);
    }

    // A lock left by a program that is gone on this machine is taken with a notice; one
    // of a running program offers read-only.
    void lockOfThisMachine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("shared.vdf");
        QVERIFY(!writeNewShipment(path).isEmpty());
        Helper helper({"--hold-lock", path, "Bea (bea)"});
        QVERIFY(helper.ready());

        QString said;
        // The answer is scheduled before lockForEditing, because that call blocks inside the
        // message box.
        answerNextBox(QStringLiteral("Cancel"), &said);
        EditLockResult r = lockForEditing(nullptr, path, QStringLiteral("Ana (ana)"));
        QVERIFY(r.cancelled);
        QVERIFY(!r.lock);
        // The question names the holder and this host, and offers no take-over while that program
        // runs here.
        QVERIFY2(said.contains("Bea (bea)") && said.contains(QSysInfo::machineHostName()), qPrintable(said));
        QVERIFY(!said.contains("Take it over"));

        // Choosing read-only gives no lock and no cancel, and the result still names who holds the
        // file.
        answerNextBox(QStringLiteral("Open Read-Only"));
        r = lockForEditing(nullptr, path, QStringLiteral("Ana (ana)"));
        QVERIFY(!r.cancelled && !r.lock);
        QVERIFY(r.holder.contains("Bea (bea)"));

        helper.kill9();
        captured_.messages.clear();
        // With the holder gone, the lock is taken without a box, and one notice names the previous
        // holder.
        r = lockForEditing(nullptr, path, QStringLiteral("Ana (ana)"));
        QVERIFY(r.lock && r.lock->isHeld());
        QCOMPARE(captured_.messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(captured_.messages[0].text).contains("Bea (bea)"));
        QCOMPARE(r.lock->holder()->name, QStringLiteral("Ana (ana)"));
    }

    // The structure editor keeps the same rule for its database.
    void structureEditorTakesALockOfAGoneProgramWithANotice()
    {
        QTemporaryDir dir;
        const QString db = dir.filePath("db.xml");
        {
            pipebook::StructureDocument d;
            d.newDatabase(db);
            QVERIFY(d.save());
        }
        Helper helper({"--hold-lock", db, "Bea (bea)"});
        QVERIFY(helper.ready());
        {
            pipebook::StructureDocument d;
            d.setHolderName(QStringLiteral("Ana (ana)"));
            QVERIFY(d.open(db));
            // While the helper holds the database, opening it gives a read-only document with the
            // reason HeldByOther.
            QCOMPARE(d.readOnly(), pipebook::StructureDocument::ReadOnly::HeldByOther);
        }
        helper.kill9();
        captured_.messages.clear();
        pipebook::StructureDocument d;
        d.setHolderName(QStringLiteral("Ana (ana)"));
        QWidget window;
        // Opening through DatabaseFiles, with a window for its messages, takes over the gone
        // program's lock.
        pipebook::DatabaseFiles files(d, &window);
        QVERIFY(files.openFile(db));
        QVERIFY(!d.isReadOnly());
        QCOMPARE(captured_.messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(captured_.messages[0].text).contains("Bea (bea)"));
    }

    // Another machine's lock (a shared folder) is never taken silently, even when that
    // machine's program is gone: the user is told who and where, and chooses.
    void lockOfAnotherMachine()
    {
        if (!unshareWorks())
            QSKIP("no way to give a helper a host name of its own here");
        QTemporaryDir dir;
        const QString path = dir.filePath("shared.vdf");
        QVERIFY(!writeNewShipment(path).isEmpty());
        Helper helper({"--hold-lock", path, "Bea (bea)"}, QStringLiteral("rig-7"));
        QVERIFY(helper.ready());
        // Killed at once: the holder is gone, but its lock names another host.
        helper.kill9();

        FileEditLock probe(path);
        // Probing shows the lock refused as held, by a holder on host rig-7 rather than this one.
        QVERIFY(!probe.tryAcquire(QStringLiteral("ana")));
        QCOMPARE(probe.refusal(), FileEditLock::Refusal::Held);
        QVERIFY(!probe.holder()->onThisHost);
        QCOMPARE(probe.holder()->host, QStringLiteral("rig-7"));

        QString said;
        answerNextBox(QStringLiteral("Open Read-Only"), &said);
        EditLockResult r = lockForEditing(nullptr, path, QStringLiteral("Ana (ana)"));
        QVERIFY(!r.cancelled && !r.lock);
        QVERIFY2(said.contains("Bea (bea)") && said.contains("rig-7"), qPrintable(said));

        // Taking over gives a lock held by this host.
        answerNextBox(QStringLiteral("Take Over"));
        r = lockForEditing(nullptr, path, QStringLiteral("Ana (ana)"));
        QVERIFY(r.lock && r.lock->isHeld());
        QVERIFY(r.lock->holder()->onThisHost);
    }

    // A shipment opened read-only saves only under another name, and a name another
    // editor holds is refused.
    void readOnlyShipmentSavesElsewhereOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("shared.vdf");
        const QString held = dir.filePath("held.vdf");
        QVERIFY(!writeNewShipment(path).isEmpty());
        QVERIFY(!writeNewShipment(held).isEmpty());
        Helper helper({"--hold-lock", held, "Bea (bea)"});
        QVERIFY(helper.ready());
        const QByteArray before = readAll(path);

        auto w = openShipmentWindow(path).window;
        QVERIFY(w);
        // Switching to read-only stands in for opening the file read-only.
        w->document().setReadOnly(true);
        QVERIFY(w->windowTitle().contains("read-only"));
        QVERIFY(w->document().rename("Mine"));
        QStringList offered;
        QString answer = held;
        // The file chooser is replaced: it records the name offered and returns answer. The first
        // answer is the file the helper holds, so the save is refused.
        w->setSaveFileChooser([&](QWidget*, const QString& current) {
            offered << current;
            return answer;
        });
        QVERIFY(!w->save());
        QCOMPARE(offered.size(), 1);
        QCOMPARE(readAll(path), before);
        QVERIFY(!readAll(held).contains("Mine"));

        answer = dir.filePath("mine.vdf");
        // A free name saves there. The document then leaves read-only and holds the lock of the
        // new file.
        QVERIFY(w->save());
        QVERIFY(readAll(answer).contains("Mine"));
        QCOMPARE(readAll(path), before);
        QVERIFY(!w->document().isReadOnly());
        QVERIFY(w->document().fileLock() && w->document().fileLock()->isHeld());
    }

private:
    Captured captured_;
};

// The helper's part: keeps a copy of unsaved work, or a lock, until it is killed.
static int runHelper(int argc, char** argv)
{
    // main calls this only with argc of at least 2, so argv[1] exists and picks the mode.
    const QByteArray what = argv[1];
    if (what == "--hold-lock" && argc >= 4) {
        FileEditLock lock(QString::fromLocal8Bit(argv[2]));
        // Exit code 2 tells the test the lock could not be taken; ready then fails because no
        // "ready" line comes.
        if (!lock.tryAcquire(QString::fromLocal8Bit(argv[3])))
            return 2;
        // Flushed at once, since stdout to a pipe is buffered and Helper::ready waits for this
        // line.
        std::puts("ready");
        std::fflush(stdout);
        // pause sleeps until a signal arrives; only the test's SIGKILL ends the helper.
        for (;;)
            ::pause();
    }
    if (argc < 5)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString path = QString::fromLocal8Bit(argv[3]);
    const QString login = QString::fromLocal8Bit(argv[4]);
    std::unique_ptr<EditDocument> doc;
    std::unique_ptr<QWidget> window;
    QString program;
    if (what == "--autosave-structures") {
        program = QStringLiteral("Pipebook");
        auto d = std::make_unique<pipebook::StructureDocument>();
        // An existing database is opened and a missing one is created at path. The comma
        // expression yields false, so only a failed open exits with code 3.
        if (QFileInfo::exists(path) ? !d->open(path) : (d->newDatabase(path), false))
            return 3;
        d->addStructure(structure("FROM-COPY"));
        doc = std::move(d);
    } else if (what == "--autosave-ship") {
        program = QStringLiteral("Hullform");
        auto d = std::make_unique<hullform::ShipDocument>();
        d->newShip("x");
        d->change("Rename", [](Navio& s) { s.nome = "From copy"; });
        doc = std::move(d);
    } else if (what == "--autosave-shipment") {
        program = QStringLiteral("Spoolmar");
        auto w = openShipmentWindow(path).window;
        if (!w)
            return 3;
        w->document().rename("From copy");
        window = std::move(w);
    } else {
        return 2;
    }
    RecoveryStore store(folder, program);
    store.setLogin(login);
    RecoveryStore::setCurrent(&store);
    // In shipment mode only the window is kept, and its document is reached through it.
    EditDocument* target = doc ? doc.get() : &static_cast<TfrmCarregamento*>(window.get())->document();
    // Exit code 4 means no copy was written, so the test never sees "ready".
    if (!target->autosaveNow())
        return 4;
    std::puts("ready");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

int main(int argc, char** argv)
{
    // The temporary QCoreApplication lives until the end of the full expression, so it stays alive
    // while runHelper runs.
    if (argc >= 2 && QByteArray(argv[1]).startsWith("--hold-lock"))
        return (QCoreApplication(argc, argv), runHelper(argc, argv));
    if (argc >= 2 && QByteArray(argv[1]).startsWith("--autosave-")) {
        // Autosave modes need a QApplication, because the shipment mode opens a window.
        QApplication app(argc, argv);
        return runHelper(argc, argv);
    }
    // Otherwise the test cases run, under a QApplication for their windows and message boxes.
    QApplication app(argc, argv);
    TestRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
