/*
 * Pins or unpins several sections in one undo step: redo sets every id to the same state, and undo
 * gives each id back the state recorded for it in before.
 */
#include "shipment_editor/commands/PinSectionsCommand.h"

#include "core/support/Translation.h"
#include "shipment_editor/document/ShipmentDocument.h"

namespace spoolmar {

PinSectionsCommand::PinSectionsCommand(ShipmentDocument& doc, std::vector<SectionId> ids, std::vector<bool> before,
                                       bool pinned)
    : QUndoCommand(QString::fromUtf8(pinned ? N_("Pin Section") : N_("Unpin Section"))), doc_(doc),
      ids_(std::move(ids)), before_(std::move(before)), pinned_(pinned)
{
}

void PinSectionsCommand::redo()
{
    for (SectionId id : ids_)
        doc_.applyPinned(id, pinned_);
}

void PinSectionsCommand::undo()
{
    // Pairs ids with before by index; ids beyond the shorter vector are left as redo set them.
    for (size_t i = 0; i < ids_.size() && i < before_.size(); ++i)
        doc_.applyPinned(ids_[i], before_[i]);
}

} // namespace spoolmar
