/*
 * Constructors for the value-swapping undo steps; each stores the document reference, its target
 * and the before and after values, and sets the step's message id.
 */
#include "shipment_editor/commands/ShipmentCommands.h"

#include "core/support/Translation.h"

namespace spoolmar {

MoveCardCommand::MoveCardCommand(ShipmentDocument& doc, int container, QPoint from, QPoint to)
    : QUndoCommand(QStringLiteral(N_("Move Container Card"))), doc_(doc), container_(container), from_(from), to_(to)
{
}

RenameCommand::RenameCommand(ShipmentDocument& doc, std::string before, std::string after)
    : QUndoCommand(QStringLiteral(N_("Rename Shipment"))), doc_(doc), before_(std::move(before)), after_(std::move(after))
{
}

CoverCommand::CoverCommand(ShipmentDocument& doc, CoverPage before, CoverPage after)
    : QUndoCommand(QStringLiteral(N_("Edit Cover Page"))), doc_(doc), before_(std::move(before)), after_(std::move(after))
{
}

// Both arrays are copied whole, all ten wells, so undo restores every well even when only one
// changed.
WellsCommand::WellsCommand(ShipmentDocument& doc, const std::array<Poco, 10>& before,
                           const std::array<Poco, 10>& after)
    : QUndoCommand(QStringLiteral(N_("Edit Wells"))), doc_(doc), before_(before), after_(after)
{
}

// Likewise all ten section types are kept, whatever the edit touched.
SectionTypesCommand::SectionTypesCommand(ShipmentDocument& doc, const std::array<TramoTipo, 10>& before,
                                         const std::array<TramoTipo, 10>& after)
    : QUndoCommand(QStringLiteral(N_("Update Structures"))), doc_(doc), before_(before), after_(after)
{
}

// container is an index kept as given; both settings values are moved into the members.
ContainerStateCommand::ContainerStateCommand(ShipmentDocument& doc, int container, ContainerSettings before,
                                             ContainerSettings after)
    : QUndoCommand(QStringLiteral(N_("Change Container Settings"))), doc_(doc), container_(container), before_(std::move(before)),
      after_(std::move(after))
{
}

} // namespace spoolmar
