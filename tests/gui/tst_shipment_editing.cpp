// Editing a shipment window: drops, Ctrl-click, the clipboard, the menus'
// enabling, and undo and redo of every kind of change, judged by the file that
// the shipment writes.
#include <QAction>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

#include "core/calc/ShipmentFigures.h"
#include "core/containers/Carretel.h"
#include "core/shipment/BDEstruturas.h"
#include "core/validity/Validity.h"
#include "desktop/UndoMenuActions.h"
#include "qtadapter/QtTranslation.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/ModalAnswerer.h"
#include "helpers/ShipmentFixture.h"
#include "shipment_editor/mainwindow/StructureUpdateFlow.h"
#include "shipment_editor/settings/Configuracao.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/shipment/SectionEditing.h"
#include "shipment_editor/shipment/ShipmentWindowOpening.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"
#include "shipment_editor/views/ContainerPages.h"
#include "shipment_editor/views/ContainerTab.h"
#include "shipment_editor/views/ContainerView.h"
#include "shipment_editor/views/TramoView.h"
#include "shipment_editor/views/ViewParts.h"

using spoolmar::SectionId;
using spoolmar::SectionRecord;

namespace {

// The section numbers of container c, in stowing order.
QStringList nums(TfrmCarregamento& w, int c)
{
    QStringList out;
    for (const auto& t : w.carregamento().navio.containerAt(c)->tramos())
        out << QString::fromStdString(t->num);
    return out;
}

// The numbers shown by the views of card and page c, which must agree with the model.
QStringList shownNums(TfrmCarregamento& w, int c, bool page)
{
    QStringList out;
    if (page)
        for (TramoView* v : w.containerTab(c)->views())
            out << QString::fromStdString(v->tramo()->num);
    else
        for (TramoView* v : w.containerView(c)->views())
            out << QString::fromStdString(v->tramo()->num);
    return out;
}

void press(TfrmCarregamento& w, TramoView* v, Qt::MouseButton button, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), v->mapToGlobal(QPointF(5, 5)), button, button, mods);
    w.sectionMouseDown(v, &e);
}

void pressContainer(TfrmCarregamento& w, int c, Qt::MouseButton button)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), button, button, Qt::NoModifier);
    w.containerMouseDown(c, &e);
}

// Drags the data over a widget and drops it there the way the window system
// delivers it: the drop goes to the widget that accepted the drag's entry.
bool dropOn(QWidget* target, QMimeData* data)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent e(QPointF(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    if (enter.isAccepted())
        QApplication::sendEvent(target, &e);
    delete data;
    return enter.isAccepted() && e.isAccepted();
}

SectionRecord newRecord(const std::string& code, double comp, const std::string& num)
{
    SectionRecord r;
    r.est = ShipmentFixture::structure(code, 300, 2000, 150, 90);
    r.data.comp = comp;
    r.data.num = num;
    r.well = 2;
    r.type = 1;
    r.data.fTer = 1;
    r.data.tLaps = 3;
    return r;
}

} // namespace

class TestShipmentEditing : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    std::unique_ptr<TfrmCarregamento> open(const QString& name = "north.vdf")
    {
        auto s = ShipmentFixture::shipment();
        const QString path = dir_.filePath(name);
        if (!ShipmentFixture::save(*s, path))
            return nullptr;
        s.reset();
        auto w = openShipmentWindow(path).window;
        if (w)
            w->resize(1280, 800);
        return w;
    }

    QByteArray written(TfrmCarregamento& w, const QString& name)
    {
        const QString path = dir_.filePath(name);
        return ShipmentFixture::save(w.carregamento(), path) ? GuiTestSupport::fileBytes(path) : QByteArray();
    }

    SectionId idAt(TfrmCarregamento& w, int c, int i)
    {
        return w.document().idOf(w.carregamento().navio.containerAt(c)->tramoAt(i));
    }

private slots:
    void initTestCase()
    {
        GuiTestSupport::initGuiTests();
        QVERIFY(dir_.isValid());
    }

    // Dropping section "1" (reel, first) somewhere: on a section of another container
    // or of its own, on a last section, on the empty part of a card's or a page's list.
    void drops_data()
    {
        QTest::addColumn<int>("targetContainer");
        QTest::addColumn<int>("targetSection");  // -1: the empty list area
        QTest::addColumn<bool>("onPage");
        QTest::addColumn<QStringList>("reel");
        QTest::addColumn<QStringList>("basket");
        QTest::newRow("on first of two: after it") << 1 << 0 << false << QStringList{"2"} << QStringList{"3", "1", "4"};
        QTest::newRow("on last: at the end") << 1 << 1 << false << QStringList{"2"} << QStringList{"3", "4", "1"};
        QTest::newRow("empty card area") << 1 << -1 << false << QStringList{"2"} << QStringList{"3", "4", "1"};
        QTest::newRow("empty page area") << 1 << -1 << true << QStringList{"2"} << QStringList{"3", "4", "1"};
        QTest::newRow("on page section") << 1 << 0 << true << QStringList{"2"} << QStringList{"3", "1", "4"};
        QTest::newRow("own container, on last") << 0 << 1 << false << QStringList{"2", "1"} << QStringList{"3", "4"};
        QTest::newRow("on itself: nothing") << 0 << 0 << false << QStringList{"1", "2"} << QStringList{"3", "4"};
    }

    void drops()
    {
        QFETCH(int, targetContainer);
        QFETCH(int, targetSection);
        QFETCH(bool, onPage);
        QFETCH(QStringList, reel);
        QFETCH(QStringList, basket);
        auto w = open();
        QVERIFY(w);
        w->show();
        const SectionId dragged = idAt(*w, 0, 0);
        QWidget* target = nullptr;
        if (targetSection < 0)
            target = onPage ? w->containerTab(targetContainer)->sectionList()->area()
                            : w->containerView(targetContainer)->sectionList()->area();
        else if (onPage)
            target = w->containerTab(targetContainer)->views()[static_cast<size_t>(targetSection)];
        else
            target = w->containerView(targetContainer)->views()[static_cast<size_t>(targetSection)];
        QVERIFY(dropOn(target, w->editing().dragData(dragged)));
        QCOMPARE(nums(*w, 0), reel);
        QCOMPARE(nums(*w, 1), basket);
        for (int c : {0, 1})
            for (bool page : {false, true})
                QCOMPARE(shownNums(*w, c, page), nums(*w, c));
        const bool moved = reel != QStringList{"1", "2"};
        QCOMPARE(w->isModified(), moved);
        QCOMPARE(w->carregamento().navio.containerAt(targetContainer)->tramos().back()->cont, targetContainer);
        // The weights followed the section.
        double kg = 0;
        for (const auto& t : w->carregamento().navio.containerAt(1)->tramos())
            kg += t->peso();
        QCOMPARE(spoolmar::containerFigures(*w->carregamento().navio.containerAt(1)).weight, kg);
    }

    // A container's page is made when first shown or asked for: a section moved,
    // undone and redone while either end's page is made or not, then every page
    // shows the shipment's order, with the selected section marked.
    void pagesMadeLaterFollowTheEdits_data()
    {
        QTest::addColumn<QList<int>>("madeBefore");
        QTest::newRow("no page") << QList<int>{};
        QTest::newRow("the source's page") << QList<int>{0};
        QTest::newRow("the target's page") << QList<int>{1};
        QTest::newRow("both pages") << QList<int>{0, 1};
    }

    void pagesMadeLaterFollowTheEdits()
    {
        QFETCH(QList<int>, madeBefore);
        auto w = open();
        QVERIFY(w);
        w->show();
        QApplication::processEvents();
        for (int c = 0; c < w->numContainerViews(); ++c)
            QVERIFY(!w->builtContainerTab(c));
        for (int c : madeBefore)
            QVERIFY(w->containerTab(c));
        const SectionId moving = idAt(*w, 0, 0);
        press(*w, w->containerView(0)->views()[0], Qt::LeftButton, Qt::ControlModifier);
        QVERIFY(w->document().moveSection(moving, 1, -1));
        QUndoStack* stack = w->document().undoStack();
        stack->undo();
        stack->redo();
        for (int c = 0; c < w->numContainerViews(); ++c)
            QCOMPARE(w->builtContainerTab(c) != nullptr, madeBefore.contains(c));
        QCOMPARE(nums(*w, 1), (QStringList{"3", "4", "1"}));
        for (int c = 0; c < w->numContainerViews(); ++c) {
            QCOMPARE(shownNums(*w, c, true), nums(*w, c));
            for (TramoView* v : w->containerTab(c)->views())
                QCOMPARE(v->marked, v->sectionId() == moving);
        }
    }

    // A drag from another window, or of something that is no section, changes nothing.
    void foreignDropsAreRefused()
    {
        auto w = open("a.vdf");
        QVERIFY(w);
        auto other = open("b.vdf");
        QVERIFY(other);
        QVERIFY(w && other);
        QVERIFY(!dropOn(w->containerView(1)->sectionList()->area(), other->editing().dragData(idAt(*other, 0, 0))));
        auto* text = new QMimeData;
        text->setText("1");
        QVERIFY(!dropOn(w->containerView(1)->views()[0], text));
        QCOMPARE(nums(*w, 0), (QStringList{"1", "2"}));
        QVERIFY(!w->isModified());
    }

    void ctrlClickTogglesAndDrivesCopyAndCut()
    {
        auto w = open();
        QVERIFY(w);
        w->show();
        TramoView* a = w->containerView(0)->views()[0];
        TramoView* b = w->containerView(1)->views()[0];
        QVERIFY(!w->actCopiar()->isEnabled() && !w->actCortar()->isEnabled() && !w->actColar()->isEnabled());
        press(*w, a, Qt::LeftButton, Qt::ControlModifier);
        press(*w, b, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(w->selection().size(), size_t(2));
        QVERIFY(a->marked && b->marked);
        QVERIFY(w->actCopiar()->isEnabled() && w->actCortar()->isEnabled());
        press(*w, a, Qt::LeftButton, Qt::ControlModifier);
        press(*w, b, Qt::LeftButton, Qt::ControlModifier);
        QVERIFY(w->selection().empty());
        QVERIFY(!a->marked && !b->marked);
        QVERIFY(!w->actCopiar()->isEnabled() && !w->actCortar()->isEnabled());
        // A right click on an unselected section selects it alone and aims the menu at it.
        press(*w, a, Qt::LeftButton);
        press(*w, b, Qt::RightButton);
        QCOMPARE(w->selection(), std::vector<SectionId>{b->sectionId()});
        QVERIFY(w->actEditar()->isEnabled() && w->actOndeCabe()->isEnabled());
        QCOMPARE(w->editing().popupContainer(), 1);
    }

    // A section not yet stowed that breaks a rule stays on the list: no drop stows it,
    // no step is made, and the shipment's figures name it.
    void invalidUnstowedSectionIsNeverStowed()
    {
        auto w = open();
        QVERIFY(w);
        struct Case {
            const char* what;
            double comp;
        };
        for (const Case& k : {Case{"negative length", -5}, Case{"1e308 m", 1e308}, Case{"beyond 100 km", 100001}}) {
            SectionRecord bad = newRecord("BAD", k.comp, k.what);
            QVERIFY2(w->document().importSections({bad}, "Import Packing List"), k.what);
        }
        const int steps = w->document().undoStack()->count();
        const size_t before = w->carregamento().navio.containerAt(0)->tramos().size();
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!w->document().unstowedBreaches(i).empty());
            QVERIFY(!w->document().stowSection(i, 0, -1));
        }
        QCOMPARE(w->document().figures().invalidUnstowed, (std::vector<int>{0, 1, 2}));
        QCOMPARE(w->document().undoStack()->count(), steps);
        QCOMPARE(w->carregamento().naoEstivados.size(), size_t(3));
        QCOMPARE(w->carregamento().navio.containerAt(0)->tramos().size(), before);
        QVERIFY(w->document().figures().trusted);
    }

    // A pipe wider than what a reel's reductions leave of its width cannot lie in a
    // layer: however it comes there (the settings dialog's reductions, a paste, a drag
    // from another container) the reel's figures read "invalid" on its card, its page
    // and the header, and nothing is written to the file.
    void pipeWiderThanTheReelIsShownInvalid()
    {
        auto w = open(QStringLiteral("narrow.vdf"));
        QVERIFY(w);
        w->show();
        const QByteArray file = GuiTestSupport::fileBytes(dir_.filePath(QStringLiteral("narrow.vdf")));
        spoolmar::ShipmentDocument& doc = w->document();
        QVERIFY(doc.figures(0).trusted);
        // The reel's 4200 mm less 3950 leave 250 mm: the 6in-FL (250) lies, the 8in-RS (350) does not.
        spoolmar::ContainerSettings narrow = spoolmar::settingsOf(*w->carregamento().navio.containerAt(0));
        narrow.leftRed = 3950;
        QVERIFY(spoolmar::validate(narrow).empty());  // the settings alone are a real reel's
        auto invalidEverywhere = [&](const char* road) {
            QVERIFY2(!doc.figures(0).trusted, road);
            QVERIFY2(!doc.figures().trusted, road);
            for (QLabel* l : {w->containerView(0)->weightLabel(), w->containerView(0)->heightLabel(),
                              w->containerView(0)->clearanceLabel(), w->containerTab(0)->weightLabel(),
                              w->containerTab(0)->heightLabel(), w->headerLabels()[0]})
                QVERIFY2(l->text().endsWith(QStringLiteral("invalid")), qPrintable(QString(road) + ": " + l->text()));
            QVERIFY2(doc.figures(1).trusted, road);  // the basket is untouched
        };
        QVERIFY(doc.configureContainer(0, narrow));
        invalidEverywhere("settings");
        doc.undoStack()->undo();
        QVERIFY(doc.figures(0).trusted);

        // Only 6in-FL on the narrowed reel: valid; then an 8in-RS pasted or dragged there.
        const SectionId two = idAt(*w, 0, 1);
        QVERIFY(doc.removeSections({two}, "Remove"));
        QVERIFY(doc.configureContainer(0, narrow));
        QVERIFY(doc.figures(0).trusted);
        press(*w, w->containerView(1)->views()[1], Qt::LeftButton);  // section "4", 8in-RS
        w->actCopiar()->trigger();
        pressContainer(*w, 0, Qt::RightButton);
        w->actColar()->trigger();
        QCOMPARE(nums(*w, 0), (QStringList{"1", "4"}));
        invalidEverywhere("paste");
        doc.undoStack()->undo();
        QVERIFY(doc.figures(0).trusted);
        QVERIFY(dropOn(w->containerView(0)->sectionList()->area(), w->editing().dragData(idAt(*w, 1, 1))));
        QCOMPARE(nums(*w, 0), (QStringList{"1", "4"}));
        invalidEverywhere("drag");
        QCOMPARE(GuiTestSupport::fileBytes(dir_.filePath(QStringLiteral("narrow.vdf"))), file);
    }

    // Take Structures from Database takes no entry that breaks a rule (a bore larger
    // than the outer diameter): it says which and why, and takes the others.
    void takeStructuresRefusesAnImpossibleEntry()
    {
        auto w = open(QStringLiteral("take.vdf"));
        QVERIFY(w);
        spoolmar::ShipmentDocument& doc = w->document();
        const auto copies = [&] { return doc.structures(); };
        const std::vector<Estrutura> before = copies();
        Estrutura bore = ShipmentFixture::structure("6in-FL", 250, 1800, 120, 80);
        bore.diamInt = 300;
        Estrutura riser = ShipmentFixture::structure("8in-RS", 350, 2700, 210, 140);
        struct Case {
            const char* what;
            std::vector<Estrutura> db;
            bool asked;
        };
        for (const Case& k : {Case{"the impossible one alone", {bore}, false},
                              Case{"with a real change", {bore, riser}, true}}) {
            BDEstruturas db;
            for (const Estrutura& e : k.db)
                db.append(e);
            ModalAnswerer answers;
            answers.answerNext(QMessageBox::Ok);
            answers.answerNext(QMessageBox::Ok);
            const int steps = doc.undoStack()->count();
            spoolmar::runTakeStructures(w.get(), *w, db);
            QVERIFY2(answers.boxes.size() == (k.asked ? 2 : 1), qPrintable(answers.texts().join('|')));
            QCOMPARE(answers.boxes[0].icon, QMessageBox::Warning);
            QVERIFY2(answers.boxes[0].text.startsWith(
                         QStringLiteral("These structures of the database break a rule and are not taken:\n")),
                     qPrintable(answers.boxes[0].text));
            QVERIFY2(answers.boxes[0].text.contains(QStringLiteral("structure \"6in-FL\": diamInt must be below")),
                     qPrintable(answers.boxes[0].text));
            const Estrutura* fl = doc.shipment().estruturas.findEstrutura("6in-FL");
            QCOMPARE(fl->diamInt, 150.0);
            QCOMPARE(doc.undoStack()->count(), steps + (k.asked ? 1 : 0));
            QCOMPARE(doc.shipment().estruturas.findEstrutura("8in-RS")->mbr, k.asked ? 2700.0 : 2600.0);
            QVERIFY(doc.figures().trusted);
        }
        doc.undoStack()->undo();
        QCOMPARE(copies(), before);

        // Taken in Portuguese, the step is still named by its message id and shown in
        // the language in use, so that a language switch renames it.
        applyLanguage("pt_BR");
        {
            BDEstruturas db;
            db.append(riser);
            ModalAnswerer answers;
            answers.answerNext(QMessageBox::Ok);
            spoolmar::runTakeStructures(w.get(), *w, db);
        }
        const QUndoCommand* step = doc.undoStack()->command(doc.undoStack()->index() - 1);
        const QString shownPt = spoolmar::describeStep(step);
        applyLanguage("en");
        QCOMPARE(step->text(), QStringLiteral("Take Structures from Database"));
        QCOMPARE(spoolmar::describeStep(step), QStringLiteral("Take Structures from Database"));
        QVERIFY2(shownPt != step->text() && !shownPt.isEmpty(), qPrintable(shownPt));
        doc.undoStack()->undo();
        QCOMPARE(copies(), before);
    }

    // Cut three sections and paste them twice into the carousel: six new sections
    // there, not judged for bend until their container is computed again.
    void cutThreePasteTwice()
    {
        auto w = open();
        QVERIFY(w);
        w->show();
        press(*w, w->containerView(0)->views()[0], Qt::LeftButton);
        press(*w, w->containerView(0)->views()[1], Qt::LeftButton, Qt::ControlModifier);
        press(*w, w->containerView(1)->views()[1], Qt::LeftButton, Qt::ControlModifier);
        w->actCortar()->trigger();
        QVERIFY(w->selection().empty());
        QVERIFY(!w->actCortar()->isEnabled());
        QVERIFY(w->actColar()->isEnabled());
        QCOMPARE(nums(*w, 0), QStringList());
        QCOMPARE(nums(*w, 1), QStringList{"3"});
        QCOMPARE(w->containerView(0)->views().size(), size_t(0));
        QCOMPARE(w->containerTab(1)->views().size(), size_t(1));

        pressContainer(*w, 2, Qt::RightButton);
        QVERIFY(w->document().shipment().navio.containerAt(2));
        std::vector<bool> bendFlags;
        QObject::connect(&w->document(), &spoolmar::ShipmentDocument::sectionInserted, w.get(),
                         [&](int, int, SectionId id) { bendFlags.push_back(w->document().bendOf(id).flag); });
        w->actColar()->trigger();
        w->actColar()->trigger();
        QCOMPARE(nums(*w, 2), (QStringList{"5", "1", "2", "4", "1", "2", "4"}));
        QCOMPARE(shownNums(*w, 2, true), nums(*w, 2));
        QCOMPARE(bendFlags, std::vector<bool>(6, false));
        // Three steps: one cut and two pastes.
        QCOMPARE(w->document().undoStack()->count(), 3);
        w->document().undoStack()->undo();
        QCOMPARE(nums(*w, 2).size(), 4);
    }

    // Every kind of change, undone, gives back the very file; redone, the changed one.
    void undoRedoGiveBackTheFile_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* c : {"add", "add new structure", "edit", "edit to new structure", "remove", "move",
                              "move within", "cut", "paste", "rename", "container", "reel type", "wells", "section types"})
            QTest::newRow(c) << QString(c);
    }

    void undoRedoGiveBackTheFile()
    {
        QFETCH(QString, change);
        auto w = open();
        QVERIFY(w);
        w->show();
        spoolmar::SectionEditing& e = w->editing();
        spoolmar::ShipmentDocument& doc = w->document();
        const QByteArray before = written(*w, "before.vdf");
        QVERIFY(!before.isEmpty());

        if (change.startsWith("add")) {
            const std::string code = change == "add" ? "6in-FL" : "10in-NEW";
            e.runSectionDialog = [&](const Tramo* existing, int) -> std::optional<SectionRecord> {
                if (existing)
                    return std::nullopt;
                return newRecord(code, 700, "9");
            };
            pressContainer(*w, 1, Qt::RightButton);
            w->actAddTramo()->trigger();
        } else if (change.startsWith("edit")) {
            const std::string code = change == "edit" ? "8in-RS" : "10in-NEW";
            e.runSectionDialog = [&](const Tramo* existing, int) -> std::optional<SectionRecord> {
                if (!existing)
                    return std::nullopt;
                SectionRecord r = SectionRecord::of(*existing);
                r.est = ShipmentFixture::structure(code, 360, 2700, 230, 150);  // refreshed from the database
                r.data.comp = 333;
                r.data.obs = "edited";
                r.well = 3;
                return r;
            };
            press(*w, w->containerView(0)->views()[0], Qt::RightButton);
            w->actEditar()->trigger();
        } else if (change == "remove") {
            press(*w, w->containerView(0)->views()[0], Qt::LeftButton);
            press(*w, w->containerView(1)->views()[1], Qt::LeftButton, Qt::ControlModifier);
            int asked = 0;
            e.confirmRemove = [&asked](int count) {
                asked = count;
                return true;
            };
            w->actRemover()->trigger();
            QCOMPARE(asked, 2);  // two sections go only after the question
        } else if (change == "move") {
            QVERIFY(dropOn(w->containerView(2)->views()[0], e.dragData(idAt(*w, 1, 0))));
        } else if (change == "move within") {
            QVERIFY(dropOn(w->containerTab(0)->sectionList()->area(), e.dragData(idAt(*w, 0, 0))));
        } else if (change == "cut") {
            press(*w, w->containerView(1)->views()[0], Qt::LeftButton);
            w->actCortar()->trigger();
        } else if (change == "paste") {
            press(*w, w->containerView(1)->views()[0], Qt::LeftButton);
            w->actCopiar()->trigger();
            press(*w, w->containerView(0)->views()[1], Qt::RightButton);
            w->actColar()->trigger();
        } else if (change == "rename") {
            QVERIFY(doc.rename("South Field"));
        } else if (change == "container" || change == "reel type") {
            const int c = change == "container" ? 1 : 0;
            e.runContainerDialog = [&](int i) -> std::optional<spoolmar::ContainerSettings> {
                auto s = spoolmar::settingsOf(*doc.shipment().navio.containerAt(i));
                s.fSegVol = 1.25;
                s.diamIntRed = 120;
                if (change == "reel type") {
                    s.leftRed = 50;
                    s.diamExt = 8000;
                    s.cap = 200000;
                    s.descr = "Other drum";
                }
                return s;
            };
            w->containerView(c)->settingsButton()->click();
        } else if (change == "wells") {
            auto wells = doc.shipment().pocos;
            wells[1].nome = "NEW-1";
            wells[5] = Poco{5, 0x00FF00, "FIVE"};
            QVERIFY(doc.setWells(wells));
        } else if (change == "section types") {
            auto types = doc.shipment().tipos;
            types[0].nome = "Jumper";
            types[0].sigla = "JP";
            types[9] = TramoTipo{9, "Riser", "RS", 0};
            QVERIFY(doc.setSectionTypes(types));
            QVERIFY(!doc.setSectionTypes(types));  // the same again: no second step
        }
        QVERIFY(w->isModified());
        QCOMPARE(doc.undoStack()->count(), 1);
        const QByteArray after = written(*w, "after.vdf");
        QVERIFY(after != before);

        doc.undoStack()->undo();
        QCOMPARE(written(*w, "undone.vdf"), before);
        QVERIFY(!w->isModified());
        for (int c = 0; c < 3; ++c)
            QCOMPARE(shownNums(*w, c, true), nums(*w, c));
        doc.undoStack()->redo();
        QCOMPARE(written(*w, "redone.vdf"), after);
        QVERIFY(w->isModified());
        for (int c = 0; c < 3; ++c)
            QCOMPARE(shownNums(*w, c, false), nums(*w, c));
    }

    // A cancelled dialog changes nothing and leaves the mark as it was.
    void cancelledDialogsChangeNothing()
    {
        auto w = open();
        QVERIFY(w);
        w->editing().runSectionDialog = [](const Tramo*, int) { return std::optional<SectionRecord>(); };
        w->editing().runContainerDialog = [](int) { return std::optional<spoolmar::ContainerSettings>(); };
        press(*w, w->containerView(0)->views()[0], Qt::RightButton);
        w->actEditar()->trigger();
        w->actAddTramo()->trigger();
        w->containerView(0)->settingsButton()->click();
        QVERIFY(!w->isModified());
        QCOMPARE(w->document().undoStack()->count(), 0);
    }

    // The "*" goes with the saved state: undoing back to it clears it, and a save
    // moves it.
    void undoToTheSavedStateClearsTheMark()
    {
        auto w = open();
        QVERIFY(w);
        QUndoStack* stack = w->document().undoStack();
        QVERIFY(!w->windowTitle().endsWith('*'));
        QVERIFY(w->document().rename("A"));
        QVERIFY(w->windowTitle().endsWith('*'));
        stack->undo();
        QVERIFY(!w->windowTitle().endsWith('*'));
        QVERIFY(!w->isModified());
        stack->redo();
        QVERIFY(w->save());
        QVERIFY(!w->windowTitle().endsWith('*'));
        stack->undo();
        QVERIFY(w->windowTitle().endsWith('*'));
        stack->redo();
        QVERIFY(!w->windowTitle().endsWith('*'));
    }

    // A new shipment holds nothing to save until its first edit (the ship's file and
    // the templates hold it all); every edit undone, it is as New made it again.
    void newShipmentModifiedByItsEdits()
    {
        Configuracao config;
        TfrmCarregamento w(ShipmentFixture::ship(), config);
        QVERIFY(!w.isModified());
        QVERIFY(w.document().rename("X"));
        QVERIFY(w.isModified());
        QVERIFY(w.windowTitle().endsWith('*'));
        w.document().undoStack()->undo();
        QVERIFY(!w.isModified());
        QVERIFY(!w.windowTitle().endsWith('*'));
    }

    // "Where does it fit?" moves the section to the end of the chosen container, one step.
    void fitMovesTheSection()
    {
        auto w = open();
        QVERIFY(w);
        SectionId asked = 0;
        w->editing().runFitDialog = [&](SectionId id) -> std::optional<int> {
            asked = id;
            return 2;
        };
        press(*w, w->containerView(0)->views()[1], Qt::RightButton);
        w->actOndeCabe()->trigger();
        QCOMPARE(asked, idAt(*w, 2, 1));
        QCOMPARE(nums(*w, 2), (QStringList{"5", "2"}));
        QCOMPARE(w->document().undoStack()->count(), 1);
    }

    // A section added too tight shows its warning on the page and the card at
    // once, whichever of them is on screen, in an opened shipment and in a new
    // one whose ship has just been made; undo takes the section and its
    // container's figures back at once too.
    void bendWarningShowsAtOnce_data()
    {
        QTest::addColumn<bool>("newShipment");
        QTest::addColumn<int>("container");
        QTest::addColumn<bool>("pageShown");
        QTest::newRow("opened, reel, page shown") << false << 0 << true;
        QTest::newRow("opened, basket, ship view shown") << false << 1 << false;
        QTest::newRow("new ship, reel, ship view shown") << true << 0 << false;
        QTest::newRow("new ship, carousel, page shown") << true << 2 << true;
    }
    void bendWarningShowsAtOnce()
    {
        QFETCH(bool, newShipment);
        QFETCH(int, container);
        QFETCH(bool, pageShown);
        Configuracao config;
        std::unique_ptr<TfrmCarregamento> w =
            newShipment ? std::make_unique<TfrmCarregamento>(ShipmentFixture::ship(), config) : open();
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->pages()->setCurrentIndex(pageShown ? container + 1 : 0);
        const double before = spoolmar::containerFigures(*w->carregamento().navio.containerAt(container)).pctVol;

        SectionRecord tight = newRecord("TIGHT", 50, "T-01");
        tight.est.mbr = 1e7;
        QVERIFY(w->document().addSections(container, {tight}, "Add Section"));

        const Container& c = *w->carregamento().navio.containerAt(container);
        QVERIFY(w->document().figures(container).isBent(c.numTramos() - 1));
        QCOMPARE(w->document().figures(container).pctVol, spoolmar::containerFigures(c).pctVol);
        QVERIFY(spoolmar::containerFigures(c).pctVol > before);
        QCOMPARE(w->containerView(container)->views().back()->topText(), QString("MBR Exceeded!"));
        // The page's wider view words the same warning its own way.
        QCOMPARE(w->containerTab(container)->views().back()->topText(), QString("MBR under limit!"));

        w->document().undoStack()->undo();
        QCOMPARE(spoolmar::containerFigures(*w->carregamento().navio.containerAt(container)).pctVol, before);
    }
};

QTEST_MAIN(TestShipmentEditing)
#include "tst_shipment_editing.moc"
