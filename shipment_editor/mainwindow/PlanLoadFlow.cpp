#include "shipment_editor/mainwindow/PlanLoadFlow.h"

#include <optional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>

#include "core/io/WholeFile.h"
#include "core/plan/PackingList.h"
#include "core/plan/PlanLoadPreparation.h"
#include "core/plan/ScratchEvaluator.h"
#include "core/plan/ShipmentPlanning.h"
#include "core/records/Tramo.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Reporter.h"
#include "core/support/Text.h"
#include "core/support/Translation.h"
#include "qtadapter/QtTranslation.h"
#include "desktop/ReadFaultText.h"
#include "shipment_editor/dialogs/TfrmPlanLoad.h"
#include "shipment_editor/dialogs/TfrmPlanOptions.h"
#include "shipment_editor/document/SectionRecord.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/mainwindow/ImportPackingListFlow.h"

namespace spoolmar {
namespace {

bool hasStowedSections(const Carregamento& s)
{
    for (const auto& c : s.navio.containers)
        if (c && c->numTramos() > 0)
            return true;
    return false;
}

// What the plan is asked to keep; nothing for Cancel. The choice is remembered
// for the next plan of the session.
std::optional<dialogs::TfrmPlanOptions::Choice> askPlanOptions(QWidget* parent, bool offerReplan)
{
    static dialogs::TfrmPlanOptions::Choice last;
    dialogs::TfrmPlanOptions options(parent, offerReplan, last);
    if (options.exec() != QDialog::Accepted)
        return std::nullopt;
    last = options.choice();
    return last;
}

QString title() { return QString::fromStdString(appTitle()); }

dialogs::TfrmPlanLoad::Bars bars(const plan::Evaluation& e) { return {e.weight, e.volume, e.height}; }

// Plans the sections with progress and Cancel, and shows the plan; true when
// the user accepts it.
bool planAndShow(QWidget* parent, Carregamento& shipment, plan::ShipmentPlanning& planning, plan::Plan& plan,
                 const dialogs::TfrmPlanOptions::Choice& choice)
{
    plan::ScratchEvaluator evaluator;
    QProgressDialog progress(qtr("Planning the load..."), qtr("Cancel"), 0, 1000, parent);
    progress.setWindowTitle(title());
    // Wide enough for its title, which the window frame would cut otherwise.
    progress.setMinimumWidth(progress.fontMetrics().horizontalAdvance(title()) + 160);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    // Also asked from within a long first pass, where the share done does not move:
    // the dialog shows itself then too, so Cancel can always be reached.
    QElapsedTimer clock;
    clock.start();
    const plan::PlanOptions options =
        plan::loadPlanOptions(1, 120, choice.maxListMoment, [&progress, &clock](double done) {
            progress.setValue(static_cast<int>(done * 1000));
            if (!progress.isVisible() && clock.elapsed() >= progress.minimumDuration())
                progress.show();
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    QCoreApplication::processEvents();
    plan = planning.run(evaluator, options);
    progress.reset();

    std::vector<dialogs::TfrmPlanLoad::Bars> before, after;
    const auto& containers = planning.containers();
    for (size_t c = 0; c < containers.size(); ++c) {
        if (!containers[c].container) {
            before.emplace_back();
            after.emplace_back();
            continue;
        }
        before.push_back(bars(evaluator.evaluate(*containers[c].container, containers[c].kept)));
        std::vector<const Tramo*> list2 = containers[c].kept;
        for (int s : plan.stowed[c])
            list2.push_back(planning.sections()[static_cast<size_t>(s)].tramo);
        after.push_back(bars(evaluator.evaluate(*containers[c].container, list2)));
    }
    dialogs::TfrmPlanLoad preview(parent);
    preview.maxListMoment = choice.maxListMoment;
    preview.show(shipment, planning.sections(), plan, before, after);
    return preview.exec() == QDialog::Accepted;
}

// The not-yet-stowed sections planned onto the shipment; each one the plan
// stows leaves the list, in one undoable step.
void planUnstowed(QWidget* parent, ShipmentDocument& doc)
{
    Carregamento& shipment = doc.shipment();
    std::vector<const Tramo*> originals;
    std::vector<int> listIndex;  // per planned section: its index in the not-yet-stowed list
    std::vector<std::unique_ptr<Tramo>> sections;
    std::vector<int> sequences;
    for (size_t i = 0; i < shipment.naoEstivados.size(); ++i) {
        // A section that breaks a rule is planned nowhere: it stays on the list.
        if (!doc.unstowedBreaches(static_cast<int>(i)).empty())
            continue;
        const auto& t = shipment.naoEstivados[i];
        originals.push_back(t.get());
        listIndex.push_back(static_cast<int>(i));
        sections.push_back(std::make_unique<Tramo>(*t));
        sections.back()->cont = 0;
        sequences.push_back(t->sequence);
    }
    // The shipment's stowed sections stay as they are here: planning them again
    // is offered with a packing list.
    const auto choice = askPlanOptions(parent, false);
    if (!choice)
        return;
    plan::ShipmentPlanning planning(shipment, std::move(sections), sequences, false);
    plan::Plan plan;
    if (!planAndShow(parent, shipment, planning, plan, *choice))
        return;
    // The sections left out keep the reason with them in the list.
    for (const plan::UnstowedSection& u : plan.unstowed) {
        const size_t s = static_cast<size_t>(u.section);
        if (s < originals.size())
            const_cast<Tramo*>(originals[s])->planNote =
                dialogs::leftOutText(shipment, u, originals[s]->comp).toStdString();
    }
    emit doc.unstowedChanged();
    // A plan that stows nothing changes nothing: no empty step.
    if (plan.unstowed.size() == originals.size())
        return;
    // One step that moves every planned section at once: its undo and redo take
    // time in proportion to what moved.
    std::vector<std::vector<int>> indices(plan.stowed.size());
    for (size_t c = 0; c < plan.stowed.size(); ++c)
        for (int s : plan.stowed[c])
            // A section that breaks a rule was left out of the planning: the
            // plan's numbers are mapped back to the list's.
            indices[c].push_back(listIndex[static_cast<size_t>(s)]);
    doc.stowSections(indices, N_("Plan Load"));
}

} // namespace

void runPlanLoad(QWidget* parent, ShipmentDocument& doc, const BDEstruturas& db, const QString& startFolder,
                 const QString& listPath)
{
    if (!doc.shipment().naoEstivados.empty()) {
        planUnstowed(parent, doc);
        return;
    }
    const QString path = !listPath.isEmpty() ? listPath
                                             : QFileDialog::getOpenFileName(parent, qtr("Plan Load"), startFolder,
                                                                            qtr("Packing lists (*.csv);;All files (*)"));
    if (path.isEmpty())
        return;
    std::string text;
    if (const ReadResult read = readWholeFile(path.toStdString(), text, plan::kMaxPackingListBytes); !read) {
        reportReadFault(FileRole::PackingList, read);
        return;
    }
    Carregamento& shipment = doc.shipment();
    // Read, checked and made sections as the command line's plan does; nothing of
    // the shipment changes until the plan is applied.
    plan::PlanLoadPreparation prepared(shipment, {text, &db, 0});
    const plan::PackingList said{{}, prepared.errors(), prepared.warnings()};
    if (!prepared.ok()) {
        QMessageBox::critical(parent, title(), packingErrorsMessage(said));
        return;
    }
    if (const QString warnings = packingWarningsMessage(said); !warnings.isEmpty())
        QMessageBox::warning(parent, title(), warnings);
    const auto choice = askPlanOptions(parent, hasStowedSections(shipment));
    if (!choice)
        return;
    if (!prepared.anyNew() && !choice->replan) {
        QMessageBox::information(parent, title(), qtr("Every section of the packing list is stowed already."));
        return;
    }

    plan::ShipmentPlanning planning = prepared.planning(shipment, choice->replan);
    plan::Plan plan;
    if (!planAndShow(parent, shipment, planning, plan, *choice))
        return;
    if (!prepared.newNames()) {
        applyPlan(doc, planning, plan);
        return;
    }
    // Wells and types new to the shipment take its free entries, as an import does,
    // in the plan's one step.
    doc.groupSteps(N_("Plan Load"), [&] {
        if (prepared.wells() != shipment.pocos)
            doc.setWells(prepared.wells());
        if (prepared.types() != shipment.tipos)
            doc.setSectionTypes(prepared.types());
        applyPlan(doc, planning, plan);
    });
}

void applyPlan(ShipmentDocument& doc, const plan::ShipmentPlanning& planning, const plan::Plan& plan)
{
    bool any = !plan.unstowed.empty();
    for (const auto& added : plan.stowed)
        any = any || !added.empty();
    if (!any)
        return;  // nothing to do: no empty step
    // One step, named through the catalogue when the Edit menu shows it.
    const char* const step = N_("Plan Load");
    // Every value is taken before the shipment changes: sections planned again
    // come off their containers first, and go where the plan puts them.
    std::vector<std::vector<SectionRecord>> byContainer(plan.stowed.size());
    for (size_t c = 0; c < plan.stowed.size(); ++c)
        for (int s : plan.stowed[c])
            byContainer[c].push_back(SectionRecord::of(*planning.sections()[static_cast<size_t>(s)].tramo));
    // A partial plan keeps what it leaves out as not yet stowed, to be placed by hand.
    std::vector<SectionRecord> leftOut;
    for (const plan::UnstowedSection& u : plan.unstowed) {
        const Tramo& t = *planning.sections()[static_cast<size_t>(u.section)].tramo;
        leftOut.push_back(SectionRecord::of(t));
        leftOut.back().data.planNote = dialogs::leftOutText(doc.shipment(), u, t.comp).toStdString();
    }
    std::vector<SectionId> replanned;
    for (const plan::PlanSection& s : planning.sections())
        if (const SectionId id = doc.idOf(s.tramo))
            replanned.push_back(id);
    doc.groupSteps(step, [&] {
        if (!replanned.empty())
            doc.removeSections(replanned, step);
        for (size_t c = 0; c < byContainer.size(); ++c)
            if (!byContainer[c].empty())
                doc.addSections(static_cast<int>(c), byContainer[c], step);
        if (!leftOut.empty())
            doc.importSections(leftOut, step);
    });
}

} // namespace spoolmar
