/*
 * Constructs the undo step that swaps the shipment's structure copies, moving both full lists in
 * under the Take Structures message id.
 */
#include "shipment_editor/commands/StructuresCommand.h"

#include "core/support/Translation.h"

namespace spoolmar {

StructuresCommand::StructuresCommand(ShipmentDocument& doc, std::vector<Estrutura> before,
                                     std::vector<Estrutura> after)
    : QUndoCommand(QStringLiteral(N_("Take Structures from Database"))), doc_(doc), before_(std::move(before)),
      after_(std::move(after))
{
}

}  // namespace spoolmar
