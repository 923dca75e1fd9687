#pragma once
#include <vector>

#include <QUndoCommand>

#include "desktop/UndoMenuActions.h"
#include "shipment_editor/document/ShipmentDocument.h"

namespace spoolmar {

// Appends sections to a container (Add Section, Paste). Undo takes them out again
// and puts the structure list back as it was.
class AddSectionsCommand : public QUndoCommand {
public:
    // text: the step's message id (Add Section, Paste).
    AddSectionsCommand(ShipmentDocument& doc, int container, std::vector<SectionRecord> records,
                       const QString& text);
    void redo() override;
    void undo() override;

private:
    ShipmentDocument& doc_;
    int container_;
    std::vector<SectionRecord> records_;
    std::vector<SectionId> ids_;  // settled by the first redo, kept for the next
    std::vector<Estrutura> structuresBefore_;
};

// Removes sections (Remove, Cut); it keeps what it removed and puts each section
// back at its place, under its id, on undo.
class RemoveSectionsCommand : public DescribedCommand {
public:
    // text: the step's message id; a "%1" in it is the number of sections.
    RemoveSectionsCommand(ShipmentDocument& doc, std::vector<SectionId> ids, const QString& text);
    void redo() override;
    void undo() override;
    QString describe() const override;

private:
    struct Removed {
        SectionId id;
        ShipmentDocument::Place place;
        SectionRecord record;
    };
    ShipmentDocument& doc_;
    std::vector<SectionId> ids_;
    std::vector<Removed> removed_;
};

// Moves one section to its final place (a drag, or a row of "Where does it fit?").
class MoveSectionCommand : public QUndoCommand {
public:
    MoveSectionCommand(ShipmentDocument& doc, SectionId id, ShipmentDocument::Place from,
                       ShipmentDocument::Place to);
    void redo() override;
    void undo() override;

private:
    ShipmentDocument& doc_;
    SectionId id_;
    ShipmentDocument::Place from_;
    ShipmentDocument::Place to_;
};

// New values for one section (the section dialog's Edit).
class EditSectionCommand : public QUndoCommand {
public:
    EditSectionCommand(ShipmentDocument& doc, SectionId id, SectionRecord value);
    void redo() override;
    void undo() override;

private:
    ShipmentDocument& doc_;
    SectionId id_;
    SectionRecord before_;
    SectionRecord after_;
    std::vector<Estrutura> structuresBefore_;
};

} // namespace spoolmar
