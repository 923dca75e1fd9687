// The container settings dialog: the checks of Ok in their order, numbers in the user's language,
// which edits each kind shows, the rule warning and its Cancel, and the values applied
// and put back.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QtTest>

#include "core/calc/ShipmentFigures.h"
#include "core/containers/Carretel.h"
#include "core/containers/Cesta.h"
#include "qtadapter/QtTranslation.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/ModalAnswerer.h"
#include "helpers/ShipmentFixture.h"
#include "shipment_editor/dialogs/TfrmContainer.h"

using spoolmar::ContainerSettings;
using spoolmar::dialogs::TfrmContainer;

namespace {

// Builds a reel type with a fixed 4000 mm core and width, so the reel tests' 4000 mm width limit
// holds whichever type is mounted; the contents weight is five times the outer diameter, for
// example 9000 gives 45000.
std::shared_ptr<CarretelTipo> reelType(const std::string& name, double diamExt, double cap)
{
    auto t = std::make_shared<CarretelTipo>();
    t->nome = name;
    t->diamExt = diamExt;
    t->diamInt = 4000;
    t->largura = 4000;
    t->pCont = diamExt * 5;
    t->cap = cap;
    return t;
}

// A reel allowed three types, the last one mounted; the middle one falls under its rule.
std::shared_ptr<Carretel> ruledReel()
{
    auto r = ShipmentFixture::reel("R1");
    // The three allowed types in order RT-7, RT-9, RT-11; perm[2] is mounted, so the dialog starts
    // on RT-11.
    r->perm = {reelType("RT-7", 7000, 250000), reelType("RT-9", 9000, 300000), reelType("RT-11", 11000, 400000)};
    r->setCarretelTipo(r->perm[2]);
    // The rule key 9000 equals RT-9's outer diameter, and ruleWarning expects a warning only when
    // index 1 is chosen.
    r->setRule("9000", "Check the deck load");
    return r;
}

// Replaces the field's text through real key events, select all, Delete, then typing, so the line
// edit sees the input as a user would make it rather than through setText.
void type(QLineEdit* e, const QString& text)
{
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

}  // namespace

class TestContainerDialog : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once before the first test function, which matches initGuiTests being
    // needed once per program.
    void initTestCase() { GuiTestSupport::initGuiTests(); }

    // Each row types three values into a basket's dialog; message is the one critical box expected
    // after OK, so each row shows which check wins when several values are wrong.
    void factorChecksInOrder_data()
    {
        QTest::addColumn<QString>("reduction");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("message");  // empty: accepted
        QTest::newRow("reduction not a number") << "x" << "0.5" << "0.5" << "\"x\" is not a number.";
        QTest::newRow("factor not a number") << "0" << "1.1" << "a" << "\"a\" is not a number.";
        // The volume factor is judged before the weight factor.
        QTest::newRow("both too low") << "0" << "0.99" << "0.5" << "The minimum Volume Safety Factor is 1.";
        // The calculation divides by (2 - factor): 2 would leave no usable volume.
        QTest::newRow("volume too high") << "0" << "1.91" << "0.5" << "The maximum Volume Safety Factor is 1.9.";
        QTest::newRow("volume at the divisor's zero") << "0" << "2" << "1" << "The maximum Volume Safety Factor is 1.9.";
        QTest::newRow("weight too low") << "0" << "1" << "0.99" << "The minimum Weight Safety Factor is 1.";
        // Together with the next two rows this shows both ends of each range are inclusive: volume
        // 1 and 1.9, weight 1 and 3 are all accepted.
        QTest::newRow("weight too high") << "0" << "1.9" << "3.01" << "The maximum Weight Safety Factor is 3.";
        QTest::newRow("bounds") << "0" << "1" << "3" << "";
        QTest::newRow("other bounds") << "0" << "1.9" << "1" << "";
        // The basket is 14 m across a 6 m core: 4000 mm of radial depth.
        QTest::newRow("reduction negative") << "-3000" << "1" << "1"
                                            << "External Diameter Reduction(mm) must be 0 or more.";
        // A reduction equal to the 4000 mm depth is refused; the row with 3999 below is the
        // largest value accepted.
        QTest::newRow("reduction fills the depth") << "4000" << "1" << "1"
                                                   << "External Diameter Reduction(mm) must be below 4000.";
        // 99999999 parses as a number but exceeds the 40000 ceiling, so the range message is
        // expected rather than a parse message.
        QTest::newRow("reduction absurd") << "99999999" << "1" << "1"
                                          << "External Diameter Reduction(mm) must be 40000 or less.";
        // 1e300 is refused as too large before any range check is reached.
        QTest::newRow("reduction beyond typing") << "1e300" << "1" << "1" << "\"1e300\" is too large.";
        QTest::newRow("reduction just below the depth") << "3999" << "1" << "1" << "";
        // In English a decimal comma is another language's number: refused, not misread.
        QTest::newRow("comma typed in English")
            << "12,5" << "1,25" << "1,1"
            << "\"12,5\" is written with the separators of another language and reads as 12.5: write 12.5.";
        // A comma followed by three digits is ambiguous, so the message offers both readings
        // instead of picking one.
        QTest::newRow("grouping that could be a decimal") << "1,500" << "1.25" << "1.1"
                                                          << "\"1,500\" can be read as 1.5 or as 1500: write 1.5 "
                                                             "or 1500, without a thousands separator.";
    }
    // The answerer is created after typing, so it records only the boxes raised by OK; Button2 is
    // the OK button, as tabOrderFollowsTheForm checks.
    void factorChecksInOrder()
    {
        QFETCH(QString, reduction);
        QFETCH(QString, volume);
        QFETCH(QString, weight);
        QFETCH(QString, message);
        auto basket = ShipmentFixture::basket("B1");
        TfrmContainer d;
        d.prepare(*basket);
        type(d.extdiamred, reduction);
        type(d.volsafefactot, volume);
        type(d.weisafefactot, weight);
        ModalAnswerer answerer;
        d.Button2->click();
        if (message.isEmpty()) {
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(answerer.boxes.size(), 0);
            return;
        }
        // QTRY_COMPARE processes events until the answerer, which polls on a timer and answers
        // from a queued call, has recorded the box.
        QTRY_COMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes[0].text, message);
        QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // A refusal leaves the dialog open with the typed text in place.
        QCOMPARE(d.weisafefactot->text(), weight);
    }

    // A reel's reductions share the mounted type's width (4000 mm): what leaves no room
    // to wind is refused, naming the field.
    void reelReductionsChecks_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("message");  // empty: accepted
        // With left at 4000 nothing of the 4000 mm width remains.
        QTest::newRow("left the whole width") << "4000" << "0" << "Left Reduction(mm) must be below 4000.";
        // The limit for the right reduction is the width minus the left one: 4000 - 2000 gives
        // "below 2000".
        QTest::newRow("both fill the width") << "2000" << "2000" << "Right Reduction(mm) must be below 2000.";
        QTest::newRow("right negative") << "0" << "-1" << "Right Reduction(mm) must be 0 or more.";
        QTest::newRow("left beyond typing") << "1e300" << "0" << "\"1e300\" is too large.";
        // 1999 + 2000 = 3999, one millimetre under the width, so the pair is accepted.
        QTest::newRow("a millimetre left") << "1999" << "2000" << "";
    }
    void reelReductionsChecks()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, message);
        auto reel = ruledReel();
        TfrmContainer d;
        d.prepare(*reel);
        type(d.leftwred, left);
        type(d.rightwred, right);
        ModalAnswerer answerer;
        d.Button2->click();
        if (message.isEmpty()) {
            QCOMPARE(answerer.boxes.size(), 0);
            QCOMPARE(d.result(), int(QDialog::Accepted));
            return;
        }
        QTRY_COMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes[0].text, message);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // The fixture reel starts with a leftRed of 0, so an unchanged 0 shows the refused values
        // were not written to it.
        QCOMPARE(reel->leftRed, 0.0);  // the reel is as it was
    }

    // In Portuguese the fields show decimal commas and read them; nothing is
    // rewritten when the focus leaves a field.
    void portugueseFieldsShowAndReadDecimalCommas()
    {
        // The language is switched before prepare, so the fields are filled with Portuguese
        // separators from the start.
        applyLanguage("pt_BR");
        auto basket = ShipmentFixture::basket("B1");
        basket->fSegVol = 1.1;
        TfrmContainer d;
        d.prepare(*basket);
        QCOMPARE(d.volsafefactot->text(), QString("1,1"));
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.volsafefactot->setFocus();
        type(d.volsafefactot, "1,25");
        d.weisafefactot->setFocus();
        type(d.weisafefactot, "1,5");
        d.intdiamred->setFocus();
        QCOMPARE(d.volsafefactot->text(), QString("1,25"));
        QCOMPARE(d.weisafefactot->text(), QString("1,5"));
        ModalAnswerer answerer;
        d.Button2->click();
        // English again before the remaining checks, since the later tests compare English
        // messages.
        applyLanguage("en");
        QCOMPARE(answerer.boxes.size(), 0);
        // settings() reads the comma-written text back as the numbers 1.25 and 1.5.
        QCOMPARE(d.settings().fSegVol, 1.25);
        QCOMPARE(d.settings().fSegPeso, 1.5);
    }

    void eachKindShowsItsEdits()
    {
        auto basket = ShipmentFixture::basket("B1");
        auto reel = ruledReel();
        TfrmContainer d;
        d.prepare(*basket);
        // The title carries the container's name.
        QCOMPARE(d.windowTitle(), QString("Setup Container B1"));
        QVERIFY(d.extdiamred->isVisibleTo(&d));
        for (QWidget* w : std::initializer_list<QWidget*>{d.carretel, d.Label1, d.leftwred, d.rightwred})
            QVERIFY(!w->isVisibleTo(&d));
        // The same dialog is prepared again for a reel, so visibility must be switched both ways,
        // not only set once.
        d.prepare(*reel);
        QVERIFY(!d.extdiamred->isVisibleTo(&d));
        for (QWidget* w : std::initializer_list<QWidget*>{d.carretel, d.Label1, d.leftwred, d.rightwred})
            QVERIFY(w->isVisibleTo(&d));
        // One entry for each allowed type in perm.
        QCOMPARE(d.carretel->count(), 3);
        QCOMPARE(d.carretel->currentText(), QString("RT-11"));  // the mounted one
    }

    // Tab walks a reel's settings as they stand, from the top: the reel first, the
    // fields, then OK and Cancel, the platform's buttons.
    void tabOrderFollowsTheForm()
    {
        auto reel = ruledReel();
        TfrmContainer d;
        d.prepare(*reel);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.carretel->setFocus();
        QList<QWidget*> walked;
        // Seven presses from the reel's type list walk the five fields and then both buttons.
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << QApplication::focusWidget();
        }
        QCOMPARE(walked, (QList<QWidget*>{d.intdiamred, d.leftwred, d.rightwred, d.volsafefactot, d.weisafefactot,
                                          d.Button2, d.Button1}));
        QCOMPARE(d.Button2->text(), QString("OK"));
        // Placing the buttons in a QDialogButtonBox gives the platform's order, which is why OK
        // comes before Cancel here.
        QVERIFY(qobject_cast<QDialogButtonBox*>(d.Button2->parentWidget()));
    }

    // chosen is the index in the type list, answer is given to the warning box, warned says
    // whether a box is expected, and mounted is the type the settings end with.
    void ruleWarning_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<QString>("mounted");
        // RT-7 at index 0 does not match the rule, so no box appears and answer is not used.
        QTest::newRow("no rule") << 0 << int(QMessageBox::Ok) << false << "RT-7";
        QTest::newRow("ruled, Ok") << 1 << int(QMessageBox::Ok) << true << "RT-9";
        // Cancel mounts the first allowed type: neither the chosen nor the one before.
        QTest::newRow("ruled, Cancel") << 1 << int(QMessageBox::Cancel) << true << "RT-7";
    }
    void ruleWarning()
    {
        QFETCH(int, chosen);
        QFETCH(int, answer);
        QFETCH(bool, warned);
        QFETCH(QString, mounted);
        auto reel = ruledReel();
        TfrmContainer d;
        d.prepare(*reel);
        d.carretel->setCurrentIndex(chosen);
        // A left reduction is typed so the check at the end shows the other edits survive the
        // warning.
        type(d.leftwred, "100");
        ModalAnswerer answerer;
        answerer.answerNext(QMessageBox::StandardButton(answer));
        d.Button2->click();
        // OK is accepted even when the warning is cancelled; only the mounted type changes.
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(answerer.boxes.size(), warned ? 1 : 0);
        if (warned) {
            QCOMPARE(answerer.boxes[0].title, QString("Warning"));
            QCOMPARE(answerer.boxes[0].text, QString("A rule was set for this specific condition: "
                                                     "\"Check the deck load\". Want to continue the operation?"));
        }
        QCOMPARE(QString::fromStdString(d.settings().carr->nome), mounted);
        QCOMPARE(d.settings().leftRed, 100.0);
        // The dialog hands values back; the reel is as it was.
        QCOMPARE(reel->carr->nome, std::string("RT-11"));
    }

    void settingsAppliedAndPutBack()
    {
        auto reel = ruledReel();
        // A section is added so that containerFigures has contents whose weight depends on the
        // mounted type and factor.
        auto t = std::make_unique<Tramo>();
        Estrutura e = ShipmentFixture::structure("X", 200, 1000, 100, 50);
        t->est = &e;
        t->comp = 100;
        reel->addTramo(std::move(t));
        const ContainerSettings before = spoolmar::settingsOf(*reel);
        ContainerSettings after = before;
        // Mounting RT-7 is expected to carry its name, diameter and capacity onto the reel, as the
        // next checks show.
        after.setCarretelTipo(reel->perm[0]);
        after.fSegPeso = 1.5;
        after.rightRed = 30;
        spoolmar::applySettings(*reel, after);
        QCOMPARE(reel->descr, std::string("RT-7"));
        QCOMPARE(reel->diamExt, 7000.0);
        QCOMPARE(reel->cap, 250000.0);
        QCOMPARE(reel->rightRed, 30.0);
        const double heavier = spoolmar::containerFigures(*reel).weight;
        // Applying the saved settings puts RT-11 back; the outer diameter returns to 11000.
        spoolmar::applySettings(*reel, before);
        QCOMPARE(spoolmar::settingsOf(*reel), before);
        QCOMPARE(reel->diamExt, 11000.0);
        QVERIFY(spoolmar::containerFigures(*reel).weight != heavier);  // the weight follows the mounted type and factor
    }

    // The handler types an invalid volume factor and then presses Cancel, so nothing is checked or
    // applied.
    void cancelGivesNothing()
    {
        auto basket = ShipmentFixture::basket("B1");
        TfrmContainer d;
        ModalAnswerer answerer;
        // This runs for the modal dialog that configura opens and must end it; the click on
        // Button1 does so.
        answerer.handleNext([](QWidget* w) {
            auto* dlg = qobject_cast<TfrmContainer*>(w);
            QVERIFY(dlg);
            type(dlg->volsafefactot, "2");
            dlg->Button1->click();
        });
        QVERIFY(!d.configura(*basket));
        // The fixture basket sets no volume factor, so 1.0 is its starting value, kept after
        // Cancel.
        QCOMPARE(basket->fSegVol, 1.0);
    }
};

// QTEST_MAIN creates the application object the widgets need and runs the private slots in
// declaration order.
QTEST_MAIN(TestContainerDialog)
#include "tst_container_dialog.moc"
