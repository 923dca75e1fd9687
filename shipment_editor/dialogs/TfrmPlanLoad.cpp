/*
 * Builds the review dialog shown for a load plan before it is applied. Free functions turn the
 * planner's reasons and per-container notes into translated sentences. TfrmPlanLoad::show fills a
 * summary label and two tables from the shipment, the planned sections, the plan and the
 * before/after bars. leftOutText joins unstowableText with one noteText line per container note,
 * and show puts that text in the tooltip of each left-out section's container cell. show can run
 * again on the same dialog, since it resets the captions, rewrites the summary and clears both
 * tables before refilling them.
 */
#include "shipment_editor/dialogs/TfrmPlanLoad.h"

#include <algorithm>
#include <cmath>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/containers/Container.h"
#include "core/records/Estrutura.h"
#include "core/records/Tramo.h"
#include "core/shipment/Carregamento.h"
#include <QStringList>
#include "qtadapter/NumberField.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar::dialogs {
namespace {

// Non-finite figures (NaN or infinity) show as a dash; finite ones get one decimal.
QString percent(double v) { return std::isfinite(v) ? shownFixed(v, 1) : QStringLiteral("-"); }

// Every cell is read-only because the flags leave out Qt::ItemIsEditable, so the tables only show
// the plan. Numeric cells align right so their decimals line up.
QTableWidgetItem* item(const QString& text, bool number = false)
{
    auto* i = new QTableWidgetItem(text);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

} // namespace

// Each Unstowable value maps to one sentence; a value outside the listed cases falls through to an
// empty string.
QString unstowableText(plan::Unstowable reason)
{
    switch (reason) {
    case plan::Unstowable::noContainerAllowed: return qtr("No container allowed by the rules");
    case plan::Unstowable::tooLong: return qtr("Longer than any container takes");
    case plan::Unstowable::belowMbrEverywhere: return qtr("Bent below its MBR on every container");
    case plan::Unstowable::noRoom: return qtr("No room left beside the other sections");
    case plan::Unstowable::layingOrder: return qtr("Every container that could take it holds a section laid before it");
    case plan::Unstowable::listMoment: return qtr("Taken out to keep the list moment within its bound");
    case plan::Unstowable::pinnedContainer: return qtr("The container it is pinned to does not take it");
    }
    return {};
}

// Sentences quote the container, its room and the section's length in metres with one decimal. For
// the limit and full cases with room left, the shortfall is metres minus room: a 150 m section
// where the container takes 120 m reads "120.0 m ... it is 30.0 m too long".
QString noteText(const plan::ContainerNote& n, const QString& container, double metres)
{
    auto m = [](double v) { return shownFixed(v, 1); };
    // FillLimit::none names no limit, so the sentence gets an empty word in that place.
    auto limit = [](FillLimit l) {
        switch (l) {
        case FillLimit::weight: return qtr("weight");
        case FillLimit::volume: return qtr("volume");
        case FillLimit::height: return qtr("height");
        case FillLimit::none: break;
        }
        return QString();
    };
    switch (n.obstacle) {
    case plan::Obstacle::refused:
        switch (n.refusal) {
        case plan::ContainerRefusal::ruleApplies:
            return qtr("%1: its diameter rule is in force; the planner leaves it to you").arg(container);
        case plan::ContainerRefusal::reelTypeNotAllowed:
            return qtr("%1: the mounted reel type is not allowed on its position").arg(container);
        case plan::ContainerRefusal::invalid:
            return qtr("%1: its values break a validity rule; correct its settings").arg(container);
        case plan::ContainerRefusal::none: break;
        }
        // A refusal with no reason given leaves only the container's name.
        return container;
    case plan::Obstacle::overLimit:
        return qtr("%1: already over a limit with the sections it holds").arg(container);
    case plan::Obstacle::order:
        return qtr("%1: it would lie above %2, laid before it (sequence %3)")
            .arg(container, QString::fromStdString(n.keptSection))
            .arg(n.keptSequence);
    case plan::Obstacle::bent:
        return qtr("%1: bent below its MBR there").arg(container);
    // room > 0 means part of the section would fit in the empty container; otherwise the section
    // breaks the limit on its own.
    case plan::Obstacle::limit:
        if (n.room > 0)
            return qtr("%1: takes only %2 m of it even when empty (%3); it is %4 m too long")
                .arg(container, m(n.room), limit(n.limit), m(metres - n.room));
        return qtr("%1: over the %2 limit with it alone").arg(container, limit(n.limit));
    case plan::Obstacle::full:
        if (n.room > 0)
            return qtr("%1: room for %2 m of it beside the sections planned there (%3); it takes %4 m more")
                .arg(container, m(n.room), limit(n.limit), m(metres - n.room));
        return qtr("%1: no room beside the sections planned there").arg(container);
    }
    return container;
}

// The first line is the overall reason and each following line is one container's note. A
// container index the ship does not resolve is named by its 1-based number, so index 0 shows as 1.
QString leftOutText(const Carregamento& shipment, const plan::UnstowedSection& u, double metres)
{
    QStringList lines{unstowableText(u.reason)};
    for (const plan::ContainerNote& n : u.notes) {
        const Container* c = shipment.navio.containerAt(n.container);
        QString line = noteText(n, c ? QString::fromStdString(c->nome) : QString::number(n.container + 1), metres);
        // The owner's own words on the rule in force.
        if (c && n.obstacle == plan::Obstacle::refused && n.refusal == plan::ContainerRefusal::ruleApplies &&
            !c->rule.rule_text.empty())
            line += QStringLiteral(" (\u201c%1\u201d)").arg(QString::fromStdString(c->rule.rule_text));
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// Empty when the search ran to its end, which show uses to skip the extra line.
QString cutText(const plan::Plan& plan)
{
    switch (plan.cut) {
    case plan::PlanCut::time:
        return qtr("The time allowed ran out: this is the best plan found by then.");
    case plan::PlanCut::cancel:
        return qtr("Planning was cancelled: this is the best plan found by then.");
    case plan::PlanCut::none: break;
    }
    return {};
}

// Layout from top to bottom: the summary label, a vertical splitter with the sections table above
// the containers table, then the buttons. Only the splitter takes stretch (factor 1), so extra
// height goes to the tables.
TfrmPlanLoad::TfrmPlanLoad(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmPlanLoad"));
    auto* layout = new QVBoxLayout(this);
    lblSummary = new QLabel(this);
    lblSummary->setWordWrap(true);
    layout->addWidget(lblSummary);
    auto* split = new QSplitter(Qt::Vertical, this);
    sectionsTable = new QTableWidget(split);
    containersTable = new QTableWidget(split);
    // In both tables rows are picked whole and the last column widens to fill the table.
    for (QTableWidget* t : {sectionsTable, containersTable}) {
        t->verticalHeader()->hide();
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->horizontalHeader()->setStretchLastSection(true);
    }
    layout->addWidget(split, 1);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(900, 640);
}

void TfrmPlanLoad::show(const Carregamento& shipment, const std::vector<plan::PlanSection>& sections,
                        const plan::Plan& plan, const std::vector<Bars>& before, const std::vector<Bars>& after)
{
    setWindowTitle(qtr("Plan Load"));
    // Captions are set on every call so the buttons follow the current language; OK becomes Apply
    // and accepts the dialog.
    buttons->button(QDialogButtonBox::Ok)->setText(qtr("Apply"));
    buttons->button(QDialogButtonBox::Cancel)->setText(qtr("Cancel"));
    // Counts every planned section not listed as unstowed: 10 sections with 2 left out give 8.
    const int stowed = static_cast<int>(sections.size() - plan.unstowed.size());
    // Two figures a planner may confuse: the containers that hold anything once
    // the plan is applied (kept sections count), and the ones this plan adds to.
    const auto receiving = std::count_if(plan.stowed.begin(), plan.stowed.end(),
                                         [](const std::vector<int>& added) { return !added.empty(); });
    // The summary grows in pieces: this sentence, the laying-order sentence, the lower bound when
    // positive, the balance on a new line, the list-moment bound, and the cut on a new line.
    lblSummary->setText(qtr("%1 of %2 sections stowed. After the plan %3 of %4 containers hold sections; "
                            "the plan adds sections to %5 of them. Fullest bar: %6 %.")
                            .arg(stowed)
                            .arg(sections.size())
                            .arg(plan.containersUsed)
                            .arg(shipment.navio.numContainers())
                            .arg(receiving)
                            .arg(percent(plan.fullest)));
    lblSummary->setText(lblSummary->text() + QLatin1Char(' ') +
                        qtr("Laying in order switches containers %1 times; wells split: %2.")
                            .arg(plan.switches)
                            .arg(plan.wellSplits));
    // A lower bound of zero or less is not mentioned.
    if (plan.lowerBound > 0)
        lblSummary->setText(lblSummary->text() + QLatin1Char(' ') +
                            qtr("No plan stowing these sections can use fewer than %1 containers.")
                                .arg(plan.lowerBound));
    // The load's balance once applied: where its centre stands and how it
    // splits between the sides (masses as weighed, containers included).
    const LoadBalance& b = plan.balance;
    // Masses and moments are divided by 1000 to show tonnes and t·m with one decimal; the centre's
    // coordinates keep two decimals in metres.
    lblSummary->setText(lblSummary->text() + QLatin1Char('\n') +
                        qtr("Balance after the plan: centre %1 m across (+ starboard), %2 m along; port %3 t, "
                            "starboard %4 t; list moment %5 t·m.")
                            .arg(shownFixed(b.centreAcross(), 2))
                            .arg(shownFixed(b.centreAlong(), 2))
                            .arg(shownFixed(b.port / 1000, 1))
                            .arg(shownFixed(b.starboard / 1000, 1))
                            .arg(shownFixed(b.listMoment / 1000, 1)));
    // An excess over the bound is reported in place of the bound. maxListMoment, already in t·m,
    // is named only when it is set and not exceeded.
    if (plan.listMomentExcess > 0)
        lblSummary->setText(lblSummary->text() + QLatin1Char(' ') +
                            qtr("%1 t·m over the bound on the list moment.").arg(shownFixed(plan.listMomentExcess / 1000, 1)));
    else if (maxListMoment)
        lblSummary->setText(lblSummary->text() + QLatin1Char(' ') +
                            qtr("Within the bound of %1 t·m.").arg(shownFixed(*maxListMoment, 1)));
    if (const QString cut = cutText(plan); !cut.isEmpty())
        lblSummary->setText(lblSummary->text() + QLatin1Char('\n') + cut);

    // clear() drops items and header items, so each call starts from empty tables. The header
    // labels must be set again before header item 4 can take its tooltip.
    sectionsTable->clear();
    sectionsTable->setColumnCount(5);
    sectionsTable->setHorizontalHeaderLabels({qtr("Section"), qtr("Structure"), qtr("Length (m)"), qtr("Container"),
                                              qtr("Position (1 = innermost)")});
    sectionsTable->horizontalHeaderItem(4)->setToolTip(qtr("Position (1 = stowed first, innermost)"));
    sectionsTable->setRowCount(static_cast<int>(sections.size()));
    // Positions in the container's stowing order, after the sections it holds.
    std::vector<int> position(sections.size(), -1);
    for (size_t c = 0; c < plan.stowed.size(); ++c) {
        const Container* container = shipment.navio.containerAt(static_cast<int>(c));
        // A container index the ship does not resolve counts as holding nothing.
        const int held = container ? container->numTramos() : 0;
        for (size_t k = 0; k < plan.stowed[c].size(); ++k)
            position[static_cast<size_t>(plan.stowed[c][k])] = held + static_cast<int>(k);
    }
    // Both vectors are indexed by plan section; only unstowed sections get text and the rest stay
    // empty.
    std::vector<QString> reason(sections.size()), details(sections.size());
    for (const auto& u : plan.unstowed) {
        reason[static_cast<size_t>(u.section)] = unstowableText(u.reason);
        const Tramo* t = sections[static_cast<size_t>(u.section)].tramo;
        // The section's length feeds the shortfall in each note; without a tramo it is 0.
        details[static_cast<size_t>(u.section)] = leftOutText(shipment, u, t ? t->comp : 0);
    }
    for (size_t i = 0; i < sections.size(); ++i) {
        const Tramo& t = *sections[i].tramo;
        const int row = static_cast<int>(i);
        sectionsTable->setItem(row, 0, item(QString::fromStdString(t.num)));
        sectionsTable->setItem(row, 1, item(t.est ? QString::fromStdString(t.est->cod) : QString()));
        sectionsTable->setItem(row, 2, item(shownFixed(t.comp, 1), true));
        // A containerOf value below zero marks a section left out. Its container cell shows the
        // reason, with the reason and every container's note in the tooltip, and its position cell
        // stays empty.
        const int c = plan.containerOf[i];
        const Container* container = c >= 0 ? shipment.navio.containerAt(c) : nullptr;
        sectionsTable->setItem(row, 3, item(container ? QString::fromStdString(container->nome) : reason[i]));
        if (!container)
            sectionsTable->item(row, 3)->setToolTip(reason[i] + QLatin1Char('\n') + details[i]);
        sectionsTable->setItem(row, 4, item(c >= 0 ? QString::number(position[i] + 1) : QString(), true));
    }
    sectionsTable->resizeColumnsToContents();
    // A long reason shows whole in its tooltip rather than push the position column
    // out of sight (in Portuguese it did).
    const int widest = sectionsTable->fontMetrics().averageCharWidth() * 34;
    // The cap is 34 average character widths, applied only after the columns have fitted their
    // contents.
    if (sectionsTable->columnWidth(3) > widest)
        sectionsTable->setColumnWidth(3, widest);

    containersTable->clear();
    containersTable->setColumnCount(7);
    containersTable->setHorizontalHeaderLabels({qtr("Container"), qtr("Weight before (%)"), qtr("Weight after (%)"),
                                                qtr("Volume before (%)"), qtr("Volume after (%)"),
                                                qtr("Height before (%)"), qtr("Height after (%)")});
    const int n = shipment.navio.numContainers();
    containersTable->setRowCount(n);
    // before and after are read with at(), so each needs one entry per container of the ship; a
    // shorter vector throws std::out_of_range.
    for (int c = 0; c < n; ++c) {
        const Container* container = shipment.navio.containerAt(c);
        const Bars& b = before.at(static_cast<size_t>(c));
        const Bars& a = after.at(static_cast<size_t>(c));
        containersTable->setItem(c, 0, item(container ? QString::fromStdString(container->nome) : QString()));
        // Columns alternate before and after for weight, volume and height, in the order of the
        // header labels.
        const double values[] = {b.weight, a.weight, b.volume, a.volume, b.height, a.height};
        for (int k = 0; k < 6; ++k)
            containersTable->setItem(c, k + 1, item(percent(values[k]), true));
    }
    containersTable->resizeColumnsToContents();
}

}  // namespace spoolmar::dialogs
