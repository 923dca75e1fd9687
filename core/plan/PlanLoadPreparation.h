#pragma once
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/plan/PackingList.h"
#include "core/plan/ShipmentPlanning.h"
#include "core/records/Estrutura.h"
#include "core/records/Poco.h"
#include "core/records/TramoTipo.h"

class BDEstruturas;
class Carregamento;
struct Tramo;

namespace spoolmar::plan {

// A packing list made ready to be planned onto a shipment, the same on every
// road a plan is asked by: the list read and checked against the shipment, each
// row not stowed yet made a new section, with its laying order, the container
// it is pinned to and the one it prefers. The shipment is not changed: the new
// sections live here, their structures copied from where the row found them,
// their wells and types in this preparation's copy of the shipment's tables,
// where the list's new names are taken. Whoever applies the plan gives the
// shipment wells() and types() with it.
class PlanLoadPreparation {
public:
    struct Source {
        std::string_view text;                   // the list's text
        const BDEstruturas* database = nullptr;  // may be null: the shipment's own structures only
        char decimal = 0;                        // as PackingContext's
    };

    PlanLoadPreparation(const Carregamento& shipment, const Source& source);
    PlanLoadPreparation(const PlanLoadPreparation&) = delete;
    PlanLoadPreparation& operator=(const PlanLoadPreparation&) = delete;

    // Refused when there is any: nothing is planned from a list with errors.
    const std::vector<PackingError>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }
    // Said once, nothing refused (columns the list has beyond the known ones).
    const std::vector<PackingError>& warnings() const { return warnings_; }
    const std::vector<PackingRow>& rows() const { return rows_; }

    // The shipment's tables with the names the list brings.
    const std::array<Poco, 10>& wells() const { return wells_; }
    const std::array<TramoTipo, 10>& types() const { return types_; }
    bool newNames() const;

    // Rows whose section the shipment holds on a container already: not planned
    // again unless the shipment is (replan).
    int alreadyStowed() const { return alreadyStowed_; }
    // Whether the list has a row for this section (letter case ignored).
    bool lists(const std::string& section) const;
    // Whether any new section is left to plan.
    bool anyNew() const { return !sections_.empty(); }

    // The planning of the new sections onto the shipment, with every row's
    // laying order, pin and preference (through replan too); takes the new
    // sections, so it is called once. This preparation must outlive it.
    ShipmentPlanning planning(Carregamento& shipment, bool replan);

private:
    std::vector<PackingError> errors_, warnings_;
    std::vector<PackingRow> rows_;
    std::array<Poco, 10> wells_;
    std::array<TramoTipo, 10> types_;
    std::array<Poco, 10> wellsBefore_;
    std::array<TramoTipo, 10> typesBefore_;
    std::deque<Estrutura> structures_;  // the new sections' own, stable while they point at them
    std::vector<std::unique_ptr<Tramo>> sections_;
    std::vector<int> sequences_;
    std::unordered_set<std::string> listed_;  // the rows' sections, letter case folded
    int alreadyStowed_ = 0;
};

// The options of a plan as both roads ask it: the seed, the bound on the time
// (seconds) and on the list moment (tonne-metres, none when empty).
PlanOptions loadPlanOptions(unsigned seed, double seconds, std::optional<double> maxListMomentTm,
                            std::function<bool(double)> progress = {});

} // namespace spoolmar::plan
