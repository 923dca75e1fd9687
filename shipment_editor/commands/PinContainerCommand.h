/*
 * Declares the undo step that pins or unpins one container, given by index.
 */
#pragma once
#include <QUndoCommand>

namespace spoolmar {

class ShipmentDocument;

// A container pinned or unpinned.
class PinContainerCommand : public QUndoCommand {
public:
    PinContainerCommand(ShipmentDocument& doc, int container, bool pinned);
    void redo() override;
    void undo() override;

private:
    // The document must outlive this command.
    ShipmentDocument& doc_;
    int container_;
    bool pinned_;
};

} // namespace spoolmar
