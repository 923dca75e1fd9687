/*
 * Records one container's pin as an undo step: redo applies the requested pin state and undo
 * applies its opposite, both through the document.
 */
#include "shipment_editor/commands/PinContainerCommand.h"

#include "core/support/Translation.h"
#include "shipment_editor/document/ShipmentDocument.h"

namespace spoolmar {

PinContainerCommand::PinContainerCommand(ShipmentDocument& doc, int container, bool pinned)
    : QUndoCommand(QString::fromUtf8(pinned ? N_("Pin Container") : N_("Unpin Container"))), doc_(doc),
      container_(container), pinned_(pinned)
{
}

void PinContainerCommand::redo() { doc_.applyContainerPinned(container_, pinned_); }

// Sets the opposite of pinned_, not a state remembered from before redo.
void PinContainerCommand::undo() { doc_.applyContainerPinned(container_, !pinned_); }

} // namespace spoolmar
