// The not-yet-stowed list of a shipment window: a packing list imported into it
// (nothing from a list with errors), its sections dragged onto containers and
// back, each an undoable step, and the list kept by the file.
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include "../core/HostileFiles.h"
#include "core/shipment/BDEstruturas.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/ModalAnswerer.h"
#include "helpers/ShipmentFixture.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/dialogs/TfrmPlanLoad.h"
#include "shipment_editor/dialogs/TfrmPlanOptions.h"
#include "shipment_editor/mainwindow/ImportPackingListFlow.h"
#include "shipment_editor/mainwindow/PlanLoadFlow.h"
#include "shipment_editor/shipment/SectionEditing.h"
#include "shipment_editor/shipment/ShipmentWindowOpening.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"
#include "shipment_editor/shipment/UnstowedList.h"
#include "shipment_editor/views/ContainerView.h"
#include "shipment_editor/views/TramoView.h"
#include "shipment_editor/views/ViewParts.h"

using namespace spoolmar;

namespace {

const char* kList = "section,structure,length_m,well,filled\n"
                    "U1,6in-FL,300,MRL-23,no\n"
                    "U2,8in-RS,250.5,SEP-08,yes\n";

QStringList nums(TfrmCarregamento& w, int c)
{
    QStringList out;
    for (const auto& t : w.carregamento().navio.containerAt(c)->tramos())
        out << QString::fromStdString(t->num);
    return out;
}

// The numbers in the model's list and the rows the window shows, which must agree.
QStringList unstowed(TfrmCarregamento& w)
{
    QStringList out;
    for (const auto& t : w.carregamento().naoEstivados)
        out << QString::fromStdString(t->num);
    QStringList shown;
    QTreeWidget* list = w.unstowedList()->list();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        shown << list->topLevelItem(i)->text(0);
    return out == shown ? out : QStringList{QStringLiteral("model and view differ")};
}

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

// Where a real drag over `pos` of `w` is delivered: the widget there, or the
// nearest of its parents, that takes drops.
QWidget* dropTargetAt(QWidget* w, QPoint pos)
{
    QWidget* t = w->childAt(pos);
    if (!t)
        t = w;
    while (t && !t->acceptDrops())
        t = t->parentWidget();
    return t;
}

} // namespace

class TestUnstowed : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    BDEstruturas db_;

    std::unique_ptr<TfrmCarregamento> open(const QString& path)
    {
        auto w = openShipmentWindow(path).window;
        if (w)
            w->resize(1280, 800);
        return w;
    }

    // The fixture shipment saved as `name` in the test folder, opened in a window.
    std::unique_ptr<TfrmCarregamento> openFixture(const QString& name)
    {
        const QString path = dir_.filePath(name);
        if (!ShipmentFixture::save(*ShipmentFixture::shipment(), path))
            return nullptr;
        return open(path);
    }

private slots:
    void initTestCase()
    {
        GuiTestSupport::initGuiTests();
        QVERIFY(dir_.isValid());
    }

    void importDragUndoAndReopen()
    {
        const QString path = dir_.filePath("north.vdf");
        auto w = openFixture(QStringLiteral("north.vdf"));
        QVERIFY(w);
        ShipmentDocument& doc = w->document();
        QUndoStack* stack = doc.undoStack();
        QVERIFY(w->unstowedList()->isHidden());

        // A list with errors: each named by line and column, nothing taken.
        const PackingImport bad = importPackingList(
            doc, db_, "section,structure,length_m,well,filled\nU1,6in-FL,300,MRL-23,no\nU2,NOPE,abc,,yes\n");
        QVERIFY(bad.errors.contains(QStringLiteral("length_m")));
        QVERIFY(bad.errors.contains(QStringLiteral("structure")));
        QVERIFY(bad.errors.contains(QStringLiteral("3")));
        QCOMPARE(bad.imported, 0);
        QVERIFY(doc.shipment().naoEstivados.empty());
        QCOMPARE(stack->count(), 0);
        QVERIFY(!w->isModified());

        const PackingImport good = importPackingList(doc, db_, kList);
        QVERIFY(good.errors.isEmpty());
        QCOMPARE(good.imported, 2);
        QCOMPARE(unstowed(*w), (QStringList{"U1", "U2"}));
        QVERIFY(!w->unstowedList()->isHidden());
        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->undoText(), QStringLiteral("Import Packing List"));
        QVERIFY(w->isModified());
        const Tramo& u2 = *doc.shipment().naoEstivados[1];
        QCOMPARE(u2.comp, 250.5);
        QVERIFY(u2.cheia);
        QCOMPARE(u2.est, doc.shipment().estruturas.findEstrutura("8in-RS"));
        // A well the shipment lacks takes its first free entry, in the same step.
        QCOMPARE(u2.poco, &doc.shipment().pocos[4]);
        QCOMPARE(doc.shipment().pocos[4].nome, std::string("SEP-08"));
        stack->undo();
        QCOMPARE(unstowed(*w), QStringList{});
        QCOMPARE(doc.shipment().pocos[4].nome, std::string());
        QVERIFY(w->unstowedList()->isHidden());
        QVERIFY(!w->isModified());
        stack->redo();
        QCOMPARE(unstowed(*w), (QStringList{"U1", "U2"}));

        // The same list again: its sections are in the shipment already.
        const PackingImport again = importPackingList(doc, db_, kList);
        QCOMPARE(again.imported, 0);
        QCOMPARE(again.present, 2);
        QCOMPARE(stack->count(), 1);

        // U1 onto the basket's card, then U2 onto section "1" of the reel (right after it).
        SectionEditing& e = w->editing();
        QVERIFY(dropOn(w->containerView(1)->sectionList()->area(), e.unstowedDragData(0)));
        QCOMPARE(nums(*w, 1), (QStringList{"3", "4", "U1"}));
        QCOMPARE(w->containerView(1)->views().size(), size_t(3));
        QCOMPARE(unstowed(*w), QStringList{"U2"});
        QCOMPARE(stack->undoText(), QStringLiteral("Stow Section"));
        QVERIFY(dropOn(w->containerView(0)->views()[0], e.unstowedDragData(0)));
        QCOMPARE(nums(*w, 0), (QStringList{"1", "U2", "2"}));
        QCOMPARE(unstowed(*w), QStringList{});
        QVERIFY(w->unstowedList()->isHidden());

        stack->undo();
        stack->undo();
        QCOMPARE(nums(*w, 0), (QStringList{"1", "2"}));
        QCOMPARE(nums(*w, 1), (QStringList{"3", "4"}));
        QCOMPARE(unstowed(*w), (QStringList{"U1", "U2"}));
        stack->redo();
        QCOMPARE(nums(*w, 1), (QStringList{"3", "4", "U1"}));
        QCOMPARE(unstowed(*w), QStringList{"U2"});

        // A stowed section dropped on the list goes to its end; undo puts it back in place.
        const SectionId three = doc.idOf(doc.shipment().navio.containerAt(1)->tramoAt(0));
        QVERIFY(dropOn(w->unstowedList()->list()->viewport(), e.dragData(three)));
        QCOMPARE(nums(*w, 1), (QStringList{"4", "U1"}));
        QCOMPARE(unstowed(*w), (QStringList{"U2", "3"}));
        QCOMPARE(stack->undoText(), QStringLiteral("Unstow Section"));
        stack->undo();
        QCOMPARE(nums(*w, 1), (QStringList{"3", "4", "U1"}));
        QCOMPARE(doc.idOf(doc.shipment().navio.containerAt(1)->tramoAt(0)), three);
        QCOMPARE(unstowed(*w), QStringList{"U2"});
        // Nothing else is taken: a drag from another window's list.
        QVERIFY(!dropOn(w->containerView(0)->sectionList()->area(), e.unstowedDragData(5)));

        // Saved and opened again, the list is there as it was.
        QVERIFY(w->save());
        auto back = open(path);
        QVERIFY(back);
        QCOMPARE(unstowed(*back), QStringList{"U2"});
        QCOMPARE(nums(*back, 1), (QStringList{"3", "4", "U1"}));
        QVERIFY(!back->unstowedList()->isHidden());
    }

    // Sections not yet stowed that break a rule, as a file holds them: each row says so
    // (red, a warning icon, the rules in its tip and its last column) and shows no
    // length; neither a drop nor Plan Load stows it, and the file stays as it was.
    void invalidRowsAreMarkedAndNeverStowed()
    {
        const std::string demo = hostile::readText(SPOOLMAR_EXAMPLES "/demo-shipment.vdf");
        std::string rows;
        const char* lengths[] = {"300", "-5", "0", "1e308", "100001"};
        for (int i = 0; i < 5; ++i)
            rows += std::string("<Tramo est=\"JP-4-GL\" cont=\"-1\" comp=\"") + lengths[i] + "\" poco=\"0\" num=\"U" +
                    std::to_string(i) + "\" obs=\"\" tipo=\"2\" cheia=\"false\" pAc=\"900\" fTer=\"1\" fFlan=\"1\" "
                    "fEnrij=\"0\" fLaps=\"0\" tTer=\"1\" tFlan=\"1\" tEnrij=\"0\" tLaps=\"0\" />\n";
        const std::string text =
            hostile::editedText(demo, {{"</Tramos>", "</Tramos>\n<NaoEstivados>\n" + rows + "</NaoEstivados>"}});
        const QString path = dir_.filePath(QStringLiteral("invalid-rows.vdf"));
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(text.data(), static_cast<qint64>(text.size()));
        }
        ModalAnswerer answers;
        auto w = open(path);
        QVERIFY(w);
        ShipmentDocument& doc = w->document();
        QCOMPARE(unstowed(*w), (QStringList{"U0", "U1", "U2", "U3", "U4"}));
        QCOMPARE(doc.figures().invalidUnstowed, (std::vector<int>{1, 2, 3, 4}));

        QTreeWidget* list = w->unstowedList()->list();
        const char* why[] = {"", "comp must be greater than 0.", "comp must be greater than 0.",
                             "comp must be 100000 or less.", "comp must be 100000 or less."};
        for (int i = 0; i < 5; ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            const bool bad = i > 0;
            QCOMPARE(row->data(0, UnstowedList::kInvalidRole).toBool(), bad);
            QCOMPARE(row->icon(0).isNull(), !bad);
            if (!bad) {
                QCOMPARE(row->text(2), QStringLiteral("300.0m"));
                QVERIFY(row->toolTip(0).isEmpty());
                QVERIFY(row->text(5).isEmpty());
                continue;
            }
            // No figure of the impossible length: a 1e308 m length would print 309 digits.
            QCOMPARE(row->text(2), QStringLiteral("invalid"));
            QCOMPARE(row->foreground(2).color(), QColor(0xB1, 0, 0));
            QCOMPARE(row->text(5), QStringLiteral("section \"U%1\": %2").arg(i).arg(why[i]));
            for (int c = 0; c < 6; ++c) {
                QVERIFY2(row->toolTip(c).startsWith(QStringLiteral("The section breaks a rule and cannot be stowed:\n")),
                         qPrintable(row->toolTip(c)));
                QVERIFY(row->toolTip(c).contains(QString::fromLatin1(why[i])));
            }
        }

        // A drop of an invalid row is refused with the rules; nothing moves, no step.
        SectionEditing& e = w->editing();
        const int steps = doc.undoStack()->count();
        const QStringList held = nums(*w, 0);
        answers.clear();
        dropOn(w->containerView(0)->sectionList()->area(), e.unstowedDragData(3));
        QCOMPARE(nums(*w, 0), held);
        QCOMPARE(unstowed(*w).size(), 5);
        QCOMPARE(doc.undoStack()->count(), steps);
        QTRY_COMPARE(answers.boxes.size(), qsizetype(1));
        QVERIFY2(answers.boxes[0].text.startsWith(QStringLiteral("The section breaks a rule and cannot be stowed:")),
                 qPrintable(answers.boxes[0].text));

        // Plan Load plans the valid row only; the invalid ones stay, marked as before.
        bool shown = false;
        // First what the plan keeps (no bound), then the plan.
        answers.handleNext([](QWidget* modal) {
            auto* options = qobject_cast<dialogs::TfrmPlanOptions*>(modal);
            QVERIFY(options);
            options->accept();
        });
        answers.handleNext([&shown](QWidget* modal) {
            auto* preview = qobject_cast<dialogs::TfrmPlanLoad*>(modal);
            QVERIFY(preview);
            shown = true;
            preview->accept();
        });
        runPlanLoad(w.get(), doc, db_);
        QVERIFY(shown);
        QCOMPARE(unstowed(*w), (QStringList{"U1", "U2", "U3", "U4"}));
        for (int i = 0; i < 4; ++i)
            QVERIFY(list->topLevelItem(i)->data(0, UnstowedList::kInvalidRole).toBool());
        QCOMPARE(doc.figures().invalidUnstowed, (std::vector<int>{0, 1, 2, 3}));
        QVERIFY(doc.figures().trusted);
        QCOMPARE(hostile::readText(path.toStdString()), text);
    }

    // Each impossible length of a packing list is refused by line and column; nothing is taken.
    void impossibleLengthsOfAPackingListAreRefused()
    {
        auto w = openFixture(QStringLiteral("lengths.vdf"));
        QVERIFY(w);
        for (const char* length : {"-5", "0", "1e308", "100001", "inf"}) {
            const PackingImport r = importPackingList(
                w->document(), db_, std::string("section,structure,length_m,well,filled\nU1,6in-FL,") + length + ",MRL-23,no\n");
            QVERIFY2(r.errors.contains(QStringLiteral("length_m")), length);
            QCOMPARE(r.imported, 0);
            QVERIFY(w->document().shipment().naoEstivados.empty());
            QCOMPARE(w->document().undoStack()->count(), 0);
        }
    }

    // A packing list of thousands goes into the list, and comes out on undo, with the
    // list shown again once each time, not once per section (minutes for a few thousand).
    void longListIsShownOnce()
    {
        auto w = openFixture(QStringLiteral("long.vdf"));
        QVERIFY(w);
        ShipmentDocument& doc = w->document();
        std::string text = "section,structure,length_m,well,filled\n";
        for (int i = 0; i < 2000; ++i)
            text += "L" + std::to_string(i) + ",6in-FL,300,MRL-23,no\n";
        QSignalSpy told(&doc, &ShipmentDocument::unstowedChanged);
        QCOMPARE(importPackingList(doc, db_, text).imported, 2000);
        QCOMPARE(told.count(), 1);
        QCOMPARE(w->unstowedList()->list()->topLevelItemCount(), 2000);
        doc.undoStack()->undo();
        QCOMPARE(told.count(), 2);
        QVERIFY(doc.shipment().naoEstivados.empty());
        QVERIFY(w->unstowedList()->isHidden());
    }

    // A plan stows many not-yet-stowed sections as one step whose redo and undo
    // tell the list once and reckon each container's figures once, not once a
    // section (half a minute for a plan of 100,000 rows); undo puts every
    // section back at its place in the list.
    void planOfManyIsOneProportionalStep()
    {
        auto w = openFixture(QStringLiteral("many.vdf"));
        QVERIFY(w);
        ShipmentDocument& doc = w->document();
        std::string text = "section,structure,length_m,well,filled\n";
        for (int i = 0; i < 600; ++i)
            text += "M" + std::to_string(i) + ",6in-FL,1,MRL-23,no\n";
        QCOMPARE(importPackingList(doc, db_, text).imported, 600);
        const QStringList before = unstowed(*w);
        const int held0 = doc.shipment().navio.containerAt(0)->numTramos();
        const int held1 = doc.shipment().navio.containerAt(1)->numTramos();
        // Every third to container 0, every third to 1, the rest stay.
        std::vector<std::vector<int>> plan(2);
        for (int i = 0; i < 600; ++i)
            if (i % 3 < 2)
                plan[static_cast<size_t>(i % 3)].push_back(i);
        QSignalSpy told(&doc, &ShipmentDocument::unstowedChanged);
        QSignalSpy figures(&doc, &ShipmentDocument::figuresChanged);
        const int steps = doc.undoStack()->count();
        QVERIFY(doc.stowSections(plan, "Plan Load"));
        QCOMPARE(doc.undoStack()->count(), steps + 1);
        QCOMPARE(told.count(), 1);
        QCOMPARE(figures.count(), 2);
        QCOMPARE(doc.shipment().navio.containerAt(0)->numTramos(), held0 + 200);
        QCOMPARE(doc.shipment().navio.containerAt(1)->numTramos(), held1 + 200);
        QCOMPARE(nums(*w, 0).at(held0), QStringLiteral("M0"));
        QCOMPARE(nums(*w, 1).last(), QStringLiteral("M598"));
        QCOMPARE(unstowed(*w).size(), 200);
        doc.undoStack()->undo();
        QCOMPARE(told.count(), 2);
        QCOMPARE(figures.count(), 4);
        QCOMPARE(unstowed(*w), before);
        QCOMPARE(doc.shipment().navio.containerAt(0)->numTramos(), held0);
        doc.undoStack()->redo();
        QCOMPARE(unstowed(*w).size(), 200);
        QCOMPARE(doc.shipment().navio.containerAt(1)->numTramos(), held1 + 200);
        // Nothing to stow is no step.
        QVERIFY(!doc.stowSections({{}, {}}, "Plan Load"));
    }

    // The laying order is typed in its column of the list, one undoable step;
    // what is no whole number in range is refused and the list shows what it keeps.
    void layingOrderTypedInTheList()
    {
        auto w = openFixture(QStringLiteral("order.vdf"));
        QVERIFY(w);
        ShipmentDocument& doc = w->document();
        QCOMPARE(importPackingList(doc, db_, kList).imported, 2);
        QTreeWidget* list = w->unstowedList()->list();
        const int steps = doc.undoStack()->count();
        list->topLevelItem(1)->setText(4, QStringLiteral("7"));
        QCoreApplication::processEvents();
        QCOMPARE(doc.shipment().naoEstivados[1]->sequence, 7);
        QCOMPARE(doc.undoStack()->count(), steps + 1);
        for (const char* wrong : {"x", "-2", "1000001", "7"}) {
            list->topLevelItem(1)->setText(4, QString::fromLatin1(wrong));
            QCoreApplication::processEvents();
            QCOMPARE(doc.shipment().naoEstivados[1]->sequence, 7);
            QCOMPARE(list->topLevelItem(1)->text(4), QStringLiteral("7"));
        }
        QCOMPARE(doc.undoStack()->count(), steps + 1);
        doc.undoStack()->undo();
        QCOMPARE(doc.shipment().naoEstivados[1]->sequence, 0);
        QCOMPARE(list->topLevelItem(1)->text(4), QString());
    }

    // A collapsed card shows no section list, yet a section dropped anywhere on
    // it is stowed at the end of its container in one step, as on an expanded
    // card's list; a stowed section dropped on it moves there.
    void dropOnCollapsedCard()
    {
        auto w = openFixture(QStringLiteral("collapsed.vdf"));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        ShipmentDocument& doc = w->document();
        QUndoStack* stack = doc.undoStack();
        SectionEditing& e = w->editing();
        QVERIFY(importPackingList(doc, db_, kList).errors.isEmpty());
        const int steps = stack->count();

        ContainerView* reel = w->containerView(0);
        QVERIFY(!reel->expanded());
        QVERIFY(!reel->sectionList()->isVisibleTo(reel->card()) ||
                reel->sectionList()->y() >= reel->card()->height());
        struct Spot {
            const char* name;
            QWidget* part;
        };
        const Spot spots[] = {
            {"title", reel->titleBar()},
            {"weight bar", reel->weightBar()},
            {"height label", reel->heightLabel()},
            {"figures", reel->groupBox()},
        };
        for (const Spot& spot : spots) {
            const QPoint at = spot.part->mapTo(reel->card(), spot.part->rect().center());
            QWidget* target = dropTargetAt(reel->card(), at);
            QVERIFY2(target, spot.name);
            QVERIFY2(dropOn(target, e.unstowedDragData(0)), spot.name);
            QCOMPARE(nums(*w, 0), (QStringList{"1", "2", "U1"}));
            QCOMPARE(unstowed(*w), QStringList{"U2"});
            QCOMPARE(stack->count(), steps + 1);
            QCOMPARE(stack->undoText(), QStringLiteral("Stow Section"));
            stack->undo();
            QCOMPARE(nums(*w, 0), (QStringList{"1", "2"}));
            QCOMPARE(unstowed(*w), (QStringList{"U1", "U2"}));
        }
        QVERIFY(!reel->expanded());  // a drop does not open the card

        // A stowed section of the basket dropped on the reel's collapsed card goes to its end.
        const SectionId three = doc.idOf(doc.shipment().navio.containerAt(1)->tramoAt(0));
        const QPoint figures = reel->groupBox()->mapTo(reel->card(), reel->groupBox()->rect().center());
        QVERIFY(dropOn(dropTargetAt(reel->card(), figures), e.dragData(three)));
        QCOMPARE(nums(*w, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(nums(*w, 1), QStringList{"4"});
        stack->undo();
        QCOMPARE(nums(*w, 1), (QStringList{"3", "4"}));

        // What no window of ours dragged is refused there too.
        QVERIFY(!dropOn(dropTargetAt(reel->card(), figures), e.unstowedDragData(5)));
        QCOMPARE(stack->count(), steps + 1);  // the move's step, undone, is all that came
    }
};

QTEST_MAIN(TestUnstowed)
#include "tst_unstowed.moc"
