/*
 * Reads and checks a packing list against a shipment, then builds a section for each row whose
 * section no container holds yet. The shipment is never changed: new names go into copies of its
 * well and type tables, and each row's structure is copied into this object. Any error, from
 * reading or from any row, leaves no section to plan. planning() hands the sections to a
 * ShipmentPlanning together with every row's laying order, pin and preference.
 */
#include "core/plan/PlanLoadPreparation.h"

#include <cmath>
#include <unordered_set>

#include "core/containers/Container.h"
#include "core/records/Tramo.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Text.h"
#include "core/validity/Validity.h"

namespace spoolmar::plan {

// The "before" copies start equal to the working tables, so newNames() can tell whether
// takeNewNames changed them.
PlanLoadPreparation::PlanLoadPreparation(const Carregamento& shipment, const Source& source)
    : wells_(shipment.pocos), types_(shipment.tipos), wellsBefore_(shipment.pocos), typesBefore_(shipment.tipos)
{
    const PackingContext context{&shipment, source.database, source.decimal};
    PackingList list = readPackingRows(source.text, source.decimal);
    checkPackingRows(list, context);
    warnings_ = std::move(list.warnings);
    errors_ = std::move(list.errors);
    // On a reading or checking error rows_ stays empty, so planning() then gets no rows at all.
    if (!errors_.empty())
        return;
    rows_ = std::move(list.rows);
    takeNewNames(rows_, wells_, types_);

    std::unordered_set<std::string> stowed;
    // Null container entries are skipped by the `c &&` test.
    for (const auto& c : shipment.navio.containers)
        for (int i = 0; c && i < c->numTramos(); ++i)
            stowed.insert(foldCase(c->tramoAt(i)->num));
    for (const PackingRow& row : rows_)
        listed_.insert(foldCase(row.section));
    // Matching is case-folded: a listed "T-01" counts as stowed when a container holds "t-01".
    for (const PackingRow& row : rows_) {
        if (stowed.count(foldCase(row.section))) {
            ++alreadyStowed_;
            continue;
        }
        // A row whose structure is found nowhere refuses the list, naming its
        // line, as a row that breaks a rule does: no section is dropped unsaid.
        const Estrutura* est = findRowStructure(row, context);
        if (!est) {
            errors_.push_back({PackingErrorKind::unknownStructure, row.line, "structure", row.structure});
            continue;
        }
        // A deque keeps element addresses when it grows, so a section built on structures_.back()
        // stays valid.
        structures_.push_back(*est);
        auto t = makeSectionApart(row, wells_, types_, structures_.back());
        // A section no figure can be trusted for is planned nowhere.
        std::vector<RuleBreach> breaches = validate(*t);
        for (RuleBreach& b : validate(*t->est))
            breaches.push_back(std::move(b));
        if (!breaches.empty()) {
            errors_.push_back({PackingErrorKind::breaksRule, row.line, {}, row.section, breaches.front().text()});
            continue;
        }
        sections_.push_back(std::move(t));
        sequences_.push_back(row.sequence);
    }
    // One bad row drops every section, so anyNew() turns false; rows_ and the error list stay.
    if (!errors_.empty()) {
        sections_.clear();
        sequences_.clear();
    }
}

bool PlanLoadPreparation::newNames() const { return wells_ != wellsBefore_ || types_ != typesBefore_; }

bool PlanLoadPreparation::lists(const std::string& section) const { return listed_.count(foldCase(section)) > 0; }

ShipmentPlanning PlanLoadPreparation::planning(Carregamento& shipment, bool replan)
{
    // These pairs cover every row, stowed ones included, while sequences_ follows sections_ one
    // for one.
    std::vector<std::pair<std::string, int>> sequences;
    std::vector<std::pair<std::string, std::string>> pins, preferences;
    for (const PackingRow& row : rows_) {
        sequences.emplace_back(row.section, row.sequence);
        // A row naming its container pins the section there, through a replan too.
        if (!row.container.empty())
            pins.emplace_back(row.section, row.container);
        if (!row.prefer.empty())
            preferences.emplace_back(row.section, row.prefer);
    }
    // sections_ is moved out, so a second call passes no sections.
    return ShipmentPlanning(shipment, std::move(sections_), sequences_, replan, sequences, pins, preferences);
}

PlanOptions loadPlanOptions(unsigned seed, double seconds, std::optional<double> maxListMomentTm,
                            std::function<bool(double)> progress)
{
    PlanOptions o;
    o.seed = seed;
    o.seconds = seconds;
    o.iterations = 64;
    // For example, 2.5 t·m becomes 2500 kg·m; with no value the moment is unbounded.
    o.maxListMoment = maxListMomentTm ? *maxListMomentTm * 1000 : HUGE_VAL;  // t·m to kg·m
    o.progress = std::move(progress);
    return o;
}

} // namespace spoolmar::plan
