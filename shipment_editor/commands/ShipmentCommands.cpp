#include "shipment_editor/commands/ShipmentCommands.h"

#include "qtadapter/QtTranslation.h"

namespace spoolmar {

RenameCommand::RenameCommand(ShipmentDocument& doc, std::string before, std::string after)
    : QUndoCommand(qtr("Rename Shipment")), doc_(doc), before_(std::move(before)), after_(std::move(after))
{
}

WellsCommand::WellsCommand(ShipmentDocument& doc, const std::array<Poco, 10>& before,
                           const std::array<Poco, 10>& after)
    : QUndoCommand(qtr("Edit Wells")), doc_(doc), before_(before), after_(after)
{
}

SectionTypesCommand::SectionTypesCommand(ShipmentDocument& doc, const std::array<TramoTipo, 10>& before,
                                         const std::array<TramoTipo, 10>& after)
    : QUndoCommand(qtr("Update Structures")), doc_(doc), before_(before), after_(after)
{
}

ContainerStateCommand::ContainerStateCommand(ShipmentDocument& doc, int container, ContainerState before,
                                                   ContainerState after)
    : QUndoCommand(qtr("Container settings")), doc_(doc), container_(container), before_(std::move(before)),
      after_(std::move(after))
{
}

} // namespace spoolmar
