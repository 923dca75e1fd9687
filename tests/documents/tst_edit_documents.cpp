// The three editors' documents share one meaning of "modified": the undo history's
// distance from the state last written. Each row drives one program's document
// through the same road: save, edit, undo to the save, save again, undo past it.
#include <functional>
#include <memory>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "core/formats/ShipmentFile.h"
#include "core/formats/XmlDocument.h"
#include "core/support/Reporter.h"
#include "pipebook/document/StructureDocument.h"
#include "qtadapter/FileEditLock.h"
#include "ship_editor/document/ShipDocument.h"
#include "ship_editor/document/ShipSnapshotCommand.h"
#include "shipment_editor/document/ShipmentDocument.h"

using namespace spoolmar;

namespace {

// One program's document with the two things the road needs of it.
struct Subject {
    std::unique_ptr<EditDocument> doc;
    std::function<bool(int)> edit;  // an edit that makes the content differ (n tells them apart)
    std::function<bool()> save;     // writes to the document's file as the program does
};

Subject shipmentSubject(const QString& path)
{
    Navio ship;
    ship.nome = "Vessel";
    auto doc = std::make_unique<ShipmentDocument>(std::make_unique<Carregamento>(ship), false);
    ShipmentDocument* d = doc.get();
    Subject s;
    s.edit = [d](int n) { return d->rename("Shipment " + std::to_string(n)); };
    bool firstShipment = true;
    s.save = [d, path, firstShipment]() mutable {
        // Save As the first time (a new shipment has no file yet), Save after that.
        const bool ok = static_cast<bool>(firstShipment ? d->saveAs(path) : d->save());
        firstShipment = false;
        return ok;
    };
    s.doc = std::move(doc);
    return s;
}

Subject shipSubject(const QString& path)
{
    auto doc = std::make_unique<hullform::ShipDocument>();
    hullform::ShipDocument* d = doc.get();
    d->newShip("Vessel");
    Subject s;
    s.edit = [d](int n) { return d->change("Rename", [n](Navio& ship) { ship.nome = "V" + std::to_string(n); }); };
    bool first = true;
    s.save = [d, path, first]() mutable {
        // Save As the first time (a new ship has no file yet), Save after that.
        const bool ok = static_cast<bool>(first ? d->saveAs(path) : d->save());
        first = false;
        return ok;
    };
    s.doc = std::move(doc);
    return s;
}

Subject structuresSubject(const QString& path)
{
    auto doc = std::make_unique<pipebook::StructureDocument>();
    pipebook::StructureDocument* d = doc.get();
    d->newDatabase(path);
    Subject s;
    s.edit = [d](int n) {
        Estrutura e;
        e.cod = "FL-" + std::to_string(n);
        e.diamExt = 200;
        e.diamInt = 150;
        e.mbr = 1500;
        e.pCheia = 60;
        e.pVazia = 50;
        const int before = d->count();
        d->addStructure(e);
        return d->count() == before + 1;
    };
    s.save = [d] { return static_cast<bool>(d->save()); };
    s.doc = std::move(doc);
    return s;
}

using Factory = Subject (*)(const QString&);

// Messages the programs would show, kept.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Captured : public Reporter {
public:
    Captured() { setReporter(this); }
    ~Captured() override { setReporter(nullptr); }
    void report(const Message& m) override { messages.push_back(m); }
    std::vector<Message> messages;
};

}  // namespace

Q_DECLARE_METATYPE(Factory)

class TestEditDocuments : public QObject {
    Q_OBJECT
private slots:
    void modifiedFollowsTheSavePoint_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("file");
        QTest::newRow("Spoolmar shipment") << &shipmentSubject << QStringLiteral("s.vdf");
        QTest::newRow("Hullform ship") << &shipSubject << QStringLiteral("s.vdn");
        QTest::newRow("Pipebook structures") << &structuresSubject << QStringLiteral("s.xml");
    }

    void modifiedFollowsTheSavePoint()
    {
        QFETCH(Factory, make);
        QFETCH(QString, file);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(file);
        Subject s = make(path);
        EditDocument& doc = *s.doc;
        QUndoStack& stack = *doc.undoStack();
        QSignalSpy flips(&doc, &EditDocument::modifiedChanged);
        auto lastFlip = [&flips] { return flips.isEmpty() ? QVariant() : flips.takeLast().at(0); };

        QVERIFY(s.save());
        QVERIFY(!doc.isModified());
        QCOMPARE(QFileInfo(doc.filePath()).fileName(), file);
        QCOMPARE(doc.displayName(QStringLiteral("untitled")), file);
        flips.clear();

        // An edit marks it; undoing back to the save point clears the mark.
        QVERIFY(s.edit(1));
        QVERIFY(doc.isModified());
        QCOMPARE(lastFlip(), QVariant(true));
        QVERIFY(s.edit(2));
        QVERIFY(flips.isEmpty());  // already modified: no flip
        stack.undo();
        QVERIFY(doc.isModified());
        stack.undo();
        QVERIFY(!doc.isModified());
        QCOMPARE(lastFlip(), QVariant(false));

        // Redo and save: the save point moves there, and undoing past it marks it again.
        stack.redo();
        QVERIFY(doc.isModified());
        QVERIFY(s.save());
        QVERIFY(!doc.isModified());
        flips.clear();
        stack.undo();
        QVERIFY(doc.isModified());
        QCOMPARE(lastFlip(), QVariant(true));
        stack.redo();
        QVERIFY(!doc.isModified());

        // Undo past the save, then a new edit: the saved state cannot be reached again.
        stack.undo();
        QVERIFY(s.edit(3));
        while (stack.canUndo()) {
            stack.undo();
            QVERIFY(doc.isModified());
        }
        while (stack.canRedo()) {
            stack.redo();
            QVERIFY(doc.isModified());
        }
    }

    // A step of Hullform's history that does not read back (not XML, or XML without the
    // ship) leaves the ship as it is, whole, and is told once, each way.
    // Every program saves through the same document API: a refusal or a failure comes
    // back as the reason, nothing is shown by the document, and the file on disk, the
    // document's file and its changes are as they were.
    void saveAsReturnsWhyAndShowsNothing_data() { modifiedFollowsTheSavePoint_data(); }
    void saveAsReturnsWhyAndShowsNothing()
    {
        QFETCH(Factory, make);
        QFETCH(QString, file);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Subject s = make(dir.filePath(file));
        EditDocument& doc = *s.doc;
        QVERIFY(s.edit(1));
        const QString before = doc.filePath();
        Captured shown;

        const QString held = dir.filePath(QStringLiteral("held-") + file);
        QVERIFY(writeBytes(held, "theirs"));
        FileEditLock theirs(held);
        QVERIFY(theirs.tryAcquire(QStringLiteral("Ada Admin (admin)")));
        const QString blocker = dir.filePath(QStringLiteral("plain"));
        QVERIFY(writeBytes(blocker, "not a folder"));
        struct Case {
            const char* name;
            QString target;
            bool heldByOther;
        };
        for (const Case& c : {Case{"held by another editor", held, true},
                              Case{"folder is a plain file", blocker + QLatin1Char('/') + file, false},
                              Case{"no name", QString(), false}}) {
            const SaveResult r = doc.saveAs(c.target);
            QVERIFY2(!r, c.name);
            QVERIFY2((r.fault == SaveFault::HeldByOther) == c.heldByOther, c.name);
            QVERIFY2(doc.isModified(), c.name);
            QCOMPARE(doc.filePath(), before);
        }
        QCOMPARE(readBytes(held), QByteArray("theirs"));
        QVERIFY(shown.messages.empty());

        const QString mine = dir.filePath(QStringLiteral("mine-") + file);
        QVERIFY(doc.saveAs(mine));
        QVERIFY(!doc.isModified());
        QCOMPARE(QFileInfo(doc.filePath()).absoluteFilePath(), QFileInfo(mine).absoluteFilePath());
        QVERIFY(shown.messages.empty());
    }

    void shipHistoryThatDoesNotReadKeepsTheShip()
    {
        Captured told;
        hullform::ShipDocument doc;
        doc.newShip("Vessel");
        QVERIFY(doc.change("Rename", [](Navio& ship) { ship.nome = "Renamed"; }));
        const size_t reels = doc.ship().carretelTipos.size();
        doc.undoStack()->push(new hullform::ShipSnapshotCommand(doc, "Broken", "<Snapshot><Navio",
                                                                "<Snapshot/>"));
        doc.undoStack()->undo();  // the text that is not XML
        QCOMPARE(doc.ship().nome, std::string("Renamed"));
        QCOMPARE(doc.ship().carretelTipos.size(), reels);
        QCOMPARE(told.messages.size(), size_t(1));
        QCOMPARE(told.messages.back().icon, MsgIcon::Error);
        doc.undoStack()->redo();  // XML without the ship
        QCOMPARE(doc.ship().nome, std::string("Renamed"));
        QCOMPARE(told.messages.size(), size_t(2));
        QVERIFY(told.messages.back().text.find("Navio") != std::string::npos);
    }
};

QTEST_MAIN(TestEditDocuments)
#include "tst_edit_documents.moc"
