#include "shipment_editor/commands/StructuresCommand.h"

#include "qtadapter/QtTranslation.h"

namespace spoolmar {

StructuresCommand::StructuresCommand(ShipmentDocument& doc, std::vector<Estrutura> before,
                                     std::vector<Estrutura> after)
    : QUndoCommand(qtr("Take Structures from Database")), doc_(doc), before_(std::move(before)),
      after_(std::move(after))
{
}

}  // namespace spoolmar
