/*
 * Implements undo steps for the not-yet-stowed list: importing into it, stowing from it, unstowing
 * into it, and editing an entry's laying order or plan wishes. Stow and unstow move records
 * between that list and containers through the document's take and insert calls, reusing the
 * section ids settled by the first redo. The stow and unstow steps return without change when the
 * section they would move is not where they expect it.
 */
#include "shipment_editor/commands/UnstowedCommands.h"

#include <algorithm>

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
    // appendUnstowed reports how many records it added; undo drops exactly that many from the end.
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
    // An out-of-range index leaves redo doing nothing.
    if (index_ < 0 || static_cast<size_t>(index_) >= doc_.shipment().naoEstivados.size())
        return;
    const SectionRecord r = doc_.takeUnstowed(index_);
    // The first redo passes id 0; later redos reuse the id it got.
    id_ = doc_.insertRecord(r, container_, position_, id_);
}

void StowSectionCommand::undo()
{
    if (!doc_.placeOf(id_).valid())
        return;
    // The section returns to its original index in the list.
    doc_.insertUnstowed(doc_.takeSection(id_), index_);
}

StowSectionsCommand::StowSectionsCommand(ShipmentDocument& doc, std::vector<std::vector<int>> indicesByContainer,
                                         const QString& text)
    : QUndoCommand(text), doc_(doc), indices_(std::move(indicesByContainer)), ids_(indices_.size())
{
    // Gathers every index across containers, sorted with duplicates dropped, so one batch take
    // serves them all.
    for (const auto& list : indices_)
        ascending_.insert(ascending_.end(), list.begin(), list.end());
    std::sort(ascending_.begin(), ascending_.end());
    ascending_.erase(std::unique(ascending_.begin(), ascending_.end()), ascending_.end());
}

void StowSectionsCommand::redo()
{
    // taken is read in parallel with ascending_; a short result stops redo before any container
    // changes.
    const std::vector<SectionRecord> taken = doc_.takeUnstowedAt(ascending_);
    if (taken.size() != ascending_.size())
        return;
    for (size_t c = 0; c < indices_.size(); ++c) {
        if (indices_[c].empty())
            continue;
        std::vector<SectionRecord> records;
        records.reserve(indices_[c].size());
        for (int i : indices_[c]) {
            // Finds i's slot in ascending_: with per-container lists {4,1}, {} and {2}, ascending_
            // is {1,2,4}, so container 0 gets taken[2] then taken[0], and container 2 gets
            // taken[1].
            const auto at = std::lower_bound(ascending_.begin(), ascending_.end(), i) - ascending_.begin();
            records.push_back(taken[static_cast<size_t>(at)]);
        }
        ids_[c] = doc_.appendRecords(static_cast<int>(c), records, ids_[c]);
    }
}

void StowSectionsCommand::undo()
{
    std::vector<SectionRecord> back(ascending_.size());
    // Containers are emptied from the last down, each dropping the ids its redo appended.
    for (size_t c = indices_.size(); c-- > 0;) {
        if (ids_[c].empty())
            continue;
        const std::vector<SectionRecord> records = doc_.dropRecords(static_cast<int>(c), ids_[c]);
        // Each dropped record goes into the slot of its original index, so back lines up with
        // ascending_ for one batch insert.
        for (size_t k = 0; k < records.size() && k < indices_[c].size(); ++k) {
            const auto at = std::lower_bound(ascending_.begin(), ascending_.end(), indices_[c][k]) - ascending_.begin();
            back[static_cast<size_t>(at)] = records[k];
        }
    }
    doc_.insertUnstowedAt(ascending_, back);
}

UnstowedOrderCommand::UnstowedOrderCommand(ShipmentDocument& doc, int index, int before, int after)
    : QUndoCommand(QStringLiteral(N_("Laying Order"))), doc_(doc), index_(index), before_(before), after_(after)
{
}

void UnstowedOrderCommand::redo() { doc_.applyUnstowedOrder(index_, after_); }

void UnstowedOrderCommand::undo() { doc_.applyUnstowedOrder(index_, before_); }

UnstowedWishCommand::UnstowedWishCommand(ShipmentDocument& doc, int index, ShipmentDocument::PlanWish which,
                                         std::string before, std::string after)
    : QUndoCommand(which == ShipmentDocument::PlanWish::container ? QStringLiteral(N_("Plan Container"))
                                                                  : QStringLiteral(N_("Preferred Container"))),
      doc_(doc), index_(index), which_(which), before_(std::move(before)), after_(std::move(after))
{
}

void UnstowedWishCommand::redo() { doc_.applyUnstowedWish(index_, which_, after_); }

void UnstowedWishCommand::undo() { doc_.applyUnstowedWish(index_, which_, before_); }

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
    // Undo expects the unstowed section still to be the list's last entry, where redo put it.
    const int last = static_cast<int>(doc_.shipment().naoEstivados.size()) - 1;
    if (last < 0)
        return;
    doc_.insertRecord(doc_.takeUnstowed(last), from_.container, from_.position, id_);
}

} // namespace spoolmar
