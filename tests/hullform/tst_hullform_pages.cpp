// The pages of the ship editor: containers with their checks, reel types and the reel
// type dialog, groups with the move question, rules, and the view with its markers.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QUndoStack>
#include <QSignalSpy>
#include <QStatusBar>
#include <QMenuBar>
#include <QMenu>
#include <QtTest>

#include "core/containers/Carretel.h"
#include "core/validity/Validity.h"
#include "helpers/HullformTestSupport.h"
#include "helpers/ModalAnswerer.h"
#include "qtadapter/QtTranslation.h"
#include "ship_editor/document/ShipDocument.h"
#include "ship_editor/forms/TfrmCarrTipo.h"
#include "ship_editor/views/ContainersPage.h"
#include "ship_editor/views/GroupsPage.h"
#include "ship_editor/views/RulesPage.h"
#include "desktop/DialogMnemonics.h"
#include "desktop/ZoomActions.h"
#include "desktop/ZoomArea.h"
#include "ship_editor/views/ShipView.h"

using namespace spoolmar::hullform;
using namespace HullformTestSupport;

namespace {

// An editor with the sample ship open and editable.
struct Open : Editor {
    // The editor is built for the test user, and the sample ship is written to a file under the
    // test's own path and opened from there. Every test using Open therefore starts from the same
    // containers, reel types and groups.
    Open() : Editor(user("ana", "111"))
    {
        // The same file name is read back by narrowingAReelTypeBelowAReelsReductions after a save,
        // so the two must stay in step.
        const QString file = path("sample.vdn");
        writeShipFile(file, sampleShip());
        window->openFile(file);
    }
    // Reads through the window's document on every call, so the result reflects each change, undo
    // and redo made since.
    const Navio& ship() const { return window->document().ship(); }
    ContainersPage& cont() const { return *window->tabContainers; }
    GroupsPage& groups() const { return *window->tabGroups; }
    RulesPage& rules() const { return *window->rules; }
};

// Collects the texts of a list widget's rows in row order, so a comparison also checks the order
// the list shows.
QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Sets the check state of the row whose text matches exactly. QVERIFY returns from this helper
// only, not from the calling test, so a missing row is reported but the caller goes on.
void check(QListWidget* list, const QString& text, bool on)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    found.first()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Delivers one synthetic left-button mouse event to a widget at a local position, with the
// matching global position computed from the widget.
void mouse(QWidget* w, QEvent::Type type, QPoint pos)
{
    // The left button counts as held for press and move events and as released for the release
    // event, which is what a drag handler expects.
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event synchronously, so the container has already moved when the
    // following check runs.
    QApplication::sendEvent(w, &e);
}

}  // namespace

// Each private slot is one test run by QTest. Slots with a _data partner run once per row added
// there.
class TestHullformPages : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any test slot.
    void initTestCase() { initTests(); }

    // New containers take the lowest free number of their kind, in the user's language.
    void newContainerNames()
    {
        // A plain editor with no file opened: ActNovoExecute starts an empty ship, so numbering
        // starts from 1 for every kind.
        Editor ed(user("ana", "111"));
        ed.window->ActNovoExecute();
        ContainersPage& page = *ed.window->tabContainers;
        // Creates New Reel 1, 2 and 3.
        for (int i = 0; i < 3; ++i)
            page.addContainer(kReel);
        // Removing number 2 leaves a gap, which the next reel is expected to fill instead of
        // taking 4.
        page.selectContainer(QStringLiteral("New Reel 2"));
        page.removeContainer();
        page.addContainer(kReel);
        page.addContainer(kBasket);
        page.addContainer(kCarousel);
        // A reel added while Portuguese is active takes the Portuguese name and its own count,
        // "Novo Carretel 1".
        ed.window->setLanguage("pt_BR");
        page.addContainer(kReel);
        // Switching back to English does not rename it: names are stored as text, as the expected
        // list shows.
        ed.window->setLanguage("en");
        // The expected list is alphabetical, whatever the order of creation, with six containers
        // in all.
        QCOMPARE(items(page.lstContainers),
                 QStringList({"New Basket 1", "New Carousel 1", "New Reel 1", "New Reel 2", "New Reel 3",
                              "Novo Carretel 1"}));
        // The groups page offers the same containers, in the same order.
        QCOMPARE(items(ed.window->tabGroups->lstGroupsCont), items(page.lstContainers));
        // One marker on the ship view for each of the six containers.
        QCOMPARE(ed.window->tabView->markerCount(), 6);
    }

    // A new container is the one selected, ready to fill in, and valid as it comes:
    // a core narrower than the outside, a height or width and a capacity.
    void newContainerIsSelectedAndValid_data()
    {
        // The kind is carried as an int because the row data must be a type QTest can store.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("reel") << int(kReel) << "New Reel 1";
        QTest::newRow("basket") << int(kBasket) << "New Basket 1";
        QTest::newRow("carousel") << int(kCarousel) << "New Carousel 1";
    }
    void newContainerIsSelectedAndValid()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        // Each row gets a fresh editor with the sample ship, so earlier rows leave nothing behind.
        Open ed;
        ContainersPage& page = ed.cont();
        // Another container is selected first, so the check proves that adding moves the selection
        // to the new one.
        page.selectContainer(QStringLiteral("Basket 1"));
        page.addContainer(kind);
        QCOMPARE(page.selectedContainer(), name);
        QCOMPARE(page.lstContainers->currentItem()->text(), name);
        const Container* c = ed.ship().findContainer(name.toStdString());
        QVERIFY(c);
        // The new container's inner diameter is below its outer diameter, the same rule the Ok
        // checks enforce.
        QVERIFY(c->diamInt < c->diamExt);
        // validate returns the broken rules, so an empty result means the container as created
        // passes every rule, and the next line checks the whole ship.
        QCOMPARE(spoolmar::validate(*c).size(), size_t(0));
        QCOMPARE(spoolmar::validate(ed.ship()).size(), size_t(0));
    }

    // The checks of Ok, in their order; a refused Ok keeps the container and the fields.
    void containerChecks_data()
    {
        // Each row edits one field of one sample container and gives the one message Ok is
        // expected to show. An empty message means Ok is accepted.
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // The generic text shown for values that are not positive where a size must be.
        const QString invalid = QStringLiteral("Invalid floating point numbers!");
        QTest::newRow("name of another") << "Basket 1" << "txtContName" << "Reel A"
                                         << "There is a container with this name already!";
        // Differing from its own name only in case is accepted, so the name check ignores case and
        // skips the container being edited.
        QTest::newRow("own name") << "Basket 1" << "txtContName" << "BASKET 1" << "";
        // The upper bound 3 is inclusive; 3.01 just above it and 0.9 just below the minimum 1 are
        // refused.
        QTest::newRow("weight factor 3") << "Reel A" << "txtContFatPeso" << "3" << "";
        QTest::newRow("weight factor 3.01") << "Reel A" << "txtContFatPeso" << "3.01"
                                            << "The maximum Weight Safety Factor is 3.";
        QTest::newRow("weight factor 0.9") << "Reel A" << "txtContFatPeso" << "0.9"
                                           << "The minimum Weight Safety Factor is 1.";
        // The calculation divides by (2 - factor): the factor stays below 2.
        QTest::newRow("volume factor 1.9") << "Basket 1" << "txtContFatVol" << "1.9" << "";
        // With a volume factor of 2 the divisor 2 - 2 would be zero, so the maximum is 1.9.
        QTest::newRow("volume factor 2") << "Basket 1" << "txtContFatVol" << "2"
                                         << "The maximum Volume Safety Factor is 1.9.";
        // A height of 0 gets the generic message, not a bound message.
        QTest::newRow("height 0") << "Basket 1" << "txtContAltura" << "0" << invalid;
        // Nothing fits between equal diameters.
        QTest::newRow("equal diameters") << "Basket 1" << "txtContDiamExt" << "3000"
                                         << "Internal Diameter (mm) must be below External Diameter (mm) (3000).";
        // 99999 is a readable number but beyond the 1000 m limit for X. 1e300 is refused earlier
        // as too large, with its own text.
        QTest::newRow("X 99999") << "Basket 1" << "txtContX" << "99999" << "X (m) must be 1000 or less.";
        QTest::newRow("X 1e300") << "Basket 1" << "txtContX" << "1e300" << "\"1e300\" is too large.";
        // Negative values of the hub increase are refused with its caption and the bound 0.
        QTest::newRow("negative hub increase") << "Reel A" << "txtContRedDiamInt" << "-3000"
                                               << "Int Diam Incr (mm) must be 0 or more.";
        // A reel does not wind against its outer reduction, yet keeps only a real one.
        QTest::newRow("reel outer reduction -5000") << "Reel A" << "txtContRedDiamExt" << "-5000"
                                                    << "Ext Diam Red (mm) must be 0 or more.";
        // Outer reduction bounds: 0 and 40000 are the range, and 1e308 gets the too-large message
        // before any range check.
        QTest::newRow("reel outer reduction 40001") << "Reel A" << "txtContRedDiamExt" << "40001"
                                                    << "Ext Diam Red (mm) must be 40000 or less.";
        QTest::newRow("reel outer reduction 1e308") << "Reel A" << "txtContRedDiamExt" << "1e308"
                                                    << "\"1e308\" is too large.";
        // Reel A's drum is 2500 wide (its largura is checked as 2500 below), so a left reduction
        // of 2500 leaves no room and is refused.
        QTest::newRow("reductions wider than the drum") << "Reel A" << "txtContRedLeft" << "2500"
                                                        << "Left Reduction (mm) must be below 2500.";
        QTest::newRow("width 1000000000") << "Basket 1" << "txtContAltura" << "1000000000"
                                          << "Height (mm) must be 40000 or less.";
        // A trailing blank does not make a name new: "Reel A " still matches the existing "Reel
        // A".
        QTest::newRow("name with a blank after another's") << "Basket 1" << "txtContName" << "Reel A "
                                                            << "There is a container with this name already!";
        QTest::newRow("outer below inner") << "Carousel 1" << "txtContDiamExt" << "3999"
                                           << "External diameter must be bigger than internal diameter.";
        // A comma where the language expects a point is refused, and the message names the reading
        // it would have and the form to type.
        QTest::newRow("comma") << "Reel B" << "txtContX" << "1,5" << "\"1,5\" is written with the separators of another language and reads as 1.5: write 1.5.";
        // "350,000" fits two readings, 350 with a decimal comma or 350000 with a thousands comma,
        // so the message offers both.
        QTest::newRow("thousands or a decimal") << "Carousel 1" << "txtContPeso" << "350,000"
                                                << "\"350,000\" can be read as 350 or as 350000: write 350 or "
                                                   "350000, without a thousands separator.";
        QTest::newRow("reel reduction text") << "Reel B" << "txtContRedLeft" << "abc" << "\"abc\" is not a number.";
        QTest::newRow("negative weight") << "Carousel 1" << "txtContPeso" << "-1" << invalid;
        QTest::newRow("empty name") << "Reel B" << "txtContName" << "" << "The container must have a name!";
    }
    // Sets one field, confirms, and checks the result both ways: stored and unmodified form, or
    // refused with all left as it was.
    void containerChecks()
    {
        QFETCH(QString, container);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        // Collects every message box shown while it lives and answers it, so modal boxes do not
        // block the test.
        ModalAnswerer answers;
        Open ed;
        ed.cont().selectContainer(container);
        auto* edit = ed.cont().findChild<QLineEdit*>(field);
        QVERIFY(edit);
        // QLineEdit::setText does not emit textEdited. The signal is emitted by hand so the page
        // sees a user's edit, and only then is Ok enabled.
        edit->setText(value);
        emit edit->textEdited(value);
        QVERIFY(ed.cont().btSalvar->isEnabled());
        // The name is taken before Ok, so the refused branch can still find the container under
        // its old name.
        const std::string before = ed.window->document().ship().findContainer(container.toStdString())->nome;
        // Kept so a refused Ok can be shown to leave the document's modified flag untouched.
        const bool wasModified = ed.window->document().isModified();
        ed.cont().confirm();
        // Accepted: no box at all (the joined texts are printed if one appears), the document
        // marked modified, and Ok disabled again since nothing is left pending.
        if (message.isEmpty()) {
            QVERIFY2(answers.boxes.isEmpty(), qPrintable(answers.texts().join('|')));
            QVERIFY(ed.window->document().isModified());
            QVERIFY(!ed.cont().btSalvar->isEnabled());
        } else {
            // Refused: exactly one box carrying the row's message, with the critical icon.
            QCOMPARE(answers.texts(), QStringList{message});
            QCOMPARE(answers.boxes[0].icon, QMessageBox::Critical);
            QCOMPARE(ed.window->document().isModified(), wasModified);
            // The typed value stays in its field, so the user can correct it in place.
            QCOMPARE(edit->text(), value);
            QVERIFY(ed.ship().findContainer(before));
        }
    }

    // A value that is no number, or below what a size allows, is refused with the
    // caption of its field (as the form shows it, in the user's language) under the
    // message, and the field gets the focus with its text selected. An empty container
    // names the reel type dialog.
    void refusedNumberNamesField_data()
    {
        // Rows with an empty container test the reel type dialog instead of the containers page.
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("message");  // empty: the form's own "Invalid floating point numbers!"
        QTest::newRow("reel reduction text") << "Reel B" << "en" << "txtContRedLeft" << "abc"
                                             << "Field: Left Reduction (mm)" << "\"abc\" is not a number.";
        QTest::newRow("comma in X") << "Reel B" << "en" << "txtContX" << "1,5" << "Field: X (m)" << "\"1,5\" is written with the separators of another language and reads as 1.5: write 1.5.";
        QTest::newRow("point in X in Portuguese") << "Reel B" << "pt_BR" << "txtContX" << "1.5" << "Campo: X (m)"
                                                  << "\"1.5\" está escrito com os separadores de outro idioma e é "
                                                     "lido como 1,5: escreva 1,5.";
        QTest::newRow("basket height 0") << "Basket 1" << "en" << "txtContAltura" << "0" << "Field: Height (mm)"
                                         << "";
        QTest::newRow("carousel weight -1") << "Carousel 1" << "en" << "txtContPeso" << "-1"
                                            << "Field: Weight (kg)" << "";
        QTest::newRow("carousel capacity in Portuguese")
            << "Carousel 1" << "pt_BR" << "txtContCapacidade" << "x" << "Campo: Capacidade (kg)"
            << "\"x\" não é um número.";
        QTest::newRow("type width comma") << "" << "en" << "txtCarrLargura" << "2500,5" << "Field: Width (mm)"
                                          << "\"2500,5\" is written with the separators of another language and reads as 2500.5: write 2500.5.";
        QTest::newRow("type outer 0") << "" << "en" << "txtCarrDiamExt" << "0" << "Field: External Diameter (mm)"
                                      << "";
        QTest::newRow("type capacity -5") << "" << "en" << "txtCarrCapacidade" << "-5" << "Field: Capacity (kg)"
                                          << "";
        QTest::newRow("type weight in Portuguese, thousands or a decimal")
            << "" << "pt_BR" << "txtCarrPeso" << "350.000" << "Campo: Peso (kg)"
            << "\"350.000\" pode ser lido como 350 ou como 350000: escreva 350 ou 350000, sem separador de milhar.";
        QTest::newRow("type inner in Portuguese")
            << "" << "pt_BR" << "txtCarrDiamInt" << "-1" << "Campo: Diâmetro Interno (mm)" << "";
    }
    // For a refused number, checks the message, the field caption given as the box's detail, and
    // that the field has focus with its whole text selected.
    void refusedNumberNamesField()
    {
        QFETCH(QString, container);
        QFETCH(QString, language);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, detail);
        QFETCH(QString, message);
        ModalAnswerer answers;
        Open ed;
        // The language is set before the form is shown, so captions and messages come in that
        // language.
        ed.window->setLanguage(language.toStdString());
        // The dialog always exists; form points at it unless a container row switches form to the
        // containers page.
        TfrmCarrTipo dlg;
        QWidget* form = &dlg;
        if (container.isEmpty()) {
            // A reel type that passes every check: width 2500, inner 2000 below outer 4000, with
            // pCont and capacity of 1. Only the field the row edits can then fail.
            CarretelTipo t;
            t.nome = "T";
            t.largura = 2500;
            t.diamInt = 2000;
            t.diamExt = 4000;
            t.pCont = 1;
            t.cap = 1;
            dlg.load(t);
            // The caption is the text itself, not indented by blanks.
            QCOMPARE(dlg.windowTitle(), language == "en" ? QStringLiteral("Reel Type Data")
                                                         : QStringLiteral("Dados do Tipo de Carretel"));
        } else {
            ed.cont().selectContainer(container);
            form = &ed.cont();
        }
        // The field is found by object name, so the row's field names must match the names of the
        // form's widgets.
        auto* edit = form->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        edit->setText(value);
        // As in containerChecks, setText alone does not emit textEdited.
        emit edit->textEdited(value);
        // The dialog's check returns false on refusal; the page's Ok is refused with a box
        // instead.
        if (container.isEmpty())
            QVERIFY(!dlg.check());
        else
            ed.cont().confirm();
        // English is restored before the checks, because a failing QCOMPARE returns at once and
        // would skip a later reset. The recorded boxes keep the language they were shown in.
        ed.window->setLanguage("en");
        QCOMPARE(answers.boxes.size(), 1);
        // Rows whose expected message is empty expect the generic invalid-number text in the row's
        // language.
        if (message.isEmpty())
            message = language == "en" ? QStringLiteral("Invalid floating point numbers!")
                                       : QStringLiteral("Números reais inválidos!");
        QCOMPARE(answers.boxes[0].text, message);
        QCOMPARE(answers.boxes[0].detail, detail);
        // form->window() is the dialog itself for dialog rows and the main window for page rows.
        // Its focus widget must be the refused field.
        QCOMPARE(form->window()->focusWidget(), edit);
        // The whole text is selected, so typing replaces the refused value.
        QCOMPARE(edit->selectedText(), value);
    }

    // A confirmed form reaches the ship: a rename follows into the lists and the groups.
    void containerStored()
    {
        // Stores a rename and two other fields, checks they reach the ship, its lists and its
        // group, then checks that Cancel restores the stored values.
        Open ed;
        ed.cont().selectContainer(QStringLiteral("Basket 1"));
        // The page's group box title is padded with two blanks on each side, unlike the dialog's
        // title checked in refusedNumberNamesField.
        QCOMPARE(ed.cont().grpData->title(), QStringLiteral("  Basket  "));
        // Stored values are shown with two decimals.
        QCOMPARE(ed.cont().txtContX->text(), QStringLiteral("-10.30"));
        ed.cont().txtContName->setText(QStringLiteral("Basket Fwd"));
        ed.cont().txtContY->setText(QStringLiteral("12.5"));
        ed.cont().txtContDesc->setText(QStringLiteral("Big basket"));
        // One textEdited, even with an empty argument, is enough to enable Ok. Ok then reads all
        // three fields, since name and description were set without a signal and are still stored.
        emit ed.cont().txtContY->textEdited(QString());
        ed.cont().confirm();
        const Container* c = ed.ship().findContainer("Basket Fwd");
        QVERIFY(c);
        QCOMPARE(c->y, 12.5);
        QCOMPARE(c->descr, std::string("Big basket"));
        // The renamed container is still a member of its group "Aft", so group membership follows
        // the rename.
        QVERIFY(ed.ship().findGroup("Aft")->contains(c));
        QVERIFY(items(ed.cont().lstContainers).contains(QStringLiteral("Basket Fwd")));
        QVERIFY(items(ed.groups().lstGroupsCont).contains(QStringLiteral("Basket Fwd")));
        // The selection follows the new name.
        QCOMPARE(ed.cont().selectedContainer(), QStringLiteral("Basket Fwd"));
        // Cancel throws typed values away.
        ed.cont().txtContX->setText(QStringLiteral("99"));
        emit ed.cont().txtContX->textEdited(QString());
        // Cancel reloads the fields from the stored container, so the typed 99 is replaced by the
        // stored -10.30.
        ed.cont().cancel();
        QCOMPARE(ed.cont().txtContX->text(), QStringLiteral("-10.30"));
    }

    // A reel takes the first checked type in the list's (alphabetical) order; removing a
    // type mounts the next; editing a type carries its dimensions to its reels.
    void reelTypes()
    {
        // Checks the choice of mounted type by list order, remounting on removal, and that a type
        // edit is carried to all reels that mount it.
        ModalAnswerer answers;
        Open ed;
        ContainersPage& page = ed.cont();
        page.selectContainer(QStringLiteral("Reel B"));
        QCOMPARE(page.grpData->title(), QStringLiteral("  Reel  "));
        // Both sample types are unchecked first, so only the checks made below count.
        check(page.lstCarreteis, QStringLiteral("Drum 4m"), false);
        check(page.lstCarreteis, QStringLiteral("Drum 6m"), false);
        // The new type gets the default name "Reel Type 1" and is listed after the drums.
        page.addReelType();
        // Drum 6m is checked before Drum 4m on purpose. The mounted type must still be Drum 4m,
        // the first checked in the list's alphabetical order, not in the order of checking.
        check(page.lstCarreteis, QStringLiteral("Drum 6m"), true);
        check(page.lstCarreteis, QStringLiteral("Drum 4m"), true);
        page.confirm();
        auto* reel = dynamic_cast<const Carretel*>(ed.ship().findContainer("Reel B"));
        // The mounted type's name is carried into the reel's descr.
        QCOMPARE(reel->descr, std::string("Drum 4m"));
        // perm holds the reel's two checked types.
        QCOMPARE(reel->perm.size(), size_t(2));
        QCOMPARE(items(page.lstCarreteis), QStringList({"Drum 4m", "Drum 6m", "Reel Type 1"}));

        // Removing the mounted type makes the reel mount the next one, Drum 6m, and take its outer
        // diameter of 6000.
        page.selectReelType(QStringLiteral("Drum 4m"));
        page.removeReelType();
        reel = dynamic_cast<const Carretel*>(ed.ship().findContainer("Reel B"));
        QCOMPARE(reel->descr, std::string("Drum 6m"));
        QCOMPARE(reel->diamExt, 6000.0);

        // Edit: Cancel changes nothing, Ok carries the new outer diameter to the reels.
        page.selectReelType(QStringLiteral("Drum 6m"));
        // The next modal is answered with reject, as Cancel would be, so the edit is expected to
        // leave Drum 6m at 6000.
        answers.handleNext([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        page.editReelType();
        QCOMPARE(ed.ship().findCarretelTipoByName("Drum 6m")->diamExt, 6000.0);
        // This time the handler types a new outer diameter and name into the dialog and presses
        // Ok.
        answers.handleNext([](QWidget* w) {
            auto* dlg = static_cast<TfrmCarrTipo*>(w);
            dlg->txtCarrDiamExt->setText(QStringLiteral("6500"));
            dlg->txtCarrName->setText(QStringLiteral("Drum XL"));
            dlg->btSalvar->click();
        });
        page.editReelType();
        // No message box: the edited type passed its checks.
        QVERIFY(answers.boxes.isEmpty());
        // Both sample reels are expected to mount the edited type at this point: each now has the
        // new diameter and the new name in descr.
        for (const char* name : {"Reel A", "Reel B"}) {
            reel = dynamic_cast<const Carretel*>(ed.ship().findContainer(name));
            QCOMPARE(reel->diamExt, 6500.0);
            QCOMPARE(reel->descr, std::string("Drum XL"));
        }
        QVERIFY(items(page.lstCarreteis).contains(QStringLiteral("Drum XL")));
    }

    // A reel type made narrower than the reductions of a reel that mounts it leaves that
    // reel no room to wind: the change is refused with the reel's broken rule, the ship
    // stays as it was and nothing reaches the file; a narrowing that leaves room is taken.
    void narrowingAReelTypeBelowAReelsReductions()
    {
        // The order matters: reductions are set and saved first, and only then are narrowings
        // tried against that saved state.
        ModalAnswerer answers;
        Open ed;
        ContainersPage& page = ed.cont();
        page.selectContainer(QStringLiteral("Reel A"));
        // Left and right reductions of 1000 each on Reel A use 2000 of its 2500 drum, so a type
        // narrower than 2001 leaves no room to wind.
        for (QLineEdit* e : {page.txtContRedLeft, page.txtContRedRight}) {
            e->setText(QStringLiteral("1000"));
            emit e->textEdited(e->text());
        }
        // Ok with reductions that still fit must raise no box; any text shown is printed if one
        // does.
        page.confirm();
        QVERIFY2(answers.boxes.isEmpty(), qPrintable(answers.texts().join('|')));
        QCOMPARE(dynamic_cast<const Carretel*>(ed.ship().findContainer("Reel A"))->rightRed, 1000.0);
        // Saving gives a known file on disk and an unmodified document to compare against after
        // the refused narrowings.
        QVERIFY(ed.window->ActSalvarExecute());
        const QString file = ed.path("sample.vdn");
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        f.close();
        // The count of undo steps before any narrowing; a refused narrowing must not add one.
        const int steps = ed.window->document().undoStack()->count();

        // Opens the edit dialog on Drum 4m, the type Reel A mounts, and answers it by typing the
        // width and pressing Ok.
        auto narrow = [&](const QString& width) {
            page.selectReelType(QStringLiteral("Drum 4m"));
            answers.handleNext([width](QWidget* w) {
                auto* dlg = static_cast<TfrmCarrTipo*>(w);
                dlg->txtCarrLargura->setText(width);
                dlg->btSalvar->click();
            });
            page.editReelType();
        };
        // 2000 equals the reductions' sum, 1500 is below it and 1 is far below it. Each is
        // refused.
        for (const char* width : {"2000", "1500", "1"}) {
            answers.clear();
            narrow(QString::fromLatin1(width));
            // Exactly one critical box per attempt.
            QCOMPARE(answers.boxes.size(), qsizetype(1));
            QCOMPARE(answers.boxes[0].icon, QMessageBox::Critical);
            const QString said = answers.boxes[0].text;
            QVERIFY2(said.startsWith(QStringLiteral(
                         "The reel type is not changed: the reels that mount it would break these rules:\n")),
                     qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("reel \"Reel A\": ")), qPrintable(said));
            // Only the reel that breaks a rule is named. Reel B mounts the same type but has no
            // reductions.
            QVERIFY2(!said.contains(QStringLiteral("Reel B")), qPrintable(said));  // it has no reductions
            // Neither the type nor the reel it sizes changes width; both stay at 2500.
            QCOMPARE(ed.ship().findCarretelTipoByName("Drum 4m")->largura, 2500.0);
            QCOMPARE(ed.ship().findContainer("Reel A")->largura, 2500.0);
            // No undo step was added and the document is still unmodified, so nothing was applied
            // even for a moment.
            QCOMPARE(ed.window->document().undoStack()->count(), steps);
            QVERIFY(!ed.window->document().isModified());
        }
        // The file reads back byte for byte as saved, so a refused change never reaches it.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), saved);
        f.close();

        answers.clear();
        // 2001 is one more than the 2000 taken by the reductions, so the reel has room: the change
        // is taken, reaches the reel, and adds exactly one undo step.
        narrow(QStringLiteral("2001"));
        QVERIFY2(answers.boxes.isEmpty(), qPrintable(answers.texts().join('|')));
        QCOMPARE(ed.ship().findContainer("Reel A")->largura, 2001.0);
        QCOMPARE(ed.window->document().undoStack()->count(), steps + 1);
    }

    void reelTypeDialog_data()
    {
        // One row per set of the six dialog fields, in the order listed here, which is the order
        // of the fields array below.
        QTest::addColumn<QStringList>("values");  // name, width, inner, outer, weight, capacity
        QTest::addColumn<QString>("message");
        const QString invalid = QStringLiteral("Invalid floating point numbers!");
        // A complete valid type, used to check that store writes the typed values back.
        QTest::newRow("good") << QStringList{"T", "2500", "2000", "4000", "100", "1000"} << "";
        // A drum needs a hub, room between hub and flange, and some capacity.
        QTest::newRow("inner 0") << QStringList{"T", "2500", "0", "4000", "0", "0"}
                                 << "Internal Diameter (mm) must be greater than 0.";
        QTest::newRow("equal diameters") << QStringList{"T", "2500", "4000", "4000", "1", "1"}
                                         << "Internal Diameter (mm) must be below External Diameter (mm) (4000).";
        // The weight of 0 is not reported here, only the capacity.
        QTest::newRow("capacity 0") << QStringList{"T", "2500", "2000", "4000", "0", "0"}
                                    << "Capacity (kg) must be greater than 0.";
        QTest::newRow("width 1000000000") << QStringList{"T", "1000000000", "2000", "4000", "1", "1"}
                                          << "Width (mm) must be 40000 or less.";
        QTest::newRow("capacity 99999999999") << QStringList{"T", "2500", "2000", "4000", "1", "99999999999"}
                                              << "Capacity (kg) must be 10000000 or less.";
        QTest::newRow("capacity 1e300") << QStringList{"T", "2500", "2000", "4000", "1", "1e300"}
                                        << "\"1e300\" is too large.";
        // "other " with a trailing blank matches the taken "Other" in spite of case and the blank.
        QTest::newRow("taken name with a blank") << QStringList{"other ", "2500", "1", "4000", "1", "1"}
                                                 << "There is a reel type with this name already!";
        // Zero or negative values in width, outer, inner or capacity get the generic message.
        QTest::newRow("width 0") << QStringList{"T", "0", "2000", "4000", "1", "1"} << invalid;
        QTest::newRow("outer 0") << QStringList{"T", "2500", "0", "0", "1", "1"} << invalid;
        QTest::newRow("negative inner") << QStringList{"T", "2500", "-1", "4000", "1", "1"} << invalid;
        QTest::newRow("negative capacity") << QStringList{"T", "2500", "1", "4000", "1", "-5"} << invalid;
        QTest::newRow("comma") << QStringList{"T", "2500,5", "1", "4000", "1", "1"} << "\"2500,5\" is written with the separators of another language and reads as 2500.5: write 2500.5.";
        QTest::newRow("outer below inner")
            << QStringList{"T", "2500", "4000", "3999", "1", "1"}
            << "External diameter must be bigger than internal diameter.";
        QTest::newRow("taken name") << QStringList{"other", "2500", "1", "4000", "1", "1"}
                                    << "There is a reel type with this name already!";
    }
    // Runs the dialog's own check without showing it; check shows at most one box, and its result
    // must match whether a message is expected.
    void reelTypeDialog()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, message);
        ModalAnswerer answers;
        TfrmCarrTipo dlg;
        // Names of other reel types, which a typed name must not match.
        dlg.takenNames = {QStringLiteral("Other")};
        CarretelTipo t;
        t.nome = "T";
        // The loaded type is named "T", so keeping the name "T" is not counted as taken.
        dlg.load(t);
        QLineEdit* fields[] = {dlg.txtCarrName, dlg.txtCarrLargura, dlg.txtCarrDiamInt,
                               dlg.txtCarrDiamExt, dlg.txtCarrPeso, dlg.txtCarrCapacidade};
        for (int i = 0; i < 6; ++i)
            fields[i]->setText(values[i]);
        QCOMPARE(dlg.check(), message.isEmpty());
        // Exactly the expected message and no other, or none at all.
        QCOMPARE(answers.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (message.isEmpty()) {
            // store writes the fields back into the type, read as plain numbers.
            dlg.store(t);
            QCOMPARE(t.diamExt, values[3].toDouble());
            QCOMPARE(t.largura, values[1].toDouble());
        }
    }

    // Beyond the twelve named colours, "Custom..." takes any colour from the colour
    // dialog; a group's colour of none of the twelve shows there and is kept.
    void groupCustomColour()
    {
        // Checks the custom entry after the twelve named colours: picking a colour, cancelling the
        // pick, and showing a colour that is not one of the twelve.
        Open ed;
        GroupsPage& page = ed.groups();
        page.addGroup();
        page.selectGroup(QStringLiteral("New Group 1"));
        // The custom entry is the last item; with twelve named colours before it, it sits at index
        // 12.
        const int custom = page.colorBox->count() - 1;
        QCOMPARE(custom, 12);
        // A new group's black is none of the twelve: shown as the custom colour.
        QCOMPARE(page.colorBox->currentIndex(), custom);
        // The item's data holds the group's cor value, so the shown entry and the stored colour
        // agree.
        QCOMPARE(page.colorBox->currentData().toUInt(), ed.ship().findGroup("New Group 1")->cor);

        // A default-constructed QColor is invalid, which pickColor returns to stand for Cancel in
        // the colour dialog.
        QColor answer;  // invalid: Cancel
        // pickColor replaces the colour dialog, so the test answers without a modal window.
        page.pickColor = [&](const QColor&) { return answer; };
        page.colorBox->setCurrentIndex(2);
        // QComboBox::activated is only emitted on user interaction, not by setCurrentIndex, so it
        // is emitted by hand after each change.
        emit page.colorBox->activated(2);
        page.colorBox->setCurrentIndex(custom);
        emit page.colorBox->activated(custom);
        // The invalid colour cancels the pick, and the combo goes back to the entry chosen before
        // it, index 2.
        QCOMPARE(page.colorBox->currentIndex(), 2);  // cancelled: the choice before stays

        // A valid colour makes the custom entry stay selected and enables Ok.
        answer = QColor(0x12, 0x34, 0x56);
        page.colorBox->setCurrentIndex(custom);
        emit page.colorBox->activated(custom);
        QCOMPARE(page.colorBox->currentIndex(), custom);
        QVERIFY(page.btGroupOk->isEnabled());
        page.confirm();
        // QColor(0x12, 0x34, 0x56) stored as 0xBBGGRR: blue 0x56, green 0x34, red 0x12 give
        // 0x563412.
        QCOMPARE(ed.ship().findGroup("New Group 1")->cor, 0x563412u);  // 0xBBGGRR

        // Shown again after another group, and after a language switch.
        page.selectGroup(QStringLiteral("Aft"));
        // Aft's colour is one of the twelve, so it shows a named entry. Back on New Group 1, the
        // custom entry comes back.
        QVERIFY(page.colorBox->currentIndex() < custom);
        page.selectGroup(QStringLiteral("New Group 1"));
        QCOMPARE(page.colorBox->currentIndex(), custom);
        // After switching language the custom entry's caption is translated, but its data still
        // holds the picked colour.
        applyLanguage("pt_BR");
        page.retranslate();
        QCOMPARE(page.colorBox->itemText(custom), QStringLiteral("Personalizada..."));
        QCOMPARE(page.colorBox->currentData().toUInt(), 0x563412u);
        applyLanguage("en");
        page.retranslate();
    }

    // Checking a container of another group asks; OK moves it, Cancel stops the whole Ok.
    void groupMoveQuestion()
    {
        // Checking a container that is in another group must ask before moving it. The answers
        // decide whether the whole Ok goes ahead.
        ModalAnswerer answers;
        Open ed;
        GroupsPage& page = ed.groups();
        page.addGroup();
        page.selectGroup(QStringLiteral("New Group 1"));
        page.txtGroupNome->setText(QStringLiteral("Fore"));
        page.colorBox->setCurrentIndex(2);
        check(page.lstGroupsCont, QStringLiteral("Reel A"), true);
        check(page.lstGroupsCont, QStringLiteral("Carousel 1"), true);
        QVERIFY(page.btGroupOk->isEnabled());
        // The first question is answered Cancel.
        answers.answerNext(QMessageBox::Cancel);
        // Cancel stops the whole Ok. The name stays "New Group 1", no group "Fore" exists, and
        // Reel A is still in Aft.
        page.confirm();
        QCOMPARE(answers.boxes.size(), 1);
        // The question names the container and its current group on two lines.
        QCOMPARE(answers.boxes[0].text, QStringLiteral("Container \"Reel A\" is already in group \"Aft\".\nWould you like "
                                                       "to change the group of this container?"));
        QVERIFY(ed.ship().findGroup("New Group 1"));
        QVERIFY(!ed.ship().findGroup("Fore"));
        QVERIFY(ed.ship().findGroup("Aft")->contains(ed.ship().findContainer("Reel A")));

        answers.clear();
        // With OK the same question is asked once. Carousel 1 raises none, and Reel A moves from
        // Aft into Fore.
        answers.answerNext(QMessageBox::Ok);
        page.confirm();
        QCOMPARE(answers.boxes.size(), 1);
        const ContainerGroup* fore = ed.ship().findGroup("Fore");
        QVERIFY(fore);
        // The colour chosen at index 2 is stored in cor.
        QCOMPARE(fore->cor, 0x008000u);
        // Both checked containers are members of Fore, and Reel A's group field names it.
        QCOMPARE(fore->membros.size(), size_t(2));
        QVERIFY(!ed.ship().findGroup("Aft")->contains(ed.ship().findContainer("Reel A")));
        QCOMPARE(ed.ship().findContainer("Reel A")->group, std::string("Fore"));

        // Renaming to another group's name is refused; to its own, accepted.
        answers.clear();
        // "aft" matches the existing "Aft" except for case and is refused, so group names are
        // compared ignoring case.
        page.txtGroupNome->setText(QStringLiteral("aft"));
        emit page.txtGroupNome->textEdited(QString());
        page.confirm();
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("There is a group with this name already.")});
        answers.clear();
        // Keeping the group's own name is accepted.
        page.txtGroupNome->setText(QStringLiteral("Fore"));
        // Unchecking both containers empties Fore. Reel A is then in no group, and emGrupo turns
        // false.
        check(page.lstGroupsCont, QStringLiteral("Reel A"), false);
        check(page.lstGroupsCont, QStringLiteral("Carousel 1"), false);
        page.confirm();
        QVERIFY(answers.boxes.isEmpty());
        QVERIFY(ed.ship().findGroup("Fore")->membros.empty());
        QVERIFY(!ed.ship().findContainer("Reel A")->emGrupo);

        // A removed group's containers join another one without a question.
        page.selectGroup(QStringLiteral("Aft"));
        // Removing Aft leaves Basket 1 in no group.
        page.removeGroup();
        QVERIFY(!ed.ship().findContainer("Basket 1")->emGrupo);
        page.selectGroup(QStringLiteral("Fore"));
        // With no other group holding Basket 1, checking it in Fore moves it without a question.
        check(page.lstGroupsCont, QStringLiteral("Basket 1"), true);
        page.confirm();
        QVERIFY(answers.boxes.isEmpty());
        QCOMPARE(ed.ship().findContainer("Basket 1")->group, std::string("Fore"));
    }

    // Rules belong to reels; set, replaced and removed, each an undoable change.
    void rules()
    {
        // Sets, replaces and removes a rule on a reel, and undoes the removal.
        Open ed;
        RulesPage& page = ed.rules();
        // Only reels are listed, not the basket or the carousel.
        page.rulesShow();
        QCOMPARE(items(page.lstContainers2), QStringList({"Reel A", "Reel B"}));
        // Set and Remove stay disabled until a reel and a diameter are chosen.
        QVERIFY(!page.btn_set->isEnabled());
        page.selectReel(QStringLiteral("Reel A"));
        QCOMPARE(items(page.lstDiameters), QStringList({"4000", "6000"}));
        QVERIFY(!page.btn_remove->isEnabled());
        // setRule with no diameter chosen leaves the reel without a rule.
        page.setRule();  // no diameter chosen: nothing
        QVERIFY(!ed.ship().findContainer("Reel A")->rule.rule_set);
        page.selectDiameter(QStringLiteral("6000"));
        // The info label shows the reel and the chosen diameter, joined by " > ".
        QCOMPARE(page.lbl_info->text(), QStringLiteral("Reel A > 6000"));
        page.edt_warningMsg->setText(QStringLiteral("Check the 6 m drum's bearings"));
        page.setRule();
        // Rule is compared whole: whether set, the diameter as text, and the warning text.
        Rule expected{true, "6000", "Check the 6 m drum's bearings"};
        QCOMPARE(ed.ship().findContainer("Reel A")->rule, expected);
        QVERIFY(ed.window->document().isModified());
        // A reel that has a rule shows an icon in the list.
        QVERIFY(!page.lstContainers2->item(0)->icon().isNull());
        QVERIFY(page.btn_remove->isEnabled());

        page.selectDiameter(QStringLiteral("4000"));
        page.edt_warningMsg->setText(QStringLiteral("Small drum"));
        // A second setRule on the same reel replaces the first rule.
        page.setRule();
        expected = Rule{true, "4000", "Small drum"};
        QCOMPARE(ed.ship().findContainer("Reel A")->rule, expected);

        // Removal clears the rule, drops the icon and leaves only the reel's name in the label.
        page.removeRule();
        QVERIFY(!ed.ship().findContainer("Reel A")->rule.rule_set);
        QVERIFY(page.lstContainers2->item(0)->icon().isNull());
        QCOMPARE(page.lbl_info->text(), QStringLiteral("Reel A"));
        // Undo takes back the removal alone, restoring the 4000 rule, so the removal was its own
        // undo step.
        ed.window->ActDesfazer->trigger();
        QCOMPARE(ed.ship().findContainer("Reel A")->rule, expected);
    }

    // Markers stand where their containers are; a drag moves the container.
    void viewMarkers()
    {
        // Places markers for a known outline and scale, then drags two of them and checks how
        // pixels map to metres.
        ModalAnswerer answers;
        Open ed;
        ShipView& view = *ed.window->tabView;
        // 450 px high and a ship of 81 m: 5 px a metre.
        view.resize(600, 450);
        // change applies the lambda to the ship as one undoable step under the text "t".
        ed.window->document().change("t", [](Navio& s) {
            // Wide enough that every container of the sample stands on it.
            s.shape = {{-15, -10, 0}, {15, 71, 1}};
            s.comp = 81;
            // Container 0 is Reel A, put at the origin.
            s.containerAt(0)->x = 0;
            s.containerAt(0)->y = 0;
        });
        // The view is redrawn and its markers placed again, so they reflect the changed ship.
        view.RedrawView();
        view.PlaceMarkers();
        // The outline takes 90 % of the 450 px height: 450 × 0.9 / 81 = 5 px a metre.
        QCOMPARE(view.scale(), 5.0);
        // Reel A at (0, 0): centred on the crossing of the centre lines.
        ShipMarker* m = view.marker(0);
        // The marker's centre is the view's centre, (600 / 2, 450 / 2) = (300, 225).
        QCOMPARE(m->x() + m->width() / 2, 300);
        QCOMPARE(m->y() + m->height() / 2, 225);
        // 2.5 m × 5 = 12.5 px, shown as 12. The 4 m drum × 5 gives 20.
        QCOMPARE(m->width(), 12);   // 2.5 m wide
        QCOMPARE(m->height(), 20);  // 4 m drum
        // The basket at x = -10 is left of the centre: line and name to its left.
        QVERIFY(view.line(2)->x() + view.line(2)->width() <= view.marker(2)->x());
        QVERIFY(view.label(2)->text().startsWith(QStringLiteral("Basket 1")));

        // Pressing at (3, 3) and moving to (13, 3) is 10 px, which is 2 m at 5 px a metre, so x
        // goes from 0 to 2.
        mouse(m, QEvent::MouseButtonPress, QPoint(3, 3));
        mouse(m, QEvent::MouseMove, QPoint(13, 3));
        mouse(m, QEvent::MouseButtonRelease, QPoint(13, 3));
        QCOMPARE(ed.ship().containerAt(0)->x, 2.0);
        QCOMPARE(ed.ship().containerAt(0)->y, 0.0);
        // A position between pixels keeps its other axis through a sideways drag.
        ShipMarker* basket = view.marker(2);
        // A drag of 5 px along y is 1 m. The basket's x of -10.3 is -51.5 px, between two pixels,
        // and must keep its exact value rather than be rounded to a pixel.
        mouse(basket, QEvent::MouseButtonPress, QPoint(2, 2));
        mouse(basket, QEvent::MouseMove, QPoint(2, 7));
        mouse(basket, QEvent::MouseButtonRelease, QPoint(2, 7));
        QCOMPARE(ed.ship().containerAt(2)->x, -10.3);
        QCOMPARE(ed.ship().containerAt(2)->y, -1.0);
        // The first Undo takes back only the basket's drag. Reel A is still at x = 2, right of the
        // centre.
        ed.window->ActDesfazer->trigger();
        // Right of the centre now: its line starts 5 px right of the marker.
        QCOMPARE(view.line(0)->x(), view.marker(0)->x() + view.marker(0)->width() + 5);
        // The label joins the container's name and its descr with " - ".
        QCOMPARE(view.label(0)->text(), QStringLiteral("Reel A - Drum 4m"));
        // The second Undo takes Reel A back to x = 0.
        ed.window->ActDesfazer->trigger();
        QCOMPARE(ed.ship().containerAt(0)->x, 0.0);

        // A shape that does not read leaves the outline as it was.
        const auto shape = ed.ship().shape;
        // A missing file is refused. The message gives its id, the path and the cause on three
        // lines.
        QVERIFY(!view.loadShapeFile(ed.path("missing.ship")));
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Invalid Ship Shape File!\n") + ed.path("missing.ship") +
                                              QStringLiteral("\nThe file does not exist.")});
        QCOMPARE(ed.ship().shape, shape);
        // SPOOLMAR_EXAMPLES is a macro naming the examples folder. A shape from it replaces the
        // outline with more than two points.
        QVERIFY(view.loadShapeFile(QStringLiteral(SPOOLMAR_EXAMPLES "/demo-vessel.shape")));
        QVERIFY(ed.ship().shape.size() > 2);
        // The scale is recomputed from the new ship's comp with the same 90 % of 450 px.
        QCOMPARE(view.scale(), 450 * 0.9 / ed.ship().comp);
    }

    // A shape file that does not read: one message, its id first, then the file, then why
    // (in the user's language), and the outline as it was.
    void loadShapeNamesTheFileAndTheCause_data()
    {
        // Each row gives the file's bytes, the language, and the third line expected in the box.
        QTest::addColumn<QByteArray>("text");  // written to the file; "-" makes it a folder
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("cause");
        QTest::newRow("a word") << QByteArray("x y cmd\n0 0 0\n") << "en"
                                << "The outline cannot be read: 'x' is not a number (point 1).";
        QTest::newRow("a decimal comma") << QByteArray("0 0 0\n1,5 2 1\n") << "en"
                                         << "The outline cannot be read: '1,5' is not a number (point 2).";
        // The second point has only two numbers, so the file ends inside a point.
        QTest::newRow("cut short") << QByteArray("0 0 0\n10 0\n") << "en"
                                   << "The outline cannot be read: the last point has 2 of its three numbers.";
        QTest::newRow("empty") << QByteArray("\n") << "en" << "The outline cannot be read: it holds no points.";
        QTest::newRow("a folder") << QByteArray("-") << "en"
                                  << "It is a folder, pipe, socket or device, not a file.";
        QTest::newRow("a word, pt_BR") << QByteArray("0 0 0\nabc 1 1\n") << "pt_BR"
                                       << "N\u00e3o \u00e9 poss\u00edvel ler o contorno: 'abc' is not a number (point 2).";
    }
    void loadShapeNamesTheFileAndTheCause()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, language);
        QFETCH(QString, cause);
        // Writes the row's file, tries to load it, and checks one critical box of three lines with
        // the outline and the modified flag unchanged.
        ModalAnswerer answers;
        Open ed;
        ed.window->setLanguage(language.toStdString());
        // The guard restores English however the test leaves, even when a failed check returns
        // early.
        auto english = qScopeGuard([&] { ed.window->setLanguage("en"); });
        ShipView& view = *ed.window->tabView;
        const QString file = ed.path("outline.shape");
        // mkpath creates a folder where the file would be, so loading meets a path that is not a
        // file.
        if (text == "-") {
            QVERIFY(QDir().mkpath(file));
        } else {
            QFile f(file);
            // write returns the count of bytes written; it must match the row's text.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
        }
        const auto shape = ed.ship().shape;
        // Kept to show a failed load does not mark the document as modified.
        const bool modified = ed.window->document().isModified();
        QVERIFY(!view.loadShapeFile(file));
        QCOMPARE(answers.boxes.size(), 1);
        QCOMPARE(answers.boxes[0].icon, QMessageBox::Critical);
        // The message is split at newlines: the id, then the path, then the cause.
        const QStringList lines = answers.boxes[0].text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        // The id is compared through qtr, so the expected line follows the active language.
        QCOMPARE(lines[0], qtr("Invalid Ship Shape File!"));
        // The path is expected with the platform's separators.
        QCOMPARE(lines[1], QDir::toNativeSeparators(file));
        QCOMPARE(lines[2], cause);
        QCOMPARE(ed.ship().shape, shape);
        QCOMPARE(ed.window->document().isModified(), modified);
    }

    // A container stands on the ship: its marker dragged past the outline stops at the
    // outline's edge, the status bar says so, and Undo takes it back.
    void markerHeldOnTheShip()
    {
        // With an outline of -15 to 15 across and 5 px a metre, a drag past the edge stops at the
        // edge, and one notice is sent.
        Open ed;
        ShipView& view = *ed.window->tabView;
        view.resize(600, 450);
        ed.window->document().change("t", [](Navio& s) {
            s.shape = {{-15, 0, 0}, {15, 81, 1}};
            s.comp = 81;  // 5 px a metre
            s.containerAt(0)->x = 0;
            s.containerAt(0)->y = 10;
        });
        view.RedrawView();
        view.PlaceMarkers();
        // Records every notice the view emits. The status bar shows the same text.
        QSignalSpy notices(&view, &ShipView::notice);
        ShipMarker* m = view.marker(0);
        mouse(m, QEvent::MouseButtonPress, QPoint(3, 3));
        // 110 px at 5 px a metre is 22 m. From x = 0 that would be 22, past the outline's edge at
        // 15, so x stops at 15.
        mouse(m, QEvent::MouseMove, QPoint(3 + 110, 3));  // 22 m to the right
        mouse(m, QEvent::MouseButtonRelease, QPoint(3 + 110, 3));
        QCOMPARE(ed.ship().containerAt(0)->x, 15.0);
        QCOMPARE(ed.ship().containerAt(0)->y, 10.0);
        // frame().px turns metres into the view's pixel position; the marker's centre must sit on
        // the edge's pixel.
        QCOMPARE(m->x() + m->width() / 2, view.frame().px(15));
        QCOMPARE(notices.count(), 1);
        QVERIFY(notices[0][0].toString().startsWith(QStringLiteral("Reel A stays on the ship")));
        // The notice text is the status bar's current message.
        QCOMPARE(ed.window->statusBar()->currentMessage(), notices[0][0].toString());
        // Within the outline nothing is said.
        mouse(m, QEvent::MouseButtonPress, QPoint(3, 3));
        // -10 px is -2 m, from 15 to 13, inside the outline: no further notice.
        mouse(m, QEvent::MouseMove, QPoint(3 - 10, 3));
        mouse(m, QEvent::MouseButtonRelease, QPoint(3 - 10, 3));
        QCOMPARE(ed.ship().containerAt(0)->x, 13.0);
        QCOMPARE(notices.count(), 1);
        // Two Undos, one per drag, take x back to 0. The setup change stays.
        ed.window->ActDesfazer->trigger();
        ed.window->ActDesfazer->trigger();
        QCOMPARE(ed.ship().containerAt(0)->x, 0.0);
    }

    // The View menu zooms the ship view and fits it to the page again; the drawing
    // follows the size (the outline takes 90 % of its height).
    void zoomOnTheShipView()
    {
        // Zooming is enabled only on the view page. Two zoom-ins scale the view, and Fit returns
        // it to the fitted size.
        Open ed;
        ed.window->resize(1000, 700);
        ed.window->show();
        // Sizes and enabled states are checked on an exposed window, so the layout has real sizes.
        QVERIFY(QTest::qWaitForWindowExposed(ed.window.get()));
        // The third menu of the menu bar is sent aboutToShow by hand, as if it were being opened,
        // without showing it.
        emit ed.window->menuBar()->actions().at(2)->menu()->aboutToShow();
        // On the containers page there is nothing to zoom, so Zoom In is disabled.
        QVERIFY(!ed.window->zoom->zoomIn()->isEnabled());  // nothing to zoom on the containers page
        ed.window->pages->setCurrentWidget(ed.window->viewArea);
        QVERIFY(ed.window->zoom->zoomIn()->isEnabled());
        ShipView& view = *ed.window->tabView;
        // Before any zoom the view has the size its area fits it to.
        const QSize fitted = view.size();
        QCOMPARE(fitted, ed.window->viewArea->fittedSize());
        ed.window->zoom->zoomIn()->trigger();
        ed.window->zoom->zoomIn()->trigger();
        // Two zoom-ins together scale by 1.5625 (1.25 × 1.25). Each side is cut to an int, as the
        // view's size is.
        QCOMPARE(view.size(), QSize(int(fitted.width() * 1.5625), int(fitted.height() * 1.5625)));
        // The background is redrawn at the new size, not stretched.
        QCOMPARE(view.background().size(), view.size());
        ed.window->zoom->fit()->trigger();
        QCOMPARE(view.size(), fitted);
    }

    // On a ship without an outline, a marker dragged past the view's edge stops at it:
    // the container stays on the picture, where it can be grabbed again.
    void markerStaysInsideTheView()
    {
        // With no outline, the view's own edge is what holds a dragged marker.
        Open ed;
        // No outline to hold it first: the view's edge is all there is.
        ed.window->document().change("t", [](Navio& s) { s.shape.clear(); });
        ShipView& view = *ed.window->tabView;
        view.resize(600, 450);
        // Markers are placed from the cleared ship before the drag.
        view.PlaceMarkers();
        ShipMarker* m = view.marker(0);
        mouse(m, QEvent::MouseButtonPress, QPoint(3, 3));
        // A move far past the right and top edges.
        mouse(m, QEvent::MouseMove, QPoint(5000, -5000));
        mouse(m, QEvent::MouseButtonRelease, QPoint(5000, -5000));
        // The marker stops flush with the right edge, at width minus its own width, and with its
        // top at 0.
        QCOMPARE(m->x(), view.width() - m->width());
        QCOMPARE(m->y(), 0);
        // Placed again from the container's new place, it is still inside the view.
        view.PlaceMarkers();
        QVERIFY(QRect(QPoint(0, 0), view.size()).contains(view.marker(0)->geometry()));
    }

    // In a narrow view a long name is wider than its leader line: the label still
    // keeps clear of its marker, on the line's far side, for markers on both sides
    // of the centre line.
    void labelsKeepClearOfTheirMarkers()
    {
        Open ed;
        ShipView& view = *ed.window->tabView;
        // A narrow 400 px view, so long labels are wider than the room beside their markers.
        view.resize(400, 450);
        const int n = ed.ship().numContainers();
        ed.window->document().change("t", [n](Navio& s) {
            for (int i = 0; i < n; ++i) {
                // Odd indices go to x = 8 and even ones to x = -8, putting markers on both sides
                // of the centre line.
                s.containerAt(i)->x = i % 2 ? 8 : -8;
                s.containerAt(i)->descr = "a long description of this container, wider than its line";
            }
        });
        view.RedrawView();
        view.PlaceMarkers();
        for (int i = 0; i < n; ++i) {
            const QRect marker = view.marker(i)->geometry();
            const QRect label = view.label(i)->geometry();
            const QRect line = view.line(i)->geometry();
            const QString name = view.label(i)->text();
            // The label is more than 80 px wide; the long descr makes sure of that.
            QVERIFY2(label.width() > 80, qPrintable(name));
            // The label and marker do not overlap horizontally, whichever side the label is on.
            QVERIFY2(label.right() < marker.left() || label.left() > marker.right(), qPrintable(name));
            // The label lies horizontally within the span of its leader line widget.
            QVERIFY2(label.left() >= line.left() && label.right() <= line.right(), qPrintable(name));
        }
    }

    // After Ok on a container the focus stays on the containers page: the ship's name
    // is not selected for the next keystroke, and Ctrl+Z undoes the change.
    void focusStaysOnThePageAfterOk()
    {
        // A real key press on Ok must not leave focus on the ship's name field, and Ctrl+Z from
        // wherever the focus is must undo the change.
        Open ed;
        ed.window->show();
        ed.window->activateWindow();
        // Keyboard focus only works in the active window, so the test waits for it.
        QVERIFY(QTest::qWaitForWindowActive(ed.window.get()));
        ed.cont().selectContainer(QStringLiteral("Reel A"));
        auto* edit = ed.cont().findChild<QLineEdit*>(QStringLiteral("txtContX"));
        QVERIFY(edit);
        edit->setFocus();
        // end(false) moves the cursor to the end without selecting, so the typed "5" is added to
        // the value rather than replacing it.
        edit->end(false);
        QTest::keyClicks(edit, QStringLiteral("5"));
        QVERIFY(ed.cont().btSalvar->isEnabled());
        ed.cont().btSalvar->setFocus();
        // Space on a focused push button clicks it, as a user would.
        QTest::keyClick(ed.cont().btSalvar, Qt::Key_Space);
        QVERIFY(!ed.cont().btSalvar->isEnabled());
        QWidget* focus = QApplication::focusWidget();
        // Focus has not moved to the ship's name field, and nothing in that field is selected for
        // the next keystroke to replace.
        QVERIFY(focus != ed.window->txtNome);
        QVERIFY(!ed.window->txtNome->hasSelectedText());
        QVERIFY(ed.window->document().isModified());
        // Ctrl+Z is sent to whichever widget now has focus, and undoing the one change leaves the
        // document unmodified.
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!ed.window->document().isModified());
    }

    // The keyboard on the container form: Enter in a field confirms it as Ok does, and
    // Ctrl+Z in a field with nothing of its own to take back undoes the ship's last step
    // (as the menu's Undo does) instead of doing nothing.
    void enterConfirmsAndCtrlZReachesTheShip()
    {
        // Return in a field confirms like Ok. Ctrl+Z first takes back the field's own typing, and
        // only reaches the ship when the field has nothing to undo.
        Open ed;
        ed.window->show();
        ed.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ed.window.get()));
        ed.cont().selectContainer(QStringLiteral("Reel B"));
        QLineEdit* x = ed.cont().txtContX;
        x->setFocus();
        // Selecting all makes the typed "7.5" replace the shown value.
        x->selectAll();
        QTest::keyClicks(x, QStringLiteral("7.5"));
        // Return stores the value and leaves no pending changes.
        QTest::keyClick(x, Qt::Key_Return);
        QCOMPARE(ed.ship().findContainer("Reel B")->x, 7.5);
        QVERIFY(!ed.cont().hasPendingChanges());
        QVERIFY(ed.window->document().isModified());

        QLineEdit* y = ed.cont().txtContY;
        y->setFocus();
        // The Y field has no typing of its own, so Ctrl+Z undoes the ship's last step, and Reel
        // B's x goes back to 0.
        QTest::keyClick(y, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ed.ship().findContainer("Reel B")->x, 0.0);
        QVERIFY(!ed.window->document().isModified());
        // The undo keeps Reel B selected.
        QCOMPARE(ed.cont().selectedContainer(), QStringLiteral("Reel B"));

        // Typed text is the field's own to take back first.
        QTest::keyClicks(y, QStringLiteral("3"));
        QTest::keyClick(y, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(y->text(), QStringLiteral("0.00"));
        QVERIFY(!ed.window->document().isModified());
    }

    // The pages' commands without the mouse: Ins, Del, F2 and Enter in the lists act on
    // them (not in the fields, where Del deletes a character), and each page's commands
    // are enabled only while it is in front.
    void listKeysAddRemoveAndEdit()
    {
        // Checks the list keys on each page, that fields keep their own meaning of those keys, and
        // that each page's commands follow which page is in front.
        ModalAnswerer answers;
        Open ed;
        ed.window->show();
        ed.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ed.window.get()));
        ContainersPage& cont = ed.cont();
        GroupsPage& groups = ed.groups();
        // Only the page in front has its commands enabled: the containers page at first.
        QVERIFY(cont.ActContAddCarr->isEnabled());
        QVERIFY(!groups.ActGrupoAdd->isEnabled());

        // The container count before Insert, compared after Insert and again after Delete.
        const size_t containers = ed.ship().containers.size();
        cont.lstContainers->setFocus();
        // Insert in the containers list adds a reel named "New Reel 1", selects it and keeps focus
        // on the list.
        QTest::keyClick(cont.lstContainers, Qt::Key_Insert);
        QCOMPARE(ed.ship().containers.size(), containers + 1);
        QCOMPARE(cont.selectedContainer(), QStringLiteral("New Reel 1"));
        QVERIFY(cont.lstContainers->hasFocus());
        QTest::keyClick(cont.lstContainers, Qt::Key_Delete);
        QCOMPARE(ed.ship().containers.size(), containers);
        QVERIFY(!ed.ship().findContainer("New Reel 1"));

        cont.selectContainer(QStringLiteral("Reel A"));
        cont.txtContName->setFocus();
        // With the cursor at 0, Delete removes the first character, and Insert changes nothing:
        // "Reel A" becomes "eel A" and the count stays the same.
        cont.txtContName->setCursorPosition(0);
        QTest::keyClick(cont.txtContName, Qt::Key_Delete);
        QTest::keyClick(cont.txtContName, Qt::Key_Insert);
        QCOMPARE(cont.txtContName->text(), QStringLiteral("eel A"));
        QCOMPARE(ed.ship().containers.size(), containers);
        // Cancel drops the mangled name.
        cont.cancel();

        const size_t types = ed.ship().carretelTipos.size();
        cont.lstCarreteis->setFocus();
        // Insert in the reel types list adds a type, named "Reel Type 1" as in reelTypes.
        QTest::keyClick(cont.lstCarreteis, Qt::Key_Insert);
        QCOMPARE(ed.ship().carretelTipos.size(), types + 1);
        cont.selectReelType(QStringLiteral("Reel Type 1"));
        // F2 and Return each open the reel type dialog. The handler records the dialog's object
        // name and rejects it.
        for (Qt::Key key : {Qt::Key_F2, Qt::Key_Return}) {
            QString shown;
            answers.handleNext([&shown](QWidget* dialog) {
                shown = dialog->objectName();
                static_cast<QDialog*>(dialog)->reject();
            });
            // (the window taken back from the dialog, as a window manager gives it back)
            ed.window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(ed.window.get()));
            cont.lstCarreteis->setFocus();
            QTest::keyClick(cont.lstCarreteis, key);
            // The dialog may open after the key event returns, so QTRY_COMPARE polls until the
            // name is recorded.
            QTRY_COMPARE(shown, ed.window->frmCarrTipo->objectName());
        }
        ed.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ed.window.get()));
        cont.lstCarreteis->setFocus();
        // Delete in the types list removes the selected new type.
        QTest::keyClick(cont.lstCarreteis, Qt::Key_Delete);
        QCOMPARE(ed.ship().carretelTipos.size(), types);

        // Bringing the groups page to the front swaps which page's commands are enabled.
        ed.window->pages->setCurrentWidget(&groups);
        QVERIFY(!cont.ActContAddCarr->isEnabled());
        QVERIFY(groups.ActGrupoAdd->isEnabled());
        const size_t groupCount = ed.ship().grupos.size();
        groups.lstGroups->setFocus();
        // Insert and Delete in the groups list add and remove "New Group 1".
        QTest::keyClick(groups.lstGroups, Qt::Key_Insert);
        QCOMPARE(ed.ship().grupos.size(), groupCount + 1);
        QCOMPARE(groups.selectedGroup(), QStringLiteral("New Group 1"));
        QTest::keyClick(groups.lstGroups, Qt::Key_Delete);
        QCOMPARE(ed.ship().grupos.size(), groupCount);

        // The Menu key offers the same commands.
        for (QListWidget* list : {cont.lstContainers, cont.lstCarreteis, groups.lstGroups}) {
            // With ActionsContextMenu the list's own actions make its context menu, so the Menu
            // key offers them.
            QCOMPARE(list->contextMenuPolicy(), Qt::ActionsContextMenu);
            QVERIFY(!list->actions().isEmpty());
        }
    }

    // Every labelled field and list of a page has a mnemonic, and no two controls shown
    // together (with the menu bar) share one, in both languages and for each kind of
    // container; Alt+letter reaches the field.
    void pageFieldsHaveMnemonics()
    {
        // For each language and page, collects the mnemonic of every menu title, labelled field,
        // button and group box shown, and reports missing or repeated ones.
        Open ed;
        TfrmMain& w = *ed.window;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        struct View {
            QWidget* page;
            const char* container;  // selected first, on the containers page
        };
        // The containers page appears twice because a reel and a basket show different fields.
        const View views[] = {{&ed.cont(), "Reel A"}, {&ed.cont(), "Basket 1"}, {&ed.groups(), nullptr},
                              {&ed.rules(), nullptr}};
        for (const char* lang : {"en", "pt_BR"}) {
            w.setLanguage(lang);
            for (const View& v : views) {
                w.pages->setCurrentWidget(v.page);
                // The container is chosen first, so the fields of its kind are the ones shown.
                if (v.container)
                    ed.cont().selectContainer(QString::fromLatin1(v.container));
                if (v.page == &ed.groups())
                    ed.groups().selectGroup(QStringLiteral("Aft"));
                // Names the language, page and container in any failure. A null container formats
                // as empty.
                const QString where = QStringLiteral("%1 %2 %3").arg(lang, v.page->objectName(),
                                                                     QString::fromLatin1(v.container));
                // Each mnemonic letter maps to the first text that used it, for the repeat
                // message.
                QMap<QChar, QString> used;
                QStringList problems;
                // A text without a mnemonic is a problem only when required; a repeated letter is
                // always one.
                auto take = [&](const QString& text, bool required) {
                    const QChar m = spoolmar::DialogMnemonics::mnemonicOf(text);
                    if (m.isNull()) {
                        if (required)
                            problems << QStringLiteral("no mnemonic in \"%1\"").arg(text);
                        return;
                    }
                    if (used.contains(m))
                        problems << QStringLiteral("\"%1\" repeats %2 of \"%3\"").arg(text, m, used[m]);
                    used[m] = text;
                };
                // Menu bar titles must all have a mnemonic, since they are shown with every page.
                for (QAction* a : w.menuBar()->actions())
                    take(a->text(), true);
                // Labels with a buddy must have a mnemonic only on the page in front. Visible
                // labels elsewhere still take part in the repeat check.
                for (QLabel* l : w.findChildren<QLabel*>())
                    if (l->buddy() && l->isVisibleTo(&w))
                        take(l->text(), v.page->isAncestorOf(l));
                // Tool buttons and buttons without text are skipped; others are checked only for
                // repeats.
                for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
                    if (b->isVisibleTo(&w) && !b->inherits("QToolButton") && !b->text().isEmpty())
                        take(b->text(), false);
                for (QGroupBox* g : w.findChildren<QGroupBox*>())
                    if (g->isVisibleTo(&w))
                        take(g->title(), false);
                // All problems for one view are reported together, joined by "; ".
                QVERIFY2(problems.isEmpty(), qPrintable(where + QStringLiteral(": ") + problems.join(u"; ")));
            }
        }
        // The key reaches its field.
        w.setLanguage("en");
        w.pages->setCurrentWidget(&ed.cont());
        ed.cont().selectContainer(QStringLiteral("Basket 1"));
        // The capacity field is found through the label whose buddy it is, so the label's mnemonic
        // is the one tested.
        QLabel* capacity = nullptr;
        for (QLabel* l : ed.cont().findChildren<QLabel*>())
            if (l->buddy() == ed.cont().txtContCapacidade)
                capacity = l;
        QVERIFY(capacity);
        const QChar key = spoolmar::DialogMnemonics::mnemonicOf(capacity->text());
        QVERIFY(!key.isNull());
        // Focus starts on the list, so a move to the capacity field can only come from the Alt
        // key.
        ed.cont().lstContainers->setFocus();
        // Alt plus the letter is sent to the window, where shortcuts are resolved.
        QTest::keyClick(&w, key.toLatin1(), Qt::AltModifier);
        // Focus may move after the event returns, so the check polls.
        QTRY_VERIFY(ed.cont().txtContCapacidade->hasFocus());
    }

    // Leaving a form with edits waiting for Ok asks "Apply the changes to X?", the same
    // for another item of its list and for another page: Apply confirms (a refused value
    // keeps the form where it was), Discard drops them, Cancel stays on the form.
    void leavingAFormAsks_data()
    {
        // The rows cover both forms, both ways of leaving, and each of the three answers, plus two
        // rows where Apply meets a refused value.
        QTest::addColumn<QString>("form");     // container or group
        QTest::addColumn<QString>("leaving");  // by the list or by another page
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        // 2 forms × 2 ways × 3 answers give 12 rows, and two more follow.
        for (const char* form : {"container", "group"})
            for (const char* leaving : {"list", "page"}) {
                const QString row = QStringLiteral("%1 by %2, ").arg(form, leaving);
                // A number to type into the container's X field, and a new name to type into the
                // group's name.
                const char* typed = QByteArray(form) == "container" ? "12.5" : "Stern";
                QTest::newRow(qPrintable(row + "apply")) << form << leaving << typed << int(QMessageBox::Apply);
                QTest::newRow(qPrintable(row + "discard")) << form << leaving << typed << int(QMessageBox::Discard);
                QTest::newRow(qPrintable(row + "cancel")) << form << leaving << typed << int(QMessageBox::Cancel);
            }
        // "abc" is refused by the container checks, so Apply shows a second box and the form
        // stays.
        QTest::newRow("container by list, refused value") << "container" << "list" << "abc" << int(QMessageBox::Apply);
        // "Fore" is the other group's name, so Apply is refused as a taken name.
        QTest::newRow("group by page, name taken") << "group" << "page" << "Fore" << int(QMessageBox::Apply);
    }

    void leavingAFormAsks()
    {
        QFETCH(QString, form);
        QFETCH(QString, leaving);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        ModalAnswerer answers;
        Open ed;
        ed.window->show();
        // The same test body serves both forms through page, edit and subject.
        const bool container = form == QLatin1String("container");
        QWidget* page = container ? static_cast<QWidget*>(&ed.cont()) : &ed.groups();
        QLineEdit* edit = nullptr;
        QString subject;
        if (container) {
            ed.window->pages->setCurrentWidget(page);
            ed.cont().selectContainer(QStringLiteral("Reel B"));
            edit = ed.cont().txtContX;
            subject = QStringLiteral("Reel B");
        } else {
            // A second group is added and renamed "Fore" through a direct document change, so
            // there is another group to move to.
            ed.groups().addGroup();  // a second group to go to
            ed.groups().selectGroup(QStringLiteral("New Group 1"));
            QVERIFY(ed.window->document().change("x", [](Navio& s) {
                s.findGroup("New Group 1")->nome = "Fore";
            }));
            ed.window->pages->setCurrentWidget(page);
            ed.groups().selectGroup(QStringLiteral("Aft"));
            edit = ed.groups().txtGroupNome;
            subject = QStringLiteral("Aft");
        }
        edit->setFocus();
        // Selecting all makes the typed text replace the field's value.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        // The undo count after typing. Only an accepted Apply may add one step.
        const int steps = ed.window->document().undoStack()->count();

        // The question is answered with the row's button.
        answers.answerNext(QMessageBox::StandardButton(answer));
        // Leaving happens either by going to the view page or by selecting another item in the
        // same list.
        if (leaving == QLatin1String("page"))
            ed.window->pages->setCurrentWidget(ed.window->viewArea);
        else if (container)
            ed.cont().selectContainer(QStringLiteral("Basket 1"));
        else
            ed.groups().selectGroup(QStringLiteral("Fore"));
        // The question may be shown after the switch returns, so the count is polled.
        QTRY_VERIFY(answers.boxes.size() >= 1);
        // The subject is quoted with curly quotes.
        QCOMPARE(answers.boxes[0].text, QStringLiteral("Apply the changes to \u201C%1\u201D?").arg(subject));

        // The two values the Ok checks refuse, one per form.
        const bool refused = typed == QLatin1String("abc") || typed == QLatin1String("Fore");
        const bool stays = answer == QMessageBox::Cancel || refused;
        // A refused Apply shows the question and then the refusal, two boxes in all. Otherwise
        // only the question is shown.
        QCOMPARE(answers.boxes.size(), refused ? 2 : 1);  // the question, and the refusal
        // The bool adds 1 only when Apply is answered and the value is accepted.
        QCOMPARE(ed.window->document().undoStack()->count(), steps + (answer == QMessageBox::Apply && !refused));
        if (container)
            QCOMPARE(ed.ship().findContainer("Reel B")->x, answer == QMessageBox::Apply && !refused ? 12.5 : 0.0);
        else
            QCOMPARE(ed.ship().findGroup("Stern") != nullptr, answer == QMessageBox::Apply && !refused);
        // Cancel, or a refused Apply, keeps the same page and the same selected item, with the
        // typed text still there and still pending.
        if (stays) {
            // On the form as it was left, its edits still there to confirm.
            QCOMPARE(ed.window->pages->currentWidget(), page);
            QCOMPARE(container ? ed.cont().selectedContainer() : ed.groups().selectedGroup(), subject);
            // The list's current row may be restored after the event, so it is polled.
            QTRY_COMPARE(container ? ed.cont().lstContainers->currentItem()->text()
                                   : ed.groups().lstGroups->currentItem()->text(),
                         subject);
            QCOMPARE(edit->text(), typed);
            QVERIFY(container ? ed.cont().hasPendingChanges() : ed.groups().hasPendingChanges());
        } else if (leaving == QLatin1String("page")) {
            QCOMPARE(ed.window->pages->currentWidget(), static_cast<QWidget*>(ed.window->viewArea));
        } else {
            QCOMPARE(container ? ed.cont().selectedContainer() : ed.groups().selectedGroup(),
                     container ? QStringLiteral("Basket 1") : QStringLiteral("Fore"));
        }
    }
};

// QTEST_MAIN makes the application object and runs every test slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestHullformPages)
#include "tst_hullform_pages.moc"
