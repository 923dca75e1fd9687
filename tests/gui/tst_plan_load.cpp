// Plan Load: the plan's table shows every section and container, and the plan
// goes into the shipment as one step that undo takes back whole.
#include <deque>
#include <functional>
#include <optional>

#include <QApplication>
#include <QTimer>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QUndoStack>
#include <QHeaderView>
#include <QtTest>

#include "qtadapter/QtTranslation.h"
#include "core/plan/ScratchEvaluator.h"
#include "core/plan/ShipmentPlanning.h"
#include "core/records/Tramo.h"
#include "core/shipment/BDEstruturas.h"
#include "core/support/Reporter.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/ShipmentFixture.h"
#include "shipment_editor/dialogs/TfrmPlanLoad.h"
#include "shipment_editor/dialogs/TfrmPlanOptions.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/mainwindow/PlanLoadFlow.h"

using namespace spoolmar;

namespace {

// Each container's section numbers, in stowing order, "|" between containers.
std::string stacks(const Carregamento& s)
{
    std::string out;
    for (const auto& c : s.navio.containers) {
        for (const auto& t : c->tramos())
            out += t->num + (t->pinned ? "*" : "") + " ";
        out += "|";
    }
    return out;
}

class CapturedMessages : public Reporter {
public:
    void report(const Message& m) override { messages.push_back(m); }
    std::vector<Message> messages;
};

int sectionsIn(const Carregamento& s)
{
    int n = 0;
    for (const auto& c : s.navio.containers)
        n += c->numTramos();
    return n;
}

}  // namespace

class TestPlanLoad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { GuiTestSupport::initGuiTests(); }

    void planShownThenAppliedAsOneStep()
    {
        Navio ship;
        ship.nome = "Test";
        ship.addContainer(ShipmentFixture::reel("R1"));
        ship.addContainer(ShipmentFixture::reel("R2"));
        auto shipment = std::make_unique<Carregamento>(ship);
        Estrutura e;
        e.cod = "P6";
        e.diamExt = 200;
        e.diamInt = 150;
        e.pVazia = 100;
        e.mbr = 1000;
        Estrutura* est = shipment->addEstrutura(e);
        shipment->pocos[0].nome = "W1";
        ShipmentDocument doc(std::move(shipment), true);

        // 4 x 100 t: two reels of 300 t with the safety factor take three at most each.
        std::vector<std::unique_ptr<Tramo>> sections;
        for (int i = 0; i < 4; ++i) {
            auto t = std::make_unique<Tramo>();
            t->est = est;
            t->comp = 900;
            t->num = "S" + std::to_string(i);
            t->poco = &doc.shipment().pocos[0];
            t->tipo = &doc.shipment().tipos[0];
            sections.push_back(std::move(t));
        }
        plan::ShipmentPlanning planning(doc.shipment(), std::move(sections), {4, 3, 2, 1}, false);
        plan::ScratchEvaluator evaluator;
        const plan::Plan p = planning.run(evaluator, {});
        QVERIFY(p.unstowed.empty());
        QCOMPARE(p.containersUsed, 2);

        dialogs::TfrmPlanLoad preview;
        const std::vector<dialogs::TfrmPlanLoad::Bars> none(2);
        preview.show(doc.shipment(), planning.sections(), p, none, none);
        QCOMPARE(preview.sectionsTable->rowCount(), 4);
        QCOMPARE(preview.containersTable->rowCount(), 2);
        QVERIFY(preview.lblSummary->text().contains(QStringLiteral("4")));

        const int steps = doc.undoStack()->count();
        applyPlan(doc, planning, p);
        QCOMPARE(sectionsIn(doc.shipment()), 4);
        QCOMPARE(doc.undoStack()->count(), steps + 1);
        QVERIFY(doc.isModified());
        doc.undoStack()->undo();
        QCOMPARE(sectionsIn(doc.shipment()), 0);
        QVERIFY(!doc.isModified());
        doc.undoStack()->redo();
        QCOMPARE(sectionsIn(doc.shipment()), 4);
        // Laying order within each reel: the higher sequence lies below.
        for (const auto& c : doc.shipment().navio.containers)
            for (int i = 1; i < c->numTramos(); ++i)
                QVERIFY(c->tramoAt(i - 1)->num < c->tramoAt(i)->num);
    }

    // A partial plan applied: what it leaves out is kept as not yet stowed, in
    // the same step, so nothing of the packing list is lost.
    void leftOutSectionsStayNotYetStowed()
    {
        Navio ship;
        ship.nome = "Test";
        ship.addContainer(ShipmentFixture::reel("R1"));
        auto shipment = std::make_unique<Carregamento>(ship);
        Estrutura* est = shipment->addEstrutura(ShipmentFixture::structure("P6", 200, 1000, 150, 100));
        shipment->pocos[0].nome = "W1";
        ShipmentDocument doc(std::move(shipment), true);
        std::vector<std::unique_ptr<Tramo>> sections;
        for (int i = 0; i < 5; ++i) {
            auto t = std::make_unique<Tramo>();
            t->est = est;
            t->comp = 900;  // 90 t each: the reel takes three at most
            t->num = "S" + std::to_string(i);
            t->sequence = i + 1;
            t->poco = &doc.shipment().pocos[0];
            t->tipo = &doc.shipment().tipos[0];
            sections.push_back(std::move(t));
        }
        plan::ShipmentPlanning planning(doc.shipment(), std::move(sections), {1, 2, 3, 4, 5}, false);
        plan::ScratchEvaluator evaluator;
        const plan::Plan p = planning.run(evaluator, {});
        QVERIFY(!p.unstowed.empty());
        const int stowed = 5 - static_cast<int>(p.unstowed.size());

        const int steps = doc.undoStack()->count();
        applyPlan(doc, planning, p);
        QCOMPARE(doc.undoStack()->count(), steps + 1);
        QCOMPARE(sectionsIn(doc.shipment()), stowed);
        QCOMPARE(doc.shipment().naoEstivados.size(), p.unstowed.size());
        for (const auto& t : doc.shipment().naoEstivados)
            QVERIFY(t->sequence > 0);
        doc.undoStack()->undo();
        QCOMPARE(sectionsIn(doc.shipment()), 0);
        QVERIFY(doc.shipment().naoEstivados.empty());
    }

    // The summary keeps apart the containers that hold sections once the plan
    // is applied (a kept section counts) and the ones the plan adds to: here R1
    // keeps its section, the plan adds one to R2 and R3 stays empty.
    void summaryTellsHeldFromReceiving()
    {
        Navio ship;
        ship.nome = "Test";
        for (const char* name : {"R1", "R2", "R3"})
            ship.addContainer(ShipmentFixture::reel(name));
        Carregamento shipment(ship);
        shipment.pocos[0].nome = "W1";
        const Estrutura e = ShipmentFixture::structure("P6", 200, 1000, 120, 100);
        QVERIFY(ShipmentFixture::addSection(shipment, 0, e, 100, 0, 0, "K1"));
        Tramo added;
        added.num = "N1";
        added.comp = 100;
        const std::vector<plan::PlanSection> sections{{&added, 0, -1}};
        plan::Plan p;
        p.stowed = {{}, {0}, {}};
        p.containerOf = {1};
        p.containersUsed = 2;
        p.fullest = 12.5;

        dialogs::TfrmPlanLoad preview;
        const std::vector<dialogs::TfrmPlanLoad::Bars> none(3);
        preview.show(shipment, sections, p, none, none);
        const QString summary = preview.lblSummary->text();
        QVERIFY2(summary.contains(QStringLiteral("1 of 1 sections stowed")), qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("2 of 3 containers hold sections")), qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("adds sections to 1 of them")), qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("12.5 %")), qPrintable(summary));
    }

    // Plan Load on the not-yet-stowed list plans it in the laying order the
    // list keeps: in each container the section laid first lies on top.
    void unstowedListPlannedInLayingOrder()
    {
        Navio ship;
        ship.nome = "Test";
        ship.addContainer(ShipmentFixture::reel("R1"));
        ship.addContainer(ShipmentFixture::reel("R2"));
        auto shipment = std::make_unique<Carregamento>(ship);
        Estrutura e;
        e.cod = "P6";
        e.diamExt = 200;
        e.diamInt = 150;
        e.pVazia = 100;
        e.pCheia = 120;  // a real pipe: no lighter full than empty, or it is planned nowhere
        e.mbr = 1000;
        Estrutura* est = shipment->addEstrutura(e);
        shipment->pocos[0].nome = "W1";
        // Laid in the order of the list: without its laying order the first of
        // the list would lie lowest, laid last.
        for (int i = 0; i < 4; ++i) {
            auto t = std::make_unique<Tramo>();
            t->est = est;
            t->comp = 900;
            t->num = "S" + std::to_string(i);
            t->poco = &shipment->pocos[0];
            t->tipo = &shipment->tipos[0];
            t->sequence = i + 1;
            QVERIFY(shipment->addNaoEstivado(std::move(t)));
        }
        ShipmentDocument doc(std::move(shipment), true);
        BDEstruturas db;

        bool shown = false;
        std::function<void()> acceptPreview = [&] {
            if (auto* options = qobject_cast<dialogs::TfrmPlanOptions*>(QApplication::activeModalWidget())) {
                options->accept();
                QTimer::singleShot(20, acceptPreview);
                return;
            }
            if (auto* preview = qobject_cast<dialogs::TfrmPlanLoad*>(QApplication::activeModalWidget())) {
                shown = true;
                preview->accept();
                return;
            }
            QTimer::singleShot(20, acceptPreview);
        };
        QTimer::singleShot(0, acceptPreview);
        runPlanLoad(nullptr, doc, db);
        QVERIFY(shown);
        QCOMPARE(sectionsIn(doc.shipment()), 4);
        QVERIFY(doc.shipment().naoEstivados.empty());
        for (const auto& c : doc.shipment().navio.containers)
            for (int i = 1; i < c->numTramos(); ++i) {
                // The lower section (stowed earlier) is laid later.
                QVERIFY2(c->tramoAt(i - 1)->num > c->tramoAt(i)->num,
                         qPrintable(QString::fromStdString(c->nome + ": " + c->tramoAt(i - 1)->num + " under " +
                                                           c->tramoAt(i)->num)));
            }
    }

    // Plan Load on a not-yet-stowed list none of which fits: no empty step
    // joins the history, and each section keeps why it stays out, container
    // by container, in the list.
    void planStowingNothingAddsNoStepAndKeepsTheReasons()
    {
        Navio ship;
        ship.nome = "Test";
        ship.addContainer(ShipmentFixture::reel("R1"));
        auto shipment = std::make_unique<Carregamento>(ship);
        Estrutura* est = shipment->addEstrutura(ShipmentFixture::structure("P6", 200, 1000, 150, 100));
        shipment->pocos[0].nome = "W1";
        auto t = std::make_unique<Tramo>();
        t->est = est;
        t->comp = 90000;  // far beyond the reel
        t->num = "HUGE";
        t->poco = &shipment->pocos[0];
        t->tipo = &shipment->tipos[0];
        QVERIFY(shipment->addNaoEstivado(std::move(t)));
        ShipmentDocument doc(std::move(shipment), true);
        BDEstruturas db;
        std::function<void()> acceptPreview = [&] {
            if (auto* options = qobject_cast<dialogs::TfrmPlanOptions*>(QApplication::activeModalWidget())) {
                options->accept();
                QTimer::singleShot(20, acceptPreview);
                return;
            }
            if (auto* preview = qobject_cast<dialogs::TfrmPlanLoad*>(QApplication::activeModalWidget())) {
                preview->accept();
                return;
            }
            QTimer::singleShot(20, acceptPreview);
        };
        QTimer::singleShot(0, acceptPreview);
        const int steps = doc.undoStack()->count();
        runPlanLoad(nullptr, doc, db);
        QCOMPARE(doc.undoStack()->count(), steps);
        QVERIFY(!doc.isModified());
        QCOMPARE(doc.shipment().naoEstivados.size(), size_t(1));
        const QString note = QString::fromStdString(doc.shipment().naoEstivados[0]->planNote);
        QVERIFY2(note.contains(QStringLiteral("R1")), qPrintable(note));
        QVERIFY2(note.contains(QStringLiteral("too long")), qPrintable(note));
    }

    // The preview says when the time or Cancel cut the search, and gives the
    // bound beside the containers used; the position column says which end is 1.
    void previewSaysWhenTheSearchWasCut()
    {
        Navio ship;
        ship.nome = "Test";
        ship.addContainer(ShipmentFixture::reel("R1"));
        Carregamento shipment(ship);
        Tramo added;
        added.num = "N1";
        added.comp = 100;
        const std::vector<plan::PlanSection> sections{{&added, 0, -1}};
        plan::Plan p;
        p.stowed = {{0}};
        p.containerOf = {0};
        p.containersUsed = 1;
        p.lowerBound = 1;
        const std::vector<dialogs::TfrmPlanLoad::Bars> none(1);
        struct Case {
            plan::PlanCut cut;
            const char* says;
        };
        for (const Case& c : {Case{plan::PlanCut::time, "time allowed ran out"},
                              Case{plan::PlanCut::cancel, "cancelled"}, Case{plan::PlanCut::none, nullptr}}) {
            p.cut = c.cut;
            dialogs::TfrmPlanLoad preview;
            preview.show(shipment, sections, p, none, none);
            const QString summary = preview.lblSummary->text();
            QVERIFY2(summary.contains(QStringLiteral("fewer than 1 containers")), qPrintable(summary));
            if (c.says)
                QVERIFY2(summary.contains(QLatin1String(c.says)), qPrintable(summary));
            else
                QVERIFY2(!summary.contains(QStringLiteral("best plan found by then")), qPrintable(summary));
            QVERIFY(preview.sectionsTable->horizontalHeaderItem(4)->text().contains(QStringLiteral("1 =")));
        }
        // In Portuguese, with a long reason in the container column, the position
        // column's heading is still shown whole.
        applyLanguage("pt_BR");
        p.unstowed.push_back({0, plan::Unstowable::listMoment, {}});
        p.containerOf[0] = -1;
        p.stowed = {{}};
        dialogs::TfrmPlanLoad portuguese;
        portuguese.show(shipment, sections, p, none, none);
        portuguese.QDialog::show();
        QHeaderView* header = portuguese.sectionsTable->horizontalHeader();
        const int needed = header->sectionSizeHint(4);
        applyLanguage("en");
        QVERIFY2(portuguese.sectionsTable->columnWidth(4) >= needed,
                 qPrintable(QString("%1 < %2").arg(portuguese.sectionsTable->columnWidth(4)).arg(needed)));
        QVERIFY(header->sectionViewportPosition(4) + needed <= portuguese.sectionsTable->viewport()->width());
        // The bound asked for is said beside the balance it kept.
        dialogs::TfrmPlanLoad bounded;
        bounded.maxListMoment = 1500;
        bounded.show(shipment, sections, p, none, none);
        QVERIFY2(bounded.lblSummary->text().contains(QStringLiteral("Within the bound of 1500.0 t·m")),
                 qPrintable(bounded.lblSummary->text()));
    }

    // The bound on the list moment: empty is none, a number in the user's
    // language is taken, and what the command line refuses is refused here.
    void optionsDialogReadsTheBound()
    {
        CapturedMessages captured;
        setReporter(&captured);
        struct Case {
            const char* text;
            bool accepted;
            std::optional<double> bound;
        };
        for (const Case& c : {Case{"", true, std::nullopt}, Case{"1500", true, 1500.0}, Case{"0", true, 0.0},
                              Case{"-1", false, std::nullopt}, Case{"abc", false, std::nullopt},
                              Case{"2000000000000", false, std::nullopt}}) {
            captured.messages.clear();
            dialogs::TfrmPlanOptions options(nullptr, true);
            options.txtBound->setText(QString::fromLatin1(c.text));
            options.chkReplan->setChecked(true);
            options.accept();
            QCOMPARE(options.result() == QDialog::Accepted, c.accepted);
            QCOMPARE(captured.messages.empty(), c.accepted);
            if (c.accepted) {
                QCOMPARE(options.choice().maxListMoment.has_value(), c.bound.has_value());
                if (c.bound)
                    QCOMPARE(*options.choice().maxListMoment, *c.bound);
                QVERIFY(options.choice().replan);
            }
        }
        // Not offered, never chosen.
        dialogs::TfrmPlanOptions bare(nullptr, false);
        bare.chkReplan->setChecked(true);
        bare.accept();
        QVERIFY(!bare.choice().replan);
        setReporter(nullptr);
    }

    // A pinned section, with those beneath it, and a pinned container's
    // sections stay where they are when Plan Load plans the shipment again;
    // pins go through Undo and Redo, and the plan is one step.
    void pinnedSectionsStayThroughPlanLoad()
    {
        Navio ship;
        ship.nome = "Test";
        for (const char* name : {"R1", "R2", "R3"})
            ship.addContainer(ShipmentFixture::reel(name));
        auto shipment = std::make_unique<Carregamento>(ship);
        const Estrutura p6 = ShipmentFixture::structure("P6", 200, 1000, 120, 100);
        shipment->pocos[0].nome = "W1";
        ShipmentFixture::addSection(*shipment, 0, p6, 300, 0, 0, "A");
        ShipmentFixture::addSection(*shipment, 0, p6, 300, 0, 0, "B");
        ShipmentFixture::addSection(*shipment, 1, p6, 300, 0, 0, "C");
        ShipmentFixture::addSection(*shipment, 1, p6, 300, 0, 0, "D");
        ShipmentFixture::addSection(*shipment, 2, p6, 300, 0, 0, "E");
        ShipmentDocument doc(std::move(shipment), true);
        BDEstruturas db;
        db.addEstrutura(p6);

        const Tramo* b = doc.shipment().navio.containerAt(0)->tramoAt(1);
        QVERIFY(doc.setPinned({doc.idOf(b)}, true));
        QVERIFY(!doc.setPinned({doc.idOf(b)}, true));  // no step when so already
        QVERIFY(doc.setContainerPinned(1, true));
        QCOMPARE(stacks(doc.shipment()), std::string("A B* |C D |E |"));
        doc.undoStack()->undo();
        doc.undoStack()->undo();
        QCOMPARE(stacks(doc.shipment()), std::string("A B |C D |E |"));
        QVERIFY(!doc.shipment().navio.containerAt(1)->pinned);
        QVERIFY(!doc.isModified());
        doc.undoStack()->redo();
        doc.undoStack()->redo();
        QCOMPARE(stacks(doc.shipment()), std::string("A B* |C D |E |"));
        QVERIFY(doc.shipment().navio.containerAt(1)->pinned);
        const std::string before = stacks(doc.shipment());

        QTemporaryDir dir;
        const QString list = dir.filePath(QStringLiteral("list.csv"));
        QFile f(list);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("section,structure,length_m,well,filled\nF,P6,300,W1,no\n");
        f.close();
        bool replanOffered = false;
        std::function<void()> answer = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* options = qobject_cast<dialogs::TfrmPlanOptions*>(modal)) {
                replanOffered = options->chkReplan->isVisibleTo(options);
                options->chkReplan->setChecked(true);
                options->accept();
            } else if (auto* preview = qobject_cast<dialogs::TfrmPlanLoad*>(modal)) {
                preview->accept();
                return;
            }
            QTimer::singleShot(20, answer);
        };
        QTimer::singleShot(0, answer);
        const int steps = doc.undoStack()->count();
        runPlanLoad(nullptr, doc, db, QString(), list);
        QVERIFY(replanOffered);
        QCOMPARE(doc.undoStack()->count(), steps + 1);
        QCOMPARE(sectionsIn(doc.shipment()), 6);
        const std::string after = stacks(doc.shipment());
        QVERIFY2(after.rfind("A B* ", 0) == 0, after.c_str());
        QVERIFY2(after.find("|C D ") != std::string::npos, after.c_str());
        QVERIFY(doc.shipment().navio.containerAt(1)->pinned);
        doc.undoStack()->undo();
        QCOMPARE(stacks(doc.shipment()), before);
    }

    // A row without a structure, blank or found nowhere, refuses the whole list
    // with its line named, as the command line's plan does: no section of the list
    // is dropped unsaid, nothing changes and no step is added.
    void rowWithoutAStructureRefusesTheList()
    {
        const std::vector<std::pair<const char*, const char*>> rows{{"blank", "G,,300,W1,no\n"},
                                                                    {"unknown", "G,NOPE,300,W1,no\n"}};
        for (const auto& [name, row] : rows) {
            Navio ship;
            ship.nome = "Test";
            ship.addContainer(ShipmentFixture::reel("R1"));
            auto shipment = std::make_unique<Carregamento>(ship);
            shipment->pocos[0].nome = "W1";
            ShipmentDocument doc(std::move(shipment), true);
            BDEstruturas db;
            db.addEstrutura(ShipmentFixture::structure("P6", 200, 1000, 120, 100));
            QTemporaryDir dir;
            const QString list = dir.filePath(QStringLiteral("list.csv"));
            QFile f(list);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("section,structure,length_m,well,filled\nF,P6,300,W1,no\n") + row);
            f.close();
            QString said;
            bool planned = false;
            std::function<void()> answer = [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    said = box->text();
                    box->accept();
                    return;
                }
                if (auto* options = qobject_cast<dialogs::TfrmPlanOptions*>(modal)) {
                    planned = true;
                    options->reject();
                    return;
                }
                QTimer::singleShot(20, answer);
            };
            QTimer::singleShot(0, answer);
            runPlanLoad(nullptr, doc, db, QString(), list);
            QVERIFY2(!planned, name);
            QVERIFY2(said.contains(QStringLiteral("Line 3")), qPrintable(said));
            QCOMPARE(doc.undoStack()->count(), 0);
            QCOMPARE(sectionsIn(doc.shipment()), 0);
            QVERIFY(doc.shipment().naoEstivados.empty());
        }
    }

    // A section not yet stowed asks for its container and its preference in the
    // list's columns, each one undoable step; Plan Load keeps both.
    void unstowedSectionsAskTheirContainerAndPreference()
    {
        Navio ship;
        ship.nome = "Test";
        for (const char* name : {"R1", "R2", "R3"})
            ship.addContainer(ShipmentFixture::reel(name));
        auto shipment = std::make_unique<Carregamento>(ship);
        // 160 t each: a reel takes one of them, not both.
        Estrutura* est = shipment->addEstrutura(ShipmentFixture::structure("P6", 200, 1000, 240, 200));
        shipment->pocos[0].nome = "W1";
        for (const char* num : {"A", "B"}) {
            auto t = std::make_unique<Tramo>();
            t->est = est;
            t->comp = 800;
            t->num = num;
            t->poco = &shipment->pocos[0];
            t->tipo = &shipment->tipos[0];
            QVERIFY(shipment->addNaoEstivado(std::move(t)));
        }
        ShipmentDocument doc(std::move(shipment), true);
        using Wish = ShipmentDocument::PlanWish;
        QVERIFY(doc.setUnstowedWish(0, Wish::container, "r3"));
        QVERIFY(!doc.setUnstowedWish(0, Wish::container, "R9"));  // not the vessel's
        QVERIFY(!doc.setUnstowedWish(1, Wish::prefer, "Nowhere"));
        QVERIFY(doc.setUnstowedWish(1, Wish::prefer, "R2"));
        QVERIFY(!doc.setUnstowedWish(1, Wish::prefer, "R2"));  // no step when the same
        QCOMPARE(doc.undoStack()->count(), 2);
        doc.undoStack()->undo();
        QCOMPARE(doc.shipment().naoEstivados[1]->preferred, std::string());
        QCOMPARE(doc.shipment().naoEstivados[0]->askedContainer, std::string("r3"));
        doc.undoStack()->redo();
        QCOMPARE(doc.shipment().naoEstivados[1]->preferred, std::string("R2"));

        std::function<void()> answer = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* options = qobject_cast<dialogs::TfrmPlanOptions*>(modal)) {
                options->accept();
            } else if (auto* preview = qobject_cast<dialogs::TfrmPlanLoad*>(modal)) {
                preview->accept();
                return;
            }
            QTimer::singleShot(20, answer);
        };
        QTimer::singleShot(0, answer);
        BDEstruturas db;
        runPlanLoad(nullptr, doc, db);
        // A must go to R3; B needs a reel of its own, and the one it prefers costs no more.
        QCOMPARE(stacks(doc.shipment()), std::string("|B |A |"));
        doc.undoStack()->undo();
        QCOMPARE(doc.shipment().naoEstivados.size(), size_t(2));
    }
};

QTEST_MAIN(TestPlanLoad)
#include "tst_plan_load.moc"
