#pragma once
#include <string>
#include <vector>

#include <QUndoCommand>

#include "shipment_editor/document/ShipmentDocument.h"

namespace spoolmar {

// Appends sections to the not-yet-stowed list (Import Packing List). Undo takes
// them out again and puts the structure list back as it was.
class ImportSectionsCommand : public QUndoCommand {
public:
    ImportSectionsCommand(ShipmentDocument& doc, std::vector<SectionRecord> records, const QString& text);
    void redo() override;
    void undo() override;

private:
    ShipmentDocument& doc_;
    std::vector<SectionRecord> records_;
    size_t added_ = 0;
    std::vector<Estrutura> structuresBefore_;
};

// A not-yet-stowed section dropped onto a container.
class StowSectionCommand : public QUndoCommand {
public:
    // position: where it ends in the container (-1: the end).
    StowSectionCommand(ShipmentDocument& doc, int index, int container, int position);
    void redo() override;
    void undo() override;

private:
    ShipmentDocument& doc_;
    int index_;
    int container_;
    int position_;
    SectionId id_ = 0;  // settled by the first redo, kept for the next
};

// Not-yet-stowed sections stowed at once (a plan): per container, the list's
// sections at the given indices, appended in that order. Redo and undo take
// time in proportion to the sections moved, whatever the list's length.
class StowSectionsCommand : public QUndoCommand {
public:
    StowSectionsCommand(ShipmentDocument& doc, std::vector<std::vector<int>> indicesByContainer, const QString& text);
    void redo() override;
    void undo() override;

private:
    ShipmentDocument& doc_;
    std::vector<std::vector<int>> indices_;  // per container
    std::vector<int> ascending_;             // all of them, ascending
    std::vector<std::vector<SectionId>> ids_;  // settled by the first redo, kept for the next
};

// The laying order of a not-yet-stowed section changed in the list.
class UnstowedOrderCommand : public QUndoCommand {
public:
    UnstowedOrderCommand(ShipmentDocument& doc, int index, int before, int after);
    void redo() override;
    void undo() override;

private:
    ShipmentDocument& doc_;
    int index_;
    int before_;
    int after_;
};

// What a not-yet-stowed section asks of a plan: its container or its preference.
class UnstowedWishCommand : public QUndoCommand {
public:
    UnstowedWishCommand(ShipmentDocument& doc, int index, ShipmentDocument::PlanWish which, std::string before,
                        std::string after);
    void redo() override;
    void undo() override;

private:
    ShipmentDocument& doc_;
    int index_;
    ShipmentDocument::PlanWish which_;
    std::string before_;
    std::string after_;
};

// A stowed section taken back to the end of the not-yet-stowed list.
class UnstowSectionCommand : public QUndoCommand {
public:
    UnstowSectionCommand(ShipmentDocument& doc, SectionId id, ShipmentDocument::Place from);
    void redo() override;
    void undo() override;

private:
    ShipmentDocument& doc_;
    SectionId id_;
    ShipmentDocument::Place from_;
};

} // namespace spoolmar
