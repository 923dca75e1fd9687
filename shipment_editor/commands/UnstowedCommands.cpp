#include "shipment_editor/commands/UnstowedCommands.h"

#include "core/support/Translation.h"

namespace spoolmar {

ImportSectionsCommand::ImportSectionsCommand(ShipmentDocument& doc, std::vector<SectionRecord> records,
                                             const QString& text)
    : QUndoCommand(text), doc_(doc), records_(std::move(records))
{
}

void ImportSectionsCommand::redo()
{
    structuresBefore_ = doc_.structures();
    added_ = doc_.appendUnstowed(records_);
}

void ImportSectionsCommand::undo()
{
    doc_.dropLastUnstowed(added_);
    doc_.restoreStructures(structuresBefore_);
}

StowSectionCommand::StowSectionCommand(ShipmentDocument& doc, int index, int container, int position)
    : QUndoCommand(QStringLiteral(N_("Stow Section"))), doc_(doc), index_(index), container_(container),
      position_(position)
{
}

void StowSectionCommand::redo()
{
    if (index_ < 0 || static_cast<size_t>(index_) >= doc_.shipment().naoEstivados.size())
        return;
    const SectionRecord r = doc_.takeUnstowed(index_);
    id_ = doc_.insertRecord(r, container_, position_, id_);
}

void StowSectionCommand::undo()
{
    if (!doc_.placeOf(id_).valid())
        return;
    doc_.insertUnstowed(doc_.takeSection(id_), index_);
}

UnstowSectionCommand::UnstowSectionCommand(ShipmentDocument& doc, SectionId id, ShipmentDocument::Place from)
    : QUndoCommand(QStringLiteral(N_("Unstow Section"))), doc_(doc), id_(id), from_(from)
{
}

void UnstowSectionCommand::redo()
{
    if (!doc_.placeOf(id_).valid())
        return;
    doc_.insertUnstowed(doc_.takeSection(id_), -1);
}

void UnstowSectionCommand::undo()
{
    const int last = static_cast<int>(doc_.shipment().naoEstivados.size()) - 1;
    if (last < 0)
        return;
    doc_.insertRecord(doc_.takeUnstowed(last), from_.container, from_.position, id_);
}

} // namespace spoolmar
