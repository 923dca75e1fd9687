// The structure editor's document: what it saves is what the shipment editor reads,
// its changes undo and redo, a failed save keeps the old file, and a second editor of
// the same database gets it read-only with the holder's name.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "helpers/ModalAnswerer.h"
#include "desktop/DocumentPresenter.h"
#include "helpers/PipebookTestSupport.h"
#include "pipebook/document/StructureDocument.h"
#include "pipebook/views/StructureTableModel.h"
#include "qtadapter/FileEditLock.h"

using namespace PipebookTestSupport;
using spoolmar::pipebook::StructureDocument;
using spoolmar::pipebook::StructureTableModel;

namespace {

// Pipebook's window tells the user through this; the document itself shows nothing.
spoolmar::DocumentPresenter presenter() { return spoolmar::DocumentPresenter(spoolmar::FileRole::Structures); }

}  // namespace

// A second process for the tests: locks the database as an editor named `name`, says
// "locked", then dies at once without releasing it ("die") or holds it until its input
// closes.
static int holdLock(const char* path, const char* name, bool die)
{
    // The lock is a local, so it lives until this function returns; std::_Exit below ends the
    // process without returning, so its destructor never runs in the "die" case.
    FileEditLock lock(QString::fromUtf8(path));
    // tryAcquire fails when another editor already holds the database. The child then prints
    // "busy" and exits with 3, so startHolder returns "busy" and the caller's comparison with
    // "locked" fails.
    if (!lock.tryAcquire(QString::fromUtf8(name))) {
        std::puts("busy");
        return 3;
    }
    std::puts("locked");
    // stdout is a pipe to the QProcess in the parent and is block-buffered there. Without the
    // flush, "locked" would sit in the buffer and startHolder's waitForReadyRead would time out.
    std::fflush(stdout);
    if (die)
        std::_Exit(0);  // as a crash: nothing is cleaned up
    // getchar blocks until the parent calls closeWriteChannel. Only then does the loop see EOF and
    // return, keeping the lock held until that moment.
    while (std::getchar() != EOF) {
    }
    return 0;
}

// Each slot drives a StructureDocument directly, with no window. Boxes appear only when a test
// hands a result to presenter(), or when ModalAnswerer records them.
class TestPipebookDocument : public QObject {
    Q_OBJECT

private:
    // One temporary directory serves every test in the run and is removed with the test object.
    // Each test uses its own file names inside it, so locks and saved files from one test never
    // meet another's.
    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.filePath(name); }

    // Runs this same test binary with "--hold", so main dispatches to holdLock in the child. It
    // returns the child's first line, trimmed ("locked" or "busy"), or an empty string when the
    // child does not start or prints nothing within 30 s.
    QString startHolder(QProcess& p, const QString& path, const QString& name, bool die)
    {
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--hold"), path, name, die ? QStringLiteral("die") : QStringLiteral("hold")});
        if (!p.waitForStarted(30000) || !p.waitForReadyRead(30000))
            return {};
        return QString::fromUtf8(p.readLine()).trimmed();
    }

    // The command-line tool's check of a file: its exit code and what it printed.
    std::pair<int, QString> cliCheck(const QString& path)
    {
        QProcess cli;
        // SPOOLMAR_CLI is a build-time string macro holding the tool's path. Standard output and
        // standard error are joined below so a message counts whichever stream it went to; a run
        // that does not finish in 60 s gives -1 and an empty text.
        cli.start(QStringLiteral(SPOOLMAR_CLI), {QStringLiteral("check"), path});
        if (!cli.waitForFinished(60000))
            return {-1, {}};
        return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput() + cli.readAllStandardError())};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // initTests is meant to run once per test program, and initTestCase runs once, before the
        // first test slot.
        initTests();
    }

    void savedDatabaseReadsBackFieldByField()
    {
        const QString path = file(QStringLiteral("saved.xml"));
        StructureDocument doc;
        // With a holder name set, newDatabase(path) gives a document that already names its file,
        // is editable, and can save there without a Save As.
        doc.setHolderName(QStringLiteral("Ada Admin (admin)"));
        doc.newDatabase(path);
        QVERIFY(!doc.isReadOnly());

        Estrutura plain = structure("FL-4-PRD", 1);
        // The code holds characters that XML must escape (<, > , & and quotes). Reading it back
        // unchanged shows the writer escapes them in attribute values.
        Estrutura texts = structure("RS-8 <dyn> & \"static\"", 2);
        texts.fab = "Açu Dutos Flexíveis";
        texts.descr = "8\" riser, dynamic";
        texts.obs = "line one\nline two\twith a tab";
        texts.tipo = -7;
        Estrutura figures = structure("UMB-12", 3);
        figures.diamInt = 0;
        figures.pCheiaAg = 1e-7;
        figures.mbr = 123456789.125;
        figures.pVazia = 0.1 + 0.2;  // needs all 17 digits in memory; the file keeps 15
        figures.obs = "";
        figures.descr = "";
        Estrutura gone = structure("GONE", 4);

        doc.addStructure(plain);
        doc.addStructure(gone);
        doc.addStructure(texts);
        doc.addStructure(figures);
        // Removes index 1, which is "GONE". That leaves plain, texts and figures, and the edit
        // below then changes index 0, plain.
        doc.removeStructures({1});
        Estrutura edited = plain;
        edited.pCheia = 61.25;
        doc.editStructure(0, edited);
        // Four adds, one removal and one edit leave three structures. None of them has been
        // written yet, so the document reports itself modified.
        QCOMPARE(doc.count(), 3);
        QVERIFY(doc.isModified());
        QVERIFY(doc.save());
        QVERIFY(!doc.isModified());

        std::vector<Estrutura> back;
        QVERIFY(readDatabase(path, back));
        QCOMPARE(back.size(), size_t(3));
        const Estrutura expected[] = {edited, texts, figures};
        // back and expected must match in order, since the file keeps the order in the document.
        // Each text field must be equal exactly.
        for (size_t i = 0; i < back.size(); ++i) {
            const Estrutura& b = back[i];
            const Estrutura& e = expected[i];
            QCOMPARE(b.cod, e.cod);
            QCOMPARE(b.fab, e.fab);
            QCOMPARE(b.descr, e.descr);
            QCOMPARE(b.obs, e.obs);
            QCOMPARE(b.tipo, e.tipo);
            // Figures may differ by at most 1e-14 of the expected value, because the file keeps 15
            // significant digits. Example: 0.1 + 0.2 is 0.30000000000000004 in memory and is
            // written as 0.3; the difference, about 5.6e-17, is about 1.9e-16 of the value and
            // passes. For diamInt = 0 the tolerance is zero, so zero must come back exactly zero.
            for (auto member : {&Estrutura::diamExt, &Estrutura::diamInt, &Estrutura::mbr, &Estrutura::pCheia,
                                &Estrutura::pVazia, &Estrutura::pCheiaAg, &Estrutura::pVaziaAg})
                QVERIFY2(std::abs(b.*member - e.*member) <= 1e-14 * std::abs(e.*member),
                         qPrintable(QStringLiteral("%1: %2 read back as %3")
                                        .arg(QString::fromStdString(e.cod))
                                        .arg(e.*member, 0, 'g', 17)
                                        .arg(b.*member, 0, 'g', 17)));
        }

        // The file form the shipment editor reads: no declaration, tabs, the attributes
        // in their order, description and remarks as child elements.
        const QString text = QString::fromUtf8(fileBytes(path));
        // The file opens directly with the root element, with no XML declaration. Each level is
        // indented by one tab, and the first structure follows at once.
        QVERIFY(text.startsWith(QStringLiteral("<Haulmark_Structures>\n\t<Estruturas>\n\t\t<Estrutura cod=")));
        // One match per structure. The attributes must come in this exact order, tipo must be a
        // signed whole number, and an empty descr or obs may be written either as a pair of tags
        // or as a self-closing tag.
        const QRegularExpression element(QStringLiteral(
            "\t\t<Estrutura cod=\"[^\"]*\" fab=\"[^\"]*\" diamExt=\"[^\"]*\" diamInt=\"[^\"]*\" pCheia=\"[^\"]*\" "
            "pVazia=\"[^\"]*\" pCheiaAg=\"[^\"]*\" pVaziaAg=\"[^\"]*\" mbr=\"[^\"]*\" tipo=\"-?[0-9]+\">\n"
            "\t\t\t<descr(>[^<]*</descr>| />)\n\t\t\t<obs(>[^<]*</obs>| />)\n\t\t</Estrutura>\n"));
        // Exactly three matches: the removed structure was not written, and no structure broke the
        // pattern.
        QCOMPARE(text.count(element), 3);
        // A very small figure is written in exponent form with a capital E. That still fits within
        // 15 significant digits.
        QVERIFY(text.contains(QStringLiteral("pCheiaAg=\"1E-7\"")));
        // 123456789.125 is exact in binary and has 12 significant digits, so it is written in
        // full, with no exponent and no rounding.
        QVERIFY(text.contains(QStringLiteral("mbr=\"123456789.125\"")));

        // It reads back whole; an MBR of 123 km is still no real pipe, and check says so.
        const auto [code, out] = cliCheck(path);
        // The check tool exits with 1 when it finds a value out of range. Here the MBR breaks the
        // 50000 limit while all three structures still read.
        QCOMPARE(code, 1);
        QVERIFY2(out.contains(QStringLiteral("structures 3")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral(": mbr: must be 50000 or less, is 123456789.125")), qPrintable(out));
    }

    // The table model is attached to the document, so each undo or redo must show up in its rows
    // as well as in the document.
    void changesUndoAndRedo()
    {
        StructureDocument doc;
        StructureTableModel model(doc);
        doc.newDatabase();
        // The spy counts only changes of the modified flag, not each edit. Three adds therefore
        // give one signal, when the flag first turns true.
        QSignalSpy modified(&doc, &StructureDocument::modifiedChanged);
        const Estrutura a = structure("A", 1), b = structure("B", 2), c = structure("C", 3);
        doc.addStructure(a);
        doc.addStructure(c);
        // Inserting B at index 1 puts it between A and C, giving the order A, B, C.
        doc.addStructure(b, 1);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(1, StructureTableModel::Cod).data().toString(), QStringLiteral("B"));
        QVERIFY(doc.isModified());
        QCOMPARE(modified.count(), 1);

        Estrutura b2 = b;
        b2.descr = "changed";
        doc.editStructure(1, b2);
        // Editing with values equal to the current ones pushes no undo step. The stack count below
        // relies on this.
        doc.editStructure(1, b2);  // the same values again: no step
        // The indexes are unsorted and repeat 2. The document removes C and A once each, as a
        // single undo step.
        doc.removeStructures({2, 0, 2});
        // Five steps: three adds, one edit (the repeated edit adds none) and the one removal.
        QCOMPARE(doc.undoStack()->count(), 5);
        QCOMPARE(doc.count(), 1);
        QCOMPARE(doc.at(0), b2);

        // Undoing the removal puts both structures back at their old indexes, not at the end.
        doc.undoStack()->undo();  // the removal of two
        QCOMPARE(doc.count(), 3);
        QCOMPARE(doc.at(0), a);
        QCOMPARE(doc.at(2), c);
        doc.undoStack()->undo();  // the edit
        QCOMPARE(doc.at(1), b);
        // The model reads from the document, so after the undo its Descr cell shows B's
        // description again, as the structure fixture made it.
        QCOMPARE(model.index(1, StructureTableModel::Descr).data().toString(), QStringLiteral("B flowline"));
        doc.undoStack()->redo();
        QCOMPARE(doc.at(1), b2);
        while (doc.undoStack()->canUndo())
            doc.undoStack()->undo();
        QCOMPARE(doc.count(), 0);
        QCOMPARE(model.rowCount(), 0);
        // Undoing every step returns to the stack's clean point, set when newDatabase started the
        // document, so the modified flag clears again.
        QVERIFY(!doc.isModified());  // back where the database started
        doc.undoStack()->redo();
        QVERIFY(doc.isModified());
    }

    void failedSaveKeepsTheOldFile()
    {
        const QString path = file(QStringLiteral("kept.xml"));
        // The existing file holds two structures. Its bytes are kept so the test can prove the
        // failed save left it untouched.
        QVERIFY(writeDatabase(path, {structure("OLD-1", 1), structure("OLD-2", 2)}));
        const QByteArray before = fileBytes(path);

        StructureDocument doc;
        QVERIFY(doc.open(path));
        // Fifty more structures make the new file far larger than the 512-byte limit set below, so
        // the write must fail partway.
        for (int i = 0; i < 50; ++i)
            doc.addStructure(structure("NEW-" + std::to_string(i), i));

        // The file system refuses to write more than a few bytes: the write breaks off
        // halfway, as on a full disk.
        ModalAnswerer answerer;
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignored,
        // the write fails with EFBIG instead, and the document sees that error.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        // Only the soft limit is lowered, to 512 bytes. The old limits are kept so they can be
        // restored.
        small.rlim_cur = 512;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const spoolmar::SaveResult saved = doc.save();
        // The limit is restored right after the save, before any check. A failing QCOMPARE returns
        // early, and the test's output and the later save must not run under the small limit.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);

        QVERIFY(!saved);
        // WriteFailed names the kind of failure. The result converts to false, as the previous
        // check shows.
        QVERIFY(saved.fault == spoolmar::SaveFault::WriteFailed);
        // The document only says why; its program's presenter shows it.
        QCOMPARE(answerer.boxes.size(), 0);
        // present returns false for a failed save and shows exactly one box, critical, as the
        // checks below show.
        QVERIFY(!presenter().present(saved));
        QCOMPARE(fileBytes(path), before);
        // After a failed save the document keeps all 52 structures and stays modified, so nothing
        // the user did is lost.
        QVERIFY(doc.isModified());
        QCOMPARE(doc.count(), 52);
        QCOMPARE(answerer.boxes.size(), 1);
        // The message names the file and what the system said, not only that it failed.
        QVERIFY2(answerer.boxes[0].text.startsWith(QStringLiteral("Could not write ") + path + QStringLiteral(" (")),
                 qPrintable(answerer.boxes[0].text));
        // The box carries the system's own text for EFBIG, in the local 8-bit encoding.
        QVERIFY(answerer.boxes[0].text.contains(QString::fromLocal8Bit(std::strerror(EFBIG))));
        QVERIFY(answerer.boxes[0].text.contains(QStringLiteral("The file on disk is as it was.")));
        QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
        // Nothing half-written is left beside it.
        const QStringList left = QDir(dir.path()).entryList({QStringLiteral(".kept.xml*")}, QDir::Files | QDir::Hidden);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));

        // With room again the same document saves.
        QVERIFY(doc.save());
        std::vector<Estrutura> back;
        QVERIFY(readDatabase(path, back));
        QCOMPARE(back.size(), size_t(52));
    }

    void secondEditorIsReadOnlyUntilTheFirstCloses()
    {
        const QString path = file(QStringLiteral("shared.xml"));
        QVERIFY(writeDatabase(path, {structure("S-1", 1)}));

        StructureDocument first;
        first.setHolderName(QStringLiteral("Ada Admin (admin)"));
        QVERIFY(first.open(path));
        QVERIFY(!first.isReadOnly());
        // The edit lock is a file named after the database with ".lock" appended.
        QVERIFY(QFile::exists(path + QStringLiteral(".lock")));

        StructureDocument second;
        second.setHolderName(QStringLiteral("Paula Planner (planner)"));
        QVERIFY(second.open(path));
        // The second editor still reads the database; it only loses the right to change it.
        QVERIFY(second.isReadOnly());
        QCOMPARE(second.readOnly(), StructureDocument::ReadOnly::HeldByOther);
        QCOMPARE(second.count(), 1);
        const auto holder = second.lockHolder();
        QVERIFY(holder.has_value());
        // The holder's name is read from the lock file that the first document wrote.
        QCOMPARE(holder->name, QStringLiteral("Ada Admin (admin)"));
        QCOMPARE(holder->host, QSysInfo::machineHostName());
        // The lock records the host name of the computer that took it; here it equals this
        // computer's.
        QVERIFY(holder->onThisHost);

        // Nothing changes through the read-only one, and it never writes.
        const QByteArray before = fileBytes(path);
        // On a read-only document, adds and removals are ignored. They change neither the count
        // nor the modified flag.
        second.addStructure(structure("S-2", 2));
        second.removeStructures({0});
        QCOMPARE(second.count(), 1);
        QVERIFY(!second.isModified());
        // Saving fails, and the file's bytes stay as they were.
        QVERIFY(!second.save());
        QCOMPARE(fileBytes(path), before);

        // The first one saves and lets go; the second reads the new content and may edit.
        first.addStructure(structure("S-2", 2));
        QVERIFY(first.save());
        // Starting a new database releases the lock on the old file, as the check on the lock file
        // below proves.
        first.newDatabase();
        QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
        // Opening again looks at the lock afresh. With no holder left, the second document takes
        // the lock and becomes editable.
        QVERIFY(second.open(path));
        QVERIFY(!second.isReadOnly());
        QCOMPARE(second.count(), 2);
        // The roles swap: the first document now finds the second's lock and opens read-only.
        QVERIFY(first.open(path));
        QVERIFY(first.isReadOnly());
        QCOMPARE(first.lockHolder()->name, QStringLiteral("Paula Planner (planner)"));
    }

    void anotherProcessHoldsTheLockUntilItEndsOrCrashes()
    {
        const QString path = file(QStringLiteral("crash.xml"));
        QVERIFY(writeDatabase(path, {structure("C-1", 1)}));

        QProcess live;
        // The child holds the lock until its input closes, so its process is still alive while the
        // document opens.
        QCOMPARE(startHolder(live, path, QStringLiteral("Sergio Lima (shipeditor)"), false), QStringLiteral("locked"));
        StructureDocument doc;
        QVERIFY(doc.open(path));
        QCOMPARE(doc.readOnly(), StructureDocument::ReadOnly::HeldByOther);
        QCOMPARE(doc.lockHolder()->name, QStringLiteral("Sergio Lima (shipeditor)"));
        // The lock records the pid of the process that took it, here the child's.
        QCOMPARE(doc.lockHolder()->pid, live.processId());
        // A live holder on this machine cannot be pushed aside.
        QVERIFY(!doc.breakLock());
        // Closing the child's input ends its read loop, so it returns and exits.
        live.closeWriteChannel();
        QVERIFY(live.waitForFinished(30000));
        QVERIFY(doc.open(path));
        QVERIFY(!doc.isReadOnly());
        // This releases the document's lock so the next child can take it.
        doc.newDatabase();

        QProcess crashed;
        // This child takes the lock and ends at once with _Exit, as a crash would.
        QCOMPARE(startHolder(crashed, path, QStringLiteral("Ada Admin (admin)"), true), QStringLiteral("locked"));
        QVERIFY(crashed.waitForFinished(30000));
        // The crash left the lock file behind.
        QVERIFY(QFile::exists(path + QStringLiteral(".lock")));  // left behind
        // The lock names a process on this host that no longer runs. open takes the database over,
        // and lockHolder is then empty because this document now holds the lock.
        QVERIFY(doc.open(path));
        QVERIFY(!doc.isReadOnly());
        QVERIFY(!doc.lockHolder().has_value());
    }

    // What stands at the lock's name but is no lock file: the database opens read-only
    // at once (a pipe there must not block the editor), and the thing is left as it was.
    void lockNameThatIsNoFileIsLeftAlone_data()
    {
        // One row for each kind of non-file placed at the lock's name: a named pipe, a directory,
        // a symbolic link to an existing file, and a link to a path that does not exist.
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << QStringLiteral("pipe");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("link to another file") << QStringLiteral("link");
        QTest::newRow("dangling link") << QStringLiteral("dangling");
    }
    void lockNameThatIsNoFileIsLeftAlone()
    {
        QFETCH(QString, kind);
        const QString path = file(QStringLiteral("odd-lock-%1.xml").arg(kind));
        const QString lockName = path + QStringLiteral(".lock");
        // The "other" file is the target of the link case. Its bytes must survive, to show the
        // editor never wrote through the link.
        const QString other = file(QStringLiteral("someone-elses-%1.txt").arg(kind));
        QVERIFY(writeDatabase(path, {structure("L-1", 1)}));
        const QByteArray otherBytes = QByteArrayLiteral("not a lock\n");
        {
            QFile f(other);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(otherBytes);
        }
        // mkfifo creates the named pipe. Opening a pipe for reading can block until a writer
        // appears, which is the case the editor must not wait on.
        if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(lockName).constData(), 0644), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(lockName));
        else
            QVERIFY(QFile::link(kind == QLatin1String("link") ? other : file(QStringLiteral("nowhere")), lockName));
        // A snapshot of the entry at the lock's name before the document touches it, to compare
        // with afterwards.
        const QFileInfo before(lockName);

        StructureDocument doc;
        doc.setHolderName(QStringLiteral("Ada Admin (admin)"));
        QVERIFY(doc.open(path));
        // NoAccess is the read-only reason when no lock can be taken at all. No holder is
        // reported, because nothing could be read from the odd entry.
        QCOMPARE(doc.readOnly(), StructureDocument::ReadOnly::NoAccess);
        QCOMPARE(doc.count(), 1);
        QVERIFY(!doc.lockHolder().has_value());
        // Neither breaking the lock through the document nor taking it over with FileEditLock
        // removes or replaces what stands at the lock's name.
        QVERIFY(!doc.breakLock());
        FileEditLock admin(path);
        QVERIFY(!admin.takeOver(QStringLiteral("Ada Admin (admin)")));
        // Starting a new database releases whatever the document holds. That must not remove the
        // odd entry either.
        doc.newDatabase();

        const QFileInfo after(lockName);
        // QFileInfo::exists follows links, so a dangling link reports false. isSymLink keeps that
        // case passing while the link still stands.
        QVERIFY(after.exists() || after.isSymLink());
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.symLinkTarget(), before.symLinkTarget());
        // The linked file still holds its text, so nothing was written through the link.
        QCOMPARE(fileBytes(other), otherBytes);
        std::vector<Estrutura> back;
        QVERIFY(readDatabase(path, back));
        QCOMPARE(back.size(), size_t(1));
    }

    void saveAsMovesTheLock()
    {
        const QString a = file(QStringLiteral("a.xml"));
        const QString b = file(QStringLiteral("b.xml"));
        const QString held = file(QStringLiteral("held.xml"));
        QVERIFY(writeDatabase(a, {structure("A-1", 1)}));
        QVERIFY(writeDatabase(held, {structure("H-1", 1)}));
        StructureDocument other;
        other.setHolderName(QStringLiteral("Ada Admin (admin)"));
        // The "other" document holds held.xml, so a Save As onto that file must be refused.
        QVERIFY(other.open(held));

        StructureDocument doc;
        QVERIFY(doc.open(a));
        doc.addStructure(structure("A-2", 2));
        ModalAnswerer answerer;
        const spoolmar::SaveResult refused = doc.saveAs(held);
        QVERIFY(refused.fault == spoolmar::SaveFault::HeldByOther);
        // The refusal carries the holder's name as its detail, so the presenter can name the
        // holder in its box.
        QCOMPARE(refused.detail, std::string("Ada Admin (admin)"));
        QCOMPARE(answerer.boxes.size(), 0);
        presenter().present(refused);
        QCOMPARE(answerer.boxes.size(), 1);
        QVERIFY(answerer.boxes[0].text.contains(QStringLiteral("is open for editing by Ada Admin (admin)")));
        // After the refusal the document keeps its old file name; it has not moved to the held
        // file.
        QCOMPARE(doc.fileName(), QFileInfo(a).absoluteFilePath());
        std::vector<Estrutura> back;
        QVERIFY(readDatabase(held, back));
        QCOMPARE(back.size(), size_t(1));

        // A Save As to a free file succeeds and takes that file's lock. The lock on the old file
        // goes, and the old file keeps its old content.
        QVERIFY(doc.saveAs(b));
        QCOMPARE(doc.fileName(), QFileInfo(b).absoluteFilePath());
        QVERIFY(!doc.isModified());
        QVERIFY(!QFile::exists(a + QStringLiteral(".lock")));
        QVERIFY(QFile::exists(b + QStringLiteral(".lock")));
        QVERIFY(readDatabase(b, back));
        QCOMPARE(back.size(), size_t(2));
        QVERIFY(readDatabase(a, back));
        QCOMPARE(back.size(), size_t(1));
    }

    void withoutTheRightNothingIsLocked()
    {
        const QString path = file(QStringLiteral("viewed.xml"));
        QVERIFY(writeDatabase(path, {structure("V-1", 1)}));
        StructureDocument doc;
        // Without the editing right the document opens read-only, with NoRights as the reason, and
        // takes no lock at all.
        doc.setEditingAllowed(false);
        QVERIFY(doc.open(path));
        QCOMPARE(doc.readOnly(), StructureDocument::ReadOnly::NoRights);
        QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
        doc.addStructure(structure("V-2", 2));
        QCOMPARE(doc.count(), 1);
        // Save As is refused too, so a user without the right cannot write a copy elsewhere.
        QVERIFY(!doc.saveAs(file(QStringLiteral("viewed-copy.xml"))));
    }

    void unreadableFileChangesNothing()
    {
        const QString good = file(QStringLiteral("good.xml"));
        const QString bad = file(QStringLiteral("bad.xml"));
        QVERIFY(writeDatabase(good, {structure("G-1", 1)}));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The structure lacks every attribute but cod. The reader stops at the first missing one,
        // fab, as the message below shows.
        f.write("<Haulmark_Structures><Estruturas><Estrutura cod=\"X\"/></Estruturas></Haulmark_Structures>");
        f.close();

        StructureDocument doc;
        QVERIFY(doc.open(good));
        ModalAnswerer answerer;
        // open returns a ReadResult instead of showing anything. Both failures leave the document
        // on good.xml.
        const spoolmar::ReadResult badRead = doc.open(bad);
        const spoolmar::ReadResult missingRead = doc.open(file(QStringLiteral("missing.xml")));
        QVERIFY(badRead.fault == spoolmar::ReadFault::BadContent);
        QVERIFY(missingRead.fault == spoolmar::ReadFault::NotFound);
        // The document itself shows no box; the presenter shows one per failed result, below.
        QVERIFY(answerer.texts().isEmpty());
        QVERIFY(!presenter().present(badRead));
        QVERIFY(!presenter().present(missingRead));
        // The missing file is named, so the user knows which path the settings point at.
        QCOMPARE(answerer.texts(),
                 QStringList({QStringLiteral("Corrupted or invalid structures file!\n") +
                                  QDir::toNativeSeparators(QFileInfo(bad).absoluteFilePath()) +
                                  QStringLiteral("\nA value in the file is missing or cannot be read: missing "
                                                 "attribute 'fab' of <Estrutura>."),
                              QStringLiteral("Structures file not found!\n") +
                                  QDir::toNativeSeparators(QFileInfo(file(QStringLiteral("missing.xml"))).absoluteFilePath())}));
        // The previous file stays open, still editable, and no lock was taken on the bad file.
        QCOMPARE(doc.fileName(), QFileInfo(good).absoluteFilePath());
        QCOMPARE(doc.count(), 1);
        QVERIFY(!doc.isReadOnly());
        QVERIFY(!QFile::exists(bad + QStringLiteral(".lock")));
    }
};

int main(int argc, char** argv)
{
    // With "--hold" and three more arguments (path, name, "die" or "hold"), the binary acts as the
    // lock-holding child for startHolder. It uses a QCoreApplication and runs no tests.
    if (argc >= 5 && std::strcmp(argv[1], "--hold") == 0) {
        QCoreApplication app(argc, argv);
        return holdLock(argv[2], argv[3], std::strcmp(argv[4], "die") == 0);
    }
    // Test runs need QApplication because the presenter shows message boxes.
    QApplication app(argc, argv);
    TestPipebookDocument t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_pipebook_document.moc"
