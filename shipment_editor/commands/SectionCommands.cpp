#include "shipment_editor/commands/SectionCommands.h"

#include "core/support/Translation.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar {

AddSectionsCommand::AddSectionsCommand(ShipmentDocument& doc, int container, std::vector<SectionRecord> records,
                                       const QString& text)
    : QUndoCommand(text), doc_(doc), container_(container), records_(std::move(records))
{
}

void AddSectionsCommand::redo()
{
    structuresBefore_ = doc_.structures();
    // All at once: the container's figures are reckoned once, so a plan of
    // thousands of sections is added (and taken back) in proportion to its size.
    // A pasted or new section is judged anew by its container's calculation.
    ids_ = doc_.appendRecords(container_, records_, ids_);
}

void AddSectionsCommand::undo()
{
    doc_.dropRecords(container_, ids_);
    doc_.restoreStructures(structuresBefore_);
}

RemoveSectionsCommand::RemoveSectionsCommand(ShipmentDocument& doc, std::vector<SectionId> ids,
                                             const QString& text)
    : DescribedCommand(text), doc_(doc), ids_(std::move(ids))
{
}

QString RemoveSectionsCommand::describe() const
{
    const QString name = qtr(text().toStdString());
    return name.contains(QLatin1String("%1")) ? name.arg(ids_.size()) : name;
}

void RemoveSectionsCommand::redo()
{
    removed_.clear();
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
