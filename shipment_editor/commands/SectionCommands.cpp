/*
 * Implements the section undo steps on the shipment document: adding, removing, moving and editing
 * stowed sections. Add and Edit snapshot the document's structure list in redo and restore it
 * after undoing, so whatever the insertion or replacement did to that list is reverted too. Remove
 * keeps each taken record with its id and place, so undo can rebuild the containers as they were.
 */
#include "shipment_editor/commands/SectionCommands.h"

#include "core/support/Translation.h"

namespace spoolmar {

AddSectionsCommand::AddSectionsCommand(ShipmentDocument& doc, int container, std::vector<SectionRecord> records,
                                       const QString& text)
    : QUndoCommand(text), doc_(doc), container_(container), records_(std::move(records))
{
}

void AddSectionsCommand::redo()
{
    structuresBefore_ = doc_.structures();
    // On the first redo every id is 0; each later redo passes back the id the previous one got, so
    // the sections return under the same ids.
    ids_.resize(records_.size(), 0);
    for (size_t i = 0; i < records_.size(); ++i) {
        SectionRecord r = records_[i];
        ids_[i] = doc_.insertRecord(r, container_, -1, ids_[i]);
    }
}

void AddSectionsCommand::undo()
{
    // Takes the sections out last-added first, then restores the structure list.
    for (auto it = ids_.rbegin(); it != ids_.rend(); ++it)
        doc_.takeSection(*it);
    doc_.restoreStructures(structuresBefore_);
}

RemoveSectionsCommand::RemoveSectionsCommand(ShipmentDocument& doc, std::vector<SectionId> ids,
                                             const QString& text)
    : QUndoCommand(text), doc_(doc), ids_(std::move(ids))
{
}

void RemoveSectionsCommand::redo()
{
    removed_.clear();
    // Ids with no valid place are skipped, so undo restores only what this redo actually took.
    for (SectionId id : ids_) {
        const ShipmentDocument::Place place = doc_.placeOf(id);
        if (!place.valid())
            continue;
        removed_.push_back({id, place, doc_.takeSection(id)});
    }
}

void RemoveSectionsCommand::undo()
{
    // Back in reverse order: each place was taken with the later removals still to come.
    for (auto it = removed_.rbegin(); it != removed_.rend(); ++it)
        doc_.insertRecord(it->record, it->place.container, it->place.position, it->id);
}

MoveSectionCommand::MoveSectionCommand(ShipmentDocument& doc, SectionId id, ShipmentDocument::Place from,
                                       ShipmentDocument::Place to)
    : doc_(doc), id_(id), from_(from), to_(to)
{
}

void MoveSectionCommand::redo() { doc_.placeSection(id_, to_.container, to_.position); }

void MoveSectionCommand::undo() { doc_.placeSection(id_, from_.container, from_.position); }

EditSectionCommand::EditSectionCommand(ShipmentDocument& doc, SectionId id, SectionRecord value)
    : doc_(doc), id_(id), after_(std::move(value))
{
    // The earlier value is read at construction; if the id has no section, before_ stays default.
    if (const Tramo* t = doc_.section(id_))
        before_ = SectionRecord::of(*t);
    setText(QStringLiteral(N_("Edit Section")));
}

void EditSectionCommand::redo()
{
    structuresBefore_ = doc_.structures();
    doc_.replaceSection(id_, after_);
}

void EditSectionCommand::undo()
{
    doc_.replaceSection(id_, before_);
    doc_.restoreStructures(structuresBefore_);
}

} // namespace spoolmar
