#pragma once
#include <QString>

class BDEstruturas;
class QWidget;

namespace spoolmar {

class ShipmentDocument;
namespace plan {
class ShipmentPlanning;
struct Plan;
}

// Adds the plan's sections to the document's containers, in their stowing
// order after the sections each holds, as one undoable step.
void applyPlan(ShipmentDocument& doc, const plan::ShipmentPlanning& planning, const plan::Plan& plan);

// Plan Load...: a packing list chosen by the user is planned onto the shipment,
// with progress and Cancel while it takes, shown as a plan before it is applied,
// and applied as one undoable step.
// The file dialog starts in startFolder; a listPath given is planned without it.
// Before the plan the user sets its bound on the list moment and, on a shipment
// with stowed sections, whether they are planned again (pinned ones stay).
void runPlanLoad(QWidget* parent, ShipmentDocument& doc, const BDEstruturas& db,
                 const QString& startFolder = QString(), const QString& listPath = QString());

} // namespace spoolmar
