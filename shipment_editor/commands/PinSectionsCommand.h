#pragma once
#include <vector>

#include <QUndoCommand>

#include "shipment_editor/document/SectionRecord.h"

namespace spoolmar {

class ShipmentDocument;

// Sections pinned or unpinned at once; undo gives each its own pin back.
class PinSectionsCommand : public QUndoCommand {
public:
    PinSectionsCommand(ShipmentDocument& doc, std::vector<SectionId> ids, std::vector<bool> before, bool pinned);
    void redo() override;
    void undo() override;

private:
    ShipmentDocument& doc_;
    std::vector<SectionId> ids_;
    std::vector<bool> before_;
    bool pinned_;
};

} // namespace spoolmar
