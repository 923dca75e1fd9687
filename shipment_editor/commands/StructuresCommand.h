#pragma once
#include <vector>

#include <QUndoCommand>

#include "core/records/Estrutura.h"
#include "shipment_editor/document/ShipmentDocument.h"

namespace spoolmar {

// The shipment's own copies of its structures, taken from the database in one step:
// every section of a changed structure is weighed again, and undo gives the old figures back.
class StructuresCommand : public QUndoCommand {
public:
    StructuresCommand(ShipmentDocument& doc, std::vector<Estrutura> before, std::vector<Estrutura> after);
    void redo() override { doc_.restoreStructures(after_); }
    void undo() override { doc_.restoreStructures(before_); }

private:
    ShipmentDocument& doc_;
    std::vector<Estrutura> before_, after_;
};

}  // namespace spoolmar
