// The section dialog: numbers typed in the user's language, the checks of Ok in their order, a typed code
// that names no structure, the values handed back, a cancelled edit, and the fit line
// against the library's answer on the demo shipment.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "core/calc/SectionFit.h"
#include "core/formats/ShipmentFile.h"
#include "core/formats/StructuresFile.h"
#include "core/formats/XmlDocument.h"
#include "core/shipment/BDEstruturas.h"
#include "core/shipment/Carregamento.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/ModalAnswerer.h"
#include "helpers/ShipmentFixture.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/dialogs/FitTexts.h"
#include "shipment_editor/dialogs/RadioGroup.h"
#include "shipment_editor/dialogs/TfrmTramo.h"
#include "shipment_editor/views/TramoView.h"

using spoolmar::dialogs::TfrmTramo;

namespace {

// A database of two structures; the fixture shipment knows 6in-FL and 8in-RS, of
// which the database has only the first.
BDEstruturas database()
{
    // Only 6in-FL gets a description and a maker here, so the fixture shipment's own copy of
    // 6in-FL differs from this entry. The stale-structure checks further down depend on that
    // difference.
    BDEstruturas db;
    Estrutura a = ShipmentFixture::structure("6in-FL", 250, 1800, 130, 85);
    a.descr = "6 inch flowline";
    a.fab = "Maker A";
    db.addEstrutura(a);
    // 4in-GL exists only in the database, so picking it raises no stale notice. The shipment's
    // 8in-RS is absent here, and the combo lists it after these two.
    db.addEstrutura(ShipmentFixture::structure("4in-GL", 180, 1200, 60, 40));
    return db;
}

// Clears and types through key events, not setText, so the dialog's edit handlers run as they
// would for a user. The Delete step also empties the field when text is empty, where keyClicks
// sends nothing.
void type(QLineEdit* e, const QString& text)
{
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

// True when the picture holds one colour only: nothing drawn on it.
bool plain(const QImage& img)
{
    // Compares every pixel with the top-left one. An image with no pixels counts as plain.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != img.pixel(0, 0))
                return false;
    return true;
}

// Sets the combo's edit text without pressing Enter, so no completion happens. An empty code
// clears the choice.
void chooseStructure(TfrmTramo& d, const QString& code)
{
    d.cmbEstrutura->setEditText(code);
}

}  // namespace

class TestSectionDialog : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test function, ahead of any dialog being built.
    void initTestCase() { GuiTestSupport::initGuiTests(); }

    // What is typed stays as typed and is read in the user's language: "12,5" is
    // 12.5 m in Portuguese, refused in English; "1.500" is refused in Portuguese,
    // where it could be 1,5 m or 1500 m.
    void lengthIsReadInTheUserLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("typed");
        // Rows with a zero here must be refused, and the test then compares the box text instead
        // of the stored length.
        QTest::addColumn<double>("stored");  // 0: refused with `message`
        QTest::addColumn<QString>("message");
        QTest::newRow("pt decimal comma") << "pt_BR" << "12,5" << 12.5 << "";
        // Grouping followed by a decimal part is unambiguous, so it is accepted as 1234.5.
        QTest::newRow("pt grouped with a decimal") << "pt_BR" << "1.234,5" << 1234.5 << "";
        QTest::newRow("pt thousand or one and a half")
            << "pt_BR" << "1.500" << 0.0 << "\"1.500\" pode ser lido como 1,5 ou como 1500: escreva 1,5 ou 1500, sem "
                                              "separador de milhar.";
        // The English point is not silently taken as a thousands mark. The message states the
        // reading 12,5 and asks for it to be written that way.
        QTest::newRow("pt English decimal") << "pt_BR" << "12.5" << 0.0
                                            << "\"12.5\" está escrito com os separadores de outro idioma e é lido "
                                               "como 12,5: escreva 12,5.";
        QTest::newRow("en decimal point") << "en" << "1.500" << 1.5 << "";
        QTest::newRow("en thousand or one and a half")
            << "en" << "1,500" << 0.0 << "\"1,500\" can be read as 1.5 or as 1500: write 1.5 or 1500, without a "
                                        "thousands separator.";
        QTest::newRow("en grouped with a decimal") << "en" << "1,234.5" << 1234.5 << "";
        // The exponent form is refused even though its value is clear, with a message giving the
        // plain number.
        QTest::newRow("en exponent") << "en" << "1e3" << 0.0
                                     << "\"1e3\" is written with an exponent and reads as 1000: write 1000.";
    }
    void lengthIsReadInTheUserLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, message);
        // The language is set before the dialog exists so the typed text is parsed in that
        // language.
        applyLanguage(language.toStdString());
        auto s = ShipmentFixture::shipment();
        const BDEstruturas db = database();
        TfrmTramo d;
        // The third argument is the container index; the new section's `cont` takes it, as the
        // field test below shows.
        d.prepareNew(*s, db, 0);
        chooseStructure(d, "6in-FL");
        type(d.txtComp, typed);
        QCOMPARE(d.txtComp->text(), typed);  // nothing rewritten under the caret
        // Created before the click, so the modal box raised by Ok is recorded and closed instead
        // of blocking the test.
        ModalAnswerer answerer;
        d.btOk->click();
        // Switched back to English before any assertion, so a failing comparison cannot leave
        // Portuguese active for the test functions that follow.
        applyLanguage("en");
        if (stored > 0) {
            QCOMPARE(answerer.boxes.size(), 0);
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(d.section().comp, stored);
        } else {
            // QTRY because the box may be raised from the event loop after click returns.
            QTRY_COMPARE(answerer.boxes.size(), 1);
            QCOMPARE(answerer.boxes[0].text, message);
            QCOMPARE(d.result(), int(QDialog::Rejected));
            // The refused text is left selected, so the user's next keystroke replaces it.
            QVERIFY(d.txtComp->hasSelectedText());
        }
    }

    // Deleting the whole length turns the field into "0" and selects it, so typing a new number
    // overwrites the zero instead of appending to it.
    void emptyLengthBecomesZero()
    {
        auto s = ShipmentFixture::shipment();
        const BDEstruturas db = database();
        TfrmTramo d;
        d.prepareNew(*s, db, 0);
        type(d.txtComp, "12.5");
        d.txtComp->selectAll();
        QTest::keyClick(d.txtComp, Qt::Key_Delete);
        QCOMPARE(d.txtComp->text(), QString("0"));
        QCOMPARE(d.txtComp->selectedText(), QString("0"));
    }

    void okChecksInOrder_data()
    {
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("pAc");
        QTest::addColumn<QString>("laps");
        QTest::addColumn<QString>("message");
        // The length comes first, even without a structure.
        QTest::newRow("zero length") << "0" << "" << "0" << "0" << "Length must be higher than 0!";
        // A negative length with a valid structure still fails on length, the first check.
        QTest::newRow("negative length") << "-5" << "6in-FL" << "0" << "0" << "Length must be higher than 0!";
        // With no code and letters in accessories, the structure message wins, which shows that
        // the structure check runs before accessories are parsed.
        QTest::newRow("no structure") << "100" << "" << "x" << "0" << "Select a structure!";
        QTest::newRow("unknown code") << "100" << "NOPE" << "x" << "0"
                                      << "There is no structure with the code NOPE.";
        QTest::newRow("letters in accessories") << "100" << "6in-FL" << "abc" << "0" << "\"abc\" is not a number.";
        QTest::newRow("negative accessories") << "100" << "6in-FL" << "-1" << "0" << "Invalid number!";
        QTest::newRow("letters in lost laps") << "100" << "6in-FL" << "0" << "two" << "\"two\" is not a number.";
        QTest::newRow("half a lost lap") << "100" << "6in-FL" << "0" << "1.5" << "\"1.5\" is not a whole number.";
        QTest::newRow("negative lost laps") << "100" << "6in-FL" << "0" << "-2" << "Invalid number!";
        // A trailing "e" with no exponent digits is a parse failure, not the exponent message from
        // the language test.
        QTest::newRow("length not a number") << "1e" << "6in-FL" << "0" << "0" << "\"1e\" is not a number.";
        // What no section can be: refused by the rules every road applies.
        QTest::newRow("length beyond 100 km") << "100001" << "6in-FL" << "0" << "0"
                                              << "Length (m) must be 100000 or less.";
        // 309 nines is about 1e309, beyond the largest double, so parsing overflows. This gets its
        // own message instead of reaching the 100000 bound.
        const QString digits(309, QLatin1Char('9'));
        QTest::newRow("length of 309 digits") << digits << "6in-FL" << "0" << "0"
                                              << QStringLiteral("\"%1\" is too large.").arg(digits);
        QTest::newRow("accessories beyond 100 t") << "100" << "6in-FL" << "100001" << "0"
                                                  << "Accessories weight (kg) must be 100000 or less.";
        QTest::newRow("a thousand and one lost laps") << "100" << "6in-FL" << "0" << "1001"
                                                      << "Top: Lost Laps must be 1000 or less.";
    }
    // Every row fills all fields before Ok, so the single box shows which check fires first.
    void okChecksInOrder()
    {
        QFETCH(QString, length);
        QFETCH(QString, code);
        QFETCH(QString, pAc);
        QFETCH(QString, laps);
        QFETCH(QString, message);
        auto s = ShipmentFixture::shipment();
        const BDEstruturas db = database();
        TfrmTramo d;
        d.prepareNew(*s, db, 0);
        chooseStructure(d, code);
        type(d.txtComp, length);
        type(d.txtPesoAc, pAc);
        type(d.txtTopoVoltas, laps);
        ModalAnswerer answerer;
        d.btOk->click();
        QTRY_COMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes[0].text, message);
        // Refusals use the critical icon.
        QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(d.result(), int(QDialog::Rejected));  // still open, nothing accepted
        // The refused values stay in their fields for correction; nothing is reset.
        QCOMPARE(d.txtComp->text(), length);
        QCOMPARE(d.cmbEstrutura->currentText(), code);
    }

    // Enter in the structure box completes the code and moves on without a word from
    // Ok; Enter in the length box still confirms the dialog.
    void enterInTheStructureBoxPicksAndMovesOn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("descr");
        // 6in-FL is the shipment's own copy, without the database's newer description.
        QTest::newRow("beginning") << "6i" << "6in-FL" << "";
        QTest::newRow("other case") << "4IN-gl" << "4in-GL" << "";
        QTest::newRow("whole code") << "6in-FL" << "6in-FL" << "";
        // A code with no match stays as typed, and Enter still moves on without any message.
        QTest::newRow("no such code") << "NOPE" << "NOPE" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void enterInTheStructureBoxPicksAndMovesOn()
    {
        QFETCH(QString, typed);
        QFETCH(QString, picked);
        QFETCH(QString, descr);
        auto s = ShipmentFixture::shipment();
        const BDEstruturas db = database();
        TfrmTramo d;
        d.prepareNew(*s, db, 0);
        // The edit text is cleared first, so the typed text is the whole content of the box.
        d.cmbEstrutura->setEditText(QString());
        d.show();
        d.activateWindow();
        // The window must be active for the key clicks to reach the focused editor.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.cmbEstrutura->setFocus();
        QLineEdit* edit = d.cmbEstrutura->lineEdit();
        QTest::keyClicks(edit, typed);
        ModalAnswerer answerer;
        QTest::keyClick(edit, Qt::Key_Return);
        // Lets the queued focus change and completion settle before the state is inspected.
        QCoreApplication::processEvents();
        QVERIFY(answerer.boxes.isEmpty());
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(d.cmbEstrutura->currentText(), picked);
        QCOMPARE(d.lblDescr->text(), descr);
        QWidget* focus = QApplication::focusWidget();
        // Focus has left both the combo and its line edit, which shows Enter moved on.
        QVERIFY(focus && focus != d.cmbEstrutura && focus != edit);

        // The difference from the database is shown, with what would change.
        QCOMPARE(d.lblStale->isVisibleTo(&d), picked == "6in-FL");
        if (picked == "6in-FL")
            QVERIFY2(d.lblStale->text().contains("descr \"\" -> \"6 inch flowline\""), qPrintable(d.lblStale->text()));
        // Only with a real structure chosen can Enter in the length box accept the dialog.
        if (picked == "6in-FL") {
            d.txtComp->setFocus();
            type(d.txtComp, "100");
            QTest::keyClick(d.txtComp, Qt::Key_Return);
            QTRY_COMPARE(d.result(), int(QDialog::Accepted));
            // The accepted section points at the 6in-FL entry that was picked.
            QCOMPARE(QString::fromStdString(d.section().est->cod), QString("6in-FL"));
        }
    }

    void newSectionCarriesEveryField()
    {
        auto s = ShipmentFixture::shipment();
        const BDEstruturas db = database();
        TfrmTramo d;
        d.prepareNew(*s, db, 1);
        QCOMPARE(d.cmbEstrutura->currentText(), QString());  // nothing shown until chosen
        QCOMPARE(d.cmbEstrutura->count(), 3);                // the database's two, then the shipment's 8in-RS
        QCOMPARE(d.cmbEstrutura->itemText(2), QString("8in-RS"));
        // Index 1 is 4in-GL, which database() built with 1200 as its third figure; the MBR label
        // shows that value.
        d.cmbEstrutura->setCurrentIndex(1);
        QCOMPARE(d.lblMbr->text(), QString("MBR (mm): 1200"));
        type(d.txtComp, "250.5");
        type(d.txtNumTramo, "S-9");
        type(d.txtObs, "spare");
        type(d.txtPesoAc, "1500");
        // The indices select entries of s->pocos and s->tipos, checked by address below.
        d.cmbPoco->setCurrentIndex(2);
        d.cmbTipo->setCurrentIndex(1);
        // Each radio group reports the index of its clicked button. rdgTopoTer is left alone, so
        // tTer stays 0.
        d.rdgCheia->button(1)->click();
        d.rdgFundoTer->button(2)->click();
        d.rdgTopoFlange->button(3)->click();
        d.rdgTopoEnrij->button(1)->click();
        // Lost laps reach the section on Ok although they do not refresh the preview.
        type(d.txtFundoVoltas, "2");
        type(d.txtTopoVoltas, "3");
        d.btOk->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const Tramo& t = d.section();
        // Compared by address: 4in-GL exists only in the database, so the section points straight
        // at the database entry.
        QCOMPARE(t.est, db.findEstrutura("4in-GL"));
        QCOMPARE(t.cont, 1);
        QCOMPARE(t.comp, 250.5);
        QCOMPARE(t.num, std::string("S-9"));
        QCOMPARE(t.obs, std::string("spare"));
        QCOMPARE(t.pAc, 1500.0);
        QCOMPARE(t.poco, &s->pocos[2]);
        QCOMPARE(t.tipo, &s->tipos[1]);
        QVERIFY(t.cheia);
        QCOMPARE(t.fTer, 2);
        QCOMPARE(t.tTer, 0);
        QCOMPARE(t.tFlan, 3);
        QCOMPARE(t.tEnrij, 1);
        QCOMPARE(t.fLaps, 2);
        QCOMPARE(t.tLaps, 3);
    }

    // The preview shows figures only of a structure that exists: empty while none is
    // chosen, and a code that names none does not keep the previous one's picture.
    void previewOnlyOfAnExistingStructure()
    {
        auto s = ShipmentFixture::shipment();
        const BDEstruturas db = database();
        TfrmTramo d;
        d.prepareNew(*s, db, 0);
        d.rdgFundoTer->button(2)->click();  // an accessory, which the empty picture hides too
        type(d.txtComp, "100");
        const struct {
            const char* code;
            bool shown;
        } steps[] = {{"", false}, {"6in-FL", true}, {"NOPE", false}, {"4in-gl", true}, {"4in-G", false}, {"", false}};
        for (const auto& step : steps) {
            chooseStructure(d, QString::fromLatin1(step.code));
            // Names the step in any failure message, because the loop runs the same checks six
            // times.
            const QByteArray where = QByteArray("after \"") + step.code + "\"";
            QVERIFY2((d.preview->tramo()->est != nullptr) == step.shown, where.constData());
            QVERIFY2(plain(d.preview->mainImage()) == !step.shown, where.constData());
            QVERIFY2(plain(d.preview->stripImage()) == !step.shown, where.constData());
            // A non-negative icon index means the accessory chosen above is drawn.
            QVERIFY2((d.preview->accessoryIcon(0) >= 0) == step.shown, where.constData());
            // The description may be empty even when shown, since the shipment's own 6in-FL has
            // none.
            QVERIFY2(d.lblDescr->text().isEmpty() || step.shown, where.constData());
        }
    }

    void lostLapsWaitForAnotherField()
    {
        auto s = ShipmentFixture::shipment();
        const BDEstruturas db = database();
        TfrmTramo d;
        d.prepareNew(*s, db, 0);
        chooseStructure(d, "6in-FL");
        type(d.txtFundoVoltas, "4");
        // Typing lost laps does not update the preview's section by itself.
        QCOMPARE(d.preview->tramo()->fLaps, 0);
        type(d.txtNumTramo, "7");
        // An edit in another field refreshes the preview, which then picks up the pending laps.
        QCOMPARE(d.preview->tramo()->fLaps, 4);
    }

    void editShowsTheSectionAndCancelLeavesIt()
    {
        auto s = ShipmentFixture::shipment();
        const BDEstruturas db = database();
        Tramo* t = s->navio.containerAt(0)->tramoAt(1);  // 8in-RS, not in the database
        // A copy, so the later comparisons see the values from before the dialog ran.
        const Tramo before = *t;
        TfrmTramo d;
        ModalAnswerer answerer;
        // editaTramo runs the dialog modally. This callback runs once it is shown, checks the
        // loaded fields, changes the length and cancels.
        answerer.handleNext([](QWidget* w) {
            auto* dlg = qobject_cast<TfrmTramo*>(w);
            QVERIFY(dlg);
            QCOMPARE(dlg->windowTitle(), QString("Edit Section"));
            QCOMPARE(dlg->cmbEstrutura->currentText(), QString("8in-RS"));
            QCOMPARE(dlg->txtComp->text(), QString("800"));
            QCOMPARE(dlg->txtNumTramo->text(), QString("2"));
            QCOMPARE(dlg->cmbPoco->currentIndex(), 1);
            QCOMPARE(dlg->cmbTipo->currentIndex(), 1);
            QCOMPARE(dlg->rdgCheia->itemIndex(), 1);
            QCOMPARE(dlg->rdgFundoEnrij->itemIndex(), 2);
            type(dlg->txtComp, "5");
            dlg->btCancel->click();
        });
        // editaTramo returns false when cancelled.
        QVERIFY(!d.editaTramo(*t, *s, db));
        QCOMPARE(answerer.boxes.size(), 0);
        // The typed length of 5 never reached the section.
        QCOMPARE(t->comp, before.comp);
        QCOMPARE(t->est, before.est);
        QCOMPARE(t->num, before.num);
    }

    // The shipment's own copy of the structure stays: the database's figures come in only
    // through the explicit step that lists the changes, never as a side effect of Ok.
    void editConfirmedKeepsTheShipmentsStructure()
    {
        auto s = ShipmentFixture::shipment();
        const BDEstruturas db = database();
        Tramo* t = s->navio.containerAt(0)->tramoAt(0);  // 6in-FL, also in the database
        TfrmTramo d;
        // prepareEdit loads the section without running the dialog, so Ok can be clicked directly.
        d.prepareEdit(*t, *s, db);
        type(d.txtComp, "900");
        d.btOk->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.section().est, s->estruturas.findEstrutura("6in-FL"));
        // The stale notice is shown exactly when the shipment's copy and the database's entry
        // differ.
        QVERIFY(d.lblStale->isVisibleTo(&d) == !(*s->estruturas.findEstrutura("6in-FL") == *db.findEstrutura("6in-FL")));
        QCOMPARE(d.section().comp, 900.0);
        QCOMPARE(d.section().num, t->num);
        QCOMPARE(d.section().fTer, t->fTer);
        QCOMPARE(t->comp, 1200.0);  // the dialog hands values back, the section stays
    }

    // A stowed section's place in the laying order is shown and edited in the dialog: empty
    // is none; what is no whole number, or beyond the bounds, is refused naming the field.
    void layingOrderIsEditedAndChecked()
    {
        auto s = ShipmentFixture::shipment();
        const BDEstruturas db = database();
        Tramo* t = s->navio.containerAt(0)->tramoAt(0);
        // Set to 12 so every case starts from a field showing "12".
        t->sequence = 12;
        const struct {
            const char* typed;
            bool accepted;
            int stored;
        } cases[] = {
            {"12", true, 12}, {"7", true, 7}, {"", true, 0}, {"  ", true, 0}, {"-3", false, 0},
            {"1,5", false, 0}, {"1000001", false, 0}, {"abc", false, 0},
        };
        for (const auto& c : cases) {
            // A fresh dialog for each case. The section itself is never written to, so each one
            // loads 12 again.
            TfrmTramo d;
            ModalAnswerer answerer;
            d.prepareEdit(*t, *s, db);
            QCOMPARE(d.txtSequence->text(), QString("12"));
            type(d.txtSequence, c.typed);
            d.btOk->click();
            QCOMPARE(d.result() == int(QDialog::Accepted), c.accepted);
            if (c.accepted) {
                QCOMPARE(d.section().sequence, c.stored);
                QCOMPARE(answerer.boxes.size(), 0);
            } else {
                QCOMPARE(answerer.boxes.size(), 1);
                const auto& box = answerer.boxes.front();
                // The field name may appear in the main text or in the detail, so both are
                // searched.
                QVERIFY2((box.text + box.detail).contains("Laying order"), qPrintable(box.text + "|" + box.detail));
            }
        }
        QCOMPARE(t->sequence, 12);  // the dialog hands values back, the section stays
    }

    void fitLineAgreesWithTheLibraryOnTheDemo()
    {
        Carregamento shipment;
        XmlDocument doc;
        // SPOOLMAR_EXAMPLES is a path given at build time; the demo files are read from there.
        doc.fileName = std::string(SPOOLMAR_EXAMPLES) + "/demo-shipment.vdf";
        QVERIFY(readShipment(shipment, doc));
        BDEstruturas db;
        XmlDocument dbDoc;
        QVERIFY(loadDatabase(db, dbDoc, std::string(SPOOLMAR_EXAMPLES) + "/structures.xml"));
        QVERIFY(db.numEstruturas() > 1);
        // The check above guarantees a second structure; it is used for every container.
        const Estrutura* est = db.estruturaAt(1);

        for (int c = 0; c < shipment.navio.numContainers(); ++c) {
            const Container& container = *shipment.navio.containerAt(c);
            TfrmTramo d;
            d.prepareNew(shipment, db, c);
            chooseStructure(d, QString::fromStdString(est->cod));
            d.rdgCheia->button(1)->click();
            type(d.txtFundoVoltas, "1");
            // Mirrors the dialog's settings: full, one lost bottom lap, no top laps, no
            // accessories.
            spoolmar::FitSection asked{est, true, 1, 0, 0};
            const spoolmar::FitResult want = spoolmar::longestFit(container, asked);
            QCOMPARE(d.fit().maxComp, want.maxComp);
            QCOMPARE(d.fit().limit, want.limit);
            QVERIFY2(d.lblFit->text().contains(FitTexts::fitsUpTo(want.maxComp)),
                     qPrintable(d.lblFit->text()));
            QVERIFY(d.lblFit->text().startsWith(QString::fromStdString(container.nome)));
            // A length within the answer warns of nothing; one beyond it says so.
            type(d.txtComp, FitTexts::metres(want.maxComp > 0.1 ? want.maxComp : 0.1));
            if (want.maxComp > 0.1)
                QVERIFY2(!d.lblFitWarning->text().contains("longer"), qPrintable(d.lblFitWarning->text()));
            // Fifty metres past the answer is always beyond what fits, so the warning must name
            // that length.
            type(d.txtComp, FitTexts::metres(want.maxComp + 50));
            QVERIFY(d.lblFitWarning->text().contains(QString("%1 m is longer than what fits.")
                                                         .arg(FitTexts::metres(want.maxComp + 50))));
        }

        // An edited section is taken out of its container first, not counted twice.
        int roomMadeByTheEdit = 0;
        for (int c = 0; c < shipment.navio.numContainers(); ++c) {
            const Container& container = *shipment.navio.containerAt(c);
            if (container.numTramos() == 0)
                continue;
            // The last section in each non-empty container is edited.
            const Tramo* t = container.tramoAt(container.numTramos() - 1);
            TfrmTramo d;
            d.prepareEdit(*t, shipment, db);
            // The fit is computed from the structure the dialog shows: the database entry if there
            // is one, otherwise the section's own copy.
            const Estrutura* shown = db.findEstrutura(t->est->cod);
            spoolmar::FitSection asked{shown ? shown : t->est, t->cheia, t->fLaps, t->tLaps, t->pAc};
            // Passing the section excludes it from the container's current load.
            const spoolmar::FitResult want = spoolmar::longestFit(container, asked, t);
            QCOMPARE(d.fit().maxComp, want.maxComp);
            // Counts containers where taking the section out leaves more room than counting it.
            if (want.maxComp > spoolmar::longestFit(container, asked).maxComp)
                ++roomMadeByTheEdit;
        }
        // At least one container on the demo must show the difference, or the exclusion would be
        // untested.
        QVERIFY(roomMadeByTheEdit > 0);
    }

    // The fit follows filling, lost laps and accessories as they change, and warns of
    // a bend below the structure's MBR.
    void fitFollowsTheFieldsAndWarnsOfTheBend()
    {
        auto s = ShipmentFixture::shipment();
        BDEstruturas db = database();
        Estrutura stiff = ShipmentFixture::structure("STIFF", 200, 9000, 100, 60);  // MBR beyond the drum
        db.addEstrutura(stiff);
        const Container& basket = *s->navio.containerAt(1);  // room left, bound by its height
        TfrmTramo d;
        d.prepareNew(*s, db, 1);
        chooseStructure(d, "6in-FL");
        const Estrutura* fl = db.findEstrutura("6in-FL");
        // Asks the library for the longest fit in the same basket with the given filling, laps and
        // accessory weight, using the database's 6in-FL.
        auto expect = [&](bool cheia, int fLaps, int tLaps, double pAc) {
            const spoolmar::FitSection asked{fl, cheia, fLaps, tLaps, pAc};
            return spoolmar::longestFit(basket, asked).maxComp;
        };
        QCOMPARE(d.fit().maxComp, expect(false, 0, 0, 0));
        d.rdgCheia->button(1)->click();
        QCOMPARE(d.fit().maxComp, expect(true, 0, 0, 0));
        type(d.txtTopoVoltas, "3");
        QCOMPARE(d.fit().maxComp, expect(true, 0, 3, 0));
        // Proves the lost laps actually change the answer, so the comparison before it tests
        // something.
        QVERIFY(expect(true, 0, 3, 0) != expect(true, 0, 0, 0));
        // Accessories heavier than the basket may carry: nothing fits, for the weight.
        type(d.txtPesoAc, "2500000");
        QCOMPARE(d.fit().maxComp, 0.0);
        // Without the weight the same settings fit a positive length, so the zero comes from the
        // accessories.
        QVERIFY(expect(true, 0, 3, 0) > 0);
        QCOMPARE(d.fit().limit, spoolmar::FillLimit::weight);
        // A zero fit caused by weight gives no bend warning.
        QVERIFY(!d.lblFitWarning->text().contains("bend"));

        // Weight is reset so the STIFF case is limited only by its bend radius.
        type(d.txtPesoAc, "0");
        chooseStructure(d, "STIFF");
        // Even 10 m of STIFF draws the bend warning.
        type(d.txtComp, "10");
        QVERIFY2(d.lblFitWarning->text().contains(
                     "A section of this length would be bent below its minimum bend radius."),
                 qPrintable(d.lblFitWarning->text()));
    }

    void bothLanguagesFit()
    {
        auto s = ShipmentFixture::shipment();
        const BDEstruturas db = database();
        TfrmTramo d;
        d.prepareNew(*s, db, 0);
        chooseStructure(d, "6in-FL");
        applyLanguage("pt_BR");
        // retranslate is needed after each language change; an open dialog does not follow it by
        // itself.
        d.retranslate();
        QCOMPARE(d.windowTitle(), QString("Novo Tramo"));
        QVERIFY(d.lblFit->text().contains("cabe até"));
        // English is restored for the test functions that follow.
        applyLanguage("en");
        d.retranslate();
        QCOMPARE(d.windowTitle(), QString("New Section"));
    }
};

QTEST_MAIN(TestSectionDialog)
#include "tst_section_dialog.moc"
