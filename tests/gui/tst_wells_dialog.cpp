// The wells dialog: the shipment's wells as values, and the template wells under the
// lock kept in the settings file, with two settings objects on one file standing for
// two programs.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "helpers/GuiTestSupport.h"
#include "helpers/ModalAnswerer.h"
#include "helpers/ShipmentFixture.h"
#include "shipment_editor/dialogs/ColorBox.h"
#include "shipment_editor/dialogs/TfrmWell.h"
#include "shipment_editor/dialogs/WellEditing.h"
#include "shipment_editor/settings/Configuracao.h"

using spoolmar::dialogs::TemplateWellsOutcome;
using spoolmar::dialogs::TfrmWell;

namespace {

// Used as the user passed to the template-wells dialog when editing may go ahead; her login
// matches the "ann" lock holder the tests put in the file.
const Usuario kAnn = GuiTestSupport::makeUser("ann", "x", "Ann", "en", "", 1, 1, 1);  // every permission
// Same rights as kAnn except the second one; heldLock uses her to show a held lock with no offer
// to unlock it.
const Usuario kBob = GuiTestSupport::makeUser("bob", "x", "Bob", "en", "", 1, 0, 1);

// Casts the modal widget ModalAnswerer hands over to the wells dialog. qFatal stops the whole run
// if another window shows, because QVERIFY returns void and cannot be used in a function that
// returns a pointer.
TfrmWell* wellsDialog(QWidget* w)
{
    auto* d = qobject_cast<TfrmWell*>(w);
    if (!d)
        qFatal("expected the wells dialog");
    return d;
}

// Rows count from 0, so row 4 is the well the messages call "well 5".
void rename(TfrmWell* d, int row, const QString& name)
{
    d->edits[static_cast<size_t>(row)]->setText(name);
}

}  // namespace

class TestWellsDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { GuiTestSupport::initGuiTests(); }

    // Each test gets a new temporary folder whose settings file holds two named wells. ann and bob
    // then point at that one file, standing for two programs that share it.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        Configuracao first;
        first.pasta = dir->path().toStdString() + "/";
        first.pocos[0].nome = "MRL-23";
        first.pocos[0].cor = 0x0000FF;
        first.pocos[1].nome = "BUZ-41";
        first.pocos[1].cor = 0x3050C0;  // no named colour: the custom one
        QVERIFY(first.Save());
        ann.pasta = bob.pasta = first.pasta;
    }
    // Deleting the folder removes the settings file and any lock left in it, so no test sees
    // another test's lock.
    void cleanup() { dir.reset(); }

    // The first round types a new name and cancels. Cancel returns no wells and leaves the
    // shipment's own wells unchanged. 0xA06020 is the colour the fixture gives well 1.
    void shipmentWells()
    {
        auto s = ShipmentFixture::shipment();
        TfrmWell d;
        ModalAnswerer answerer;
        answerer.handleNext([](QWidget* w) {
            TfrmWell* dlg = wellsDialog(w);
            QCOMPARE(dlg->windowTitle(), QString("Wells in North Field"));
            QCOMPARE(dlg->edits[1]->text(), QString("BUZ-41"));
            QCOMPARE(dlg->colors[1]->color(), 0xA06020);
            rename(dlg, 1, "changed");
            dlg->btCancel->click();
        });
        QVERIFY(!spoolmar::dialogs::editShipmentWells(d, s.get()));
        QCOMPARE(s->pocos[1].nome, std::string("BUZ-41"));

        // The second round names row 4 and picks Teal. The result shows Teal as 0x808000 and gives
        // the new well id 4, its row index.
        answerer.handleNext([](QWidget* w) {
            TfrmWell* dlg = wellsDialog(w);
            rename(dlg, 4, "NEW-1");
            dlg->colors[4]->setCurrentIndex(dlg->colors[4]->findText("Teal"));
            dlg->btOk->click();
        });
        const auto wells = spoolmar::dialogs::editShipmentWells(d, s.get());
        QVERIFY(wells);
        QCOMPARE((*wells)[4].nome, std::string("NEW-1"));
        QCOMPARE((*wells)[4].cor, 0x808000);
        QCOMPARE((*wells)[4].id, 4);
        QCOMPARE((*wells)[0], s->pocos[0]);  // untouched rows come back as they were
        QCOMPARE((*wells)[1], s->pocos[1]);  // a colour of no name too
        // A null shipment yields no wells.
        QVERIFY(!spoolmar::dialogs::editShipmentWells(d, nullptr));
    }

    // Names that would make two wells one, or a well without a visible name, are
    // refused by Ok with the well named; the dialog stays open with what was typed.
    void impossibleNamesAreRefused_data()
    {
        // focusRow counts from 0, one less than the well number in the message, and is -1 when no
        // box is expected.
        QTest::addColumn<QStringList>("names");  // rows from the first; the rest empty
        QTest::addColumn<QString>("message");    // empty: accepted
        QTest::addColumn<int>("focusRow");
        QTest::newRow("letter case") << QStringList{"MRL-23", "BUZ-41", "mrl-23"}
                                     << "Name of well 3 is already used by another one (letter case and blanks ignored)."
                                     << 2;
        QTest::newRow("trailing blanks") << QStringList{"MRL-23", "MRL-23  "}
                                         << "Name of well 2 is already used by another one (letter case and blanks ignored)."
                                         << 1;
        // The eight empty rows between the two names are not counted as duplicates of each other.
        QTest::newRow("leading blank and case, after unused rows")
            << QStringList{"ATP-12", "", "", "", "", "", "", "", "", " atp-12"}
            << "Name of well 10 is already used by another one (letter case and blanks ignored)." << 9;
        QTest::newRow("blanks only") << QStringList{"MRL-23", "   "} << "Name of well 2 must not be blank." << 1;
        // Well 3 duplicates well 1, but the blank well 2 comes first, so only that message shows.
        QTest::newRow("first breach wins") << QStringList{"A", "\t", "a"} << "Name of well 2 must not be blank." << 1;
        // Only letter case and blanks at either end are ignored, so "MRL 23", "MRL-2 3" and
        // "MRL-23A" stay apart from "MRL-23".
        QTest::newRow("similar but different") << QStringList{"MRL-23", "MRL-23A", "", "MRL 23", "MRL-2 3"}
                                               << QString() << -1;
        QTest::newRow("all unused") << QStringList{} << QString() << -1;
    }
    void impossibleNamesAreRefused()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        QFETCH(int, focusRow);
        auto s = ShipmentFixture::shipment();
        const auto before = s->pocos;
        TfrmWell d;
        ModalAnswerer answerer;
        bool stayedOpen = false;
        bool focused = false;
        // All ten rows are overwritten, with the ones past the list cleared, so the fixture's own
        // names cannot cause a clash.
        answerer.handleNext([&](QWidget* w) {
            TfrmWell* dlg = wellsDialog(w);
            for (int i = 0; i < 10; ++i)
                rename(dlg, i, i < names.size() ? names[i] : QString());
            dlg->btOk->click();
            if (message.isEmpty())
                return;
            // Checking the last row shows the dialog kept everything that was typed, not just the
            // row it complained about.
            stayedOpen = dlg->isVisible() && dlg->edits[9]->text() == (names.size() == 10 ? names[9] : QString());
            focused = dlg->focusWidget() == dlg->edits[static_cast<size_t>(focusRow)];
            dlg->btCancel->click();
        });
        const auto wells = spoolmar::dialogs::editShipmentWells(d, s.get());
        if (message.isEmpty()) {
            QVERIFY(wells);
            // Accepted names come back exactly as typed, and no message box is shown.
            QCOMPARE(answerer.boxes.size(), 0);
            for (int i = 0; i < 10; ++i)
                QCOMPARE(QString::fromStdString((*wells)[static_cast<size_t>(i)].nome),
                         i < names.size() ? names[i] : QString());
            return;
        }
        QVERIFY(!wells);
        QVERIFY(stayedOpen);
        QVERIFY(focused);
        QCOMPARE(answerer.texts(), QStringList{message});
        QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
        // After a refusal and then Cancel, the shipment's wells stay as they were before the
        // dialog opened.
        QVERIFY(s->pocos == before);
    }

    // A refused name saves nothing and keeps the lock; mended, Ok saves and frees it.
    void templateWellsRefuseADuplicate()
    {
        TfrmWell d;
        ModalAnswerer answerer;
        bool lockKept = false;
        answerer.handleNext([&](QWidget* w) {
            TfrmWell* dlg = wellsDialog(w);
            // "buz-41 " clashes with row 1's "BUZ-41" once case and the trailing blank are
            // ignored.
            rename(dlg, 4, "buz-41 ");
            dlg->btOk->click();
            // bob reads the file to check that the refused Ok kept Ann's lock and wrote nothing
            // for row 4.
            bob.Load();
            lockKept = bob.user == "ann" && bob.pocos[4].nome.empty();
            rename(dlg, 4, "BUZ-42");
            dlg->btOk->click();
        });
        QCOMPARE(spoolmar::dialogs::editTemplateWells(d, ann, kAnn), TemplateWellsOutcome::Saved);
        QVERIFY(lockKept);
        QCOMPARE(answerer.texts(),
                 QStringList{"Name of well 5 is already used by another one (letter case and blanks ignored)."});
        bob.Load();
        QVERIFY(bob.lockFree());
        QCOMPARE(bob.pocos[4].nome, std::string("BUZ-42"));
    }

    void templateWellsOkAndCancel()
    {
        TfrmWell d;
        ModalAnswerer answerer;
        // The handler checks that the lock is already in the file before any Ok, using bob as the
        // second program.
        answerer.handleNext([this](QWidget* w) {
            TfrmWell* dlg = wellsDialog(w);
            QCOMPARE(dlg->windowTitle(), QString("Template Wells"));
            // The lock is in the file before the dialog shows.
            bob.Load();
            QCOMPARE(bob.user, std::string("ann"));
            rename(dlg, 2, "ATP-12");
            dlg->btOk->click();
        });
        QCOMPARE(spoolmar::dialogs::editTemplateWells(d, ann, kAnn), TemplateWellsOutcome::Saved);
        bob.Load();
        QVERIFY(bob.lockFree());
        QCOMPARE(bob.pocos[2].nome, std::string("ATP-12"));
        // The custom colour, which has no name, survives the save unchanged.
        QCOMPARE(bob.pocos[1].cor, 0x3050C0);

        // Cancel frees the lock and keeps the earlier save's name for row 2, with no message box.
        answerer.handleNext([](QWidget* w) {
            TfrmWell* dlg = wellsDialog(w);
            rename(dlg, 2, "gone");
            dlg->btCancel->click();
        });
        QCOMPARE(spoolmar::dialogs::editTemplateWells(d, ann, kAnn), TemplateWellsOutcome::Cancelled);
        bob.Load();
        QVERIFY(bob.lockFree());
        QCOMPARE(bob.pocos[2].nome, std::string("ATP-12"));
        QCOMPARE(answerer.boxes.size(), 0);
    }

    void heldLock_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<bool>("allPermissions");
        // The answer is the button ModalAnswerer presses in the lock message box; 0 means no
        // answer is queued.
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("lockAfter");
        QTest::newRow("another, no permission") << "ann" << false << 0 << int(TemplateWellsOutcome::Locked)
                                                << "Another user is editing the wells." << "ann";
        // The user's own name left behind by an earlier run counts as another user.
        QTest::newRow("own, no permission") << "BOB" << false << 0 << int(TemplateWellsOutcome::Locked)
                                            << "Another user is editing the wells." << "BOB";
        // A user with every permission is offered to unlock. Saying No leaves carl's lock in the
        // file.
        QTest::newRow("another, declines") << "carl" << true << int(QMessageBox::No)
                                           << int(TemplateWellsOutcome::Locked)
                                           << "Another user is editing the wells. Do you wish to unlock?" << "carl";
        // Answering Yes clears the lock and returns Unlocked.
        QTest::newRow("own, unlocks") << "ann" << true << int(QMessageBox::Yes) << int(TemplateWellsOutcome::Unlocked)
                                      << "Another user is editing the wells. Do you wish to unlock?" << "";
    }
    void heldLock()
    {
        QFETCH(QString, holder);
        QFETCH(bool, allPermissions);
        QFETCH(int, answer);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        QFETCH(QString, lockAfter);
        bob.Load();
        // The lock is written to the file before the dialog is asked for, so the lock is already
        // held on entry.
        QVERIFY(bob.takeLock(holder.toStdString()));
        const Usuario& user = allPermissions ? kAnn : kBob;
        TfrmWell d;
        ModalAnswerer answerer;
        if (answer)
            answerer.answerNext(QMessageBox::StandardButton(answer));
        // The dialog must not open: an unexpected one is rejected and would show as Cancelled.
        QCOMPARE(int(spoolmar::dialogs::editTemplateWells(d, ann, user)), outcome);
        QCOMPARE(answerer.texts(), QStringList{message});
        QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
        // lockHolderInFile reads the file, so the result shows what the other program would see,
        // not ann's state in memory.
        QCOMPARE(QString::fromStdString(ann.lockHolderInFile()), lockAfter);
        ann.Load();
        // Whatever the outcome, the wells in the file stay as init wrote them.
        QCOMPARE(ann.pocos[0].nome, std::string("MRL-23"));
    }

    // While Ann edits, Bob (every permission) breaks her lock and takes it. Ann's Ok
    // writes nothing and keeps her edits in the open dialog; once Bob is done, her
    // Ok goes through.
    void lockTakenMeanwhileKeepsTheEdits()
    {
        TfrmWell d;
        ModalAnswerer answerer;
        bool stayedOpen = false;
        answerer.handleNext([&](QWidget* w) {
            TfrmWell* dlg = wellsDialog(w);
            // bob breaks Ann's lock and takes it while her dialog is open.
            bob.Load();
            QVERIFY(bob.breakLock());
            QVERIFY(bob.takeLock("bob"));
            rename(dlg, 3, "ANN-EDIT");
            dlg->btOk->click();  // refused: Bob holds the lock
            stayedOpen = dlg->isVisible() && dlg->edits[3]->text() == "ANN-EDIT";
            // Bob changes row 5 only in memory before releasing the lock. Ann's later save leaves
            // that row empty in the file.
            bob.pocos[5].nome = "BOB-EDIT";
            QVERIFY(bob.releaseLock("bob"));
            dlg->btOk->click();
        });
        QCOMPARE(spoolmar::dialogs::editTemplateWells(d, ann, kAnn), TemplateWellsOutcome::Saved);
        QVERIFY(stayedOpen);
        QCOMPARE(answerer.texts(), QStringList{"You cannot edit the wells. Another user is editing."});
        // A new settings object reads the file fresh, so the checks do not depend on what ann or
        // bob hold in memory.
        Configuracao back;
        back.pasta = ann.pasta;
        back.Load();
        QVERIFY(back.lockFree());
        QCOMPARE(back.pocos[3].nome, std::string("ANN-EDIT"));
        // The last writer wins for every well, as without the lock.
        QCOMPARE(back.pocos[5].nome, std::string(""));
    }

    // A lock broken meanwhile and not taken again: Cancel writes nothing (the lock is
    // not Ann's to free), Ok writes her wells.
    void lockBrokenMeanwhile()
    {
        TfrmWell d;
        ModalAnswerer answerer;
        // bob saves his own row 0 after breaking the lock. Ann's Cancel must not overwrite it,
        // because the lock is no longer hers.
        answerer.handleNext([&](QWidget* w) {
            bob.Load();
            QVERIFY(bob.breakLock());
            bob.pocos[0].nome = "BOB-EDIT";
            QVERIFY(bob.Save());
            rename(wellsDialog(w), 0, "ANN-EDIT");
            wellsDialog(w)->btCancel->click();
        });
        QCOMPARE(spoolmar::dialogs::editTemplateWells(d, ann, kAnn), TemplateWellsOutcome::Cancelled);
        bob.Load();
        QCOMPARE(bob.pocos[0].nome, std::string("BOB-EDIT"));

        // This time the lock is broken but nobody takes it again, so Ann's Ok saves her rows and
        // leaves the lock free, with no message box.
        answerer.handleNext([&](QWidget* w) {
            bob.Load();
            QVERIFY(bob.breakLock());
            rename(wellsDialog(w), 0, "ANN-EDIT");
            wellsDialog(w)->btOk->click();
        });
        QCOMPARE(spoolmar::dialogs::editTemplateWells(d, ann, kAnn), TemplateWellsOutcome::Saved);
        bob.Load();
        QCOMPARE(bob.pocos[0].nome, std::string("ANN-EDIT"));
        QVERIFY(bob.lockFree());
        QCOMPARE(answerer.boxes.size(), 0);
    }

private:
    // Recreated for each test by init and deleted by cleanup.
    std::unique_ptr<QTemporaryDir> dir;
    // The settings object the dialog edits through, with ann as its user.
    Configuracao ann;
    // A second object on the same file, standing for another program. It reloads with Load before
    // each check.
    Configuracao bob;
};

QTEST_MAIN(TestWellsDialog)
#include "tst_wells_dialog.moc"
