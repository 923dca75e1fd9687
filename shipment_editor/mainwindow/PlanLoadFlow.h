#pragma once

class BDEstruturas;
class QWidget;

namespace spoolmar {

class ShipmentDocument;

// Plan Load...: a packing list chosen by the user is planned onto the shipment,
// with progress and Cancel while it takes, shown as a plan before it is applied,
// and applied as one undoable step.
void runPlanLoad(QWidget* parent, ShipmentDocument& doc, const BDEstruturas& db);

} // namespace spoolmar
