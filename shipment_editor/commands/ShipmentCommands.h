/*
 * Undo steps that each replace one piece of shipment data with a whole value: redo writes the
 * after value and undo the before value through one document setter, so neither direction depends
 * on the document's current state. Redo and undo can therefore repeat in whatever order the undo
 * stack drives them. The document is held by reference and must outlive every command.
 */
#pragma once
#include <array>
#include <string>

#include <QUndoCommand>

#include "shipment_editor/document/ShipmentDocument.h"

namespace spoolmar {

// The shipment's name.
class RenameCommand : public QUndoCommand {
public:
    RenameCommand(ShipmentDocument& doc, std::string before, std::string after);
    void redo() override { doc_.setName(after_); }
    void undo() override { doc_.setName(before_); }

private:
    ShipmentDocument& doc_;
    std::string before_, after_;
};

// The report's cover page.
class CoverCommand : public QUndoCommand {
public:
    CoverCommand(ShipmentDocument& doc, CoverPage before, CoverPage after);
    void redo() override { doc_.applyCover(after_); }
    void undo() override { doc_.applyCover(before_); }

private:
    ShipmentDocument& doc_;
    CoverPage before_, after_;
};

// Names and colours of the shipment's ten wells.
class WellsCommand : public QUndoCommand {
public:
    WellsCommand(ShipmentDocument& doc, const std::array<Poco, 10>& before, const std::array<Poco, 10>& after);
    void redo() override { doc_.setWellValues(after_); }
    void undo() override { doc_.setWellValues(before_); }

private:
    ShipmentDocument& doc_;
    // Fixed at ten entries, one per well, as the constructor takes them.
    std::array<Poco, 10> before_, after_;
};

// The shipment's ten section types.
class SectionTypesCommand : public QUndoCommand {
public:
    SectionTypesCommand(ShipmentDocument& doc, const std::array<TramoTipo, 10>& before,
                        const std::array<TramoTipo, 10>& after);
    void redo() override { doc_.setTypeValues(after_); }
    void undo() override { doc_.setTypeValues(before_); }

private:
    ShipmentDocument& doc_;
    // One entry per section type, ten in all.
    std::array<TramoTipo, 10> before_, after_;
};

// The settings of one container.
class ContainerStateCommand : public QUndoCommand {
public:
    ContainerStateCommand(ShipmentDocument& doc, int container, ContainerSettings before,
                          ContainerSettings after);
    void redo() override { doc_.applySettings(container_, after_); }
    void undo() override { doc_.applySettings(container_, before_); }

private:
    ShipmentDocument& doc_;
    // A container index, not checked here; applySettings receives it as given.
    int container_;
    ContainerSettings before_, after_;
};

// The place of a container's card on the ship view (a title drag).
class MoveCardCommand : public QUndoCommand {
public:
    MoveCardCommand(ShipmentDocument& doc, int container, QPoint from, QPoint to);
    // A title drag ends as a single step: only its start and end positions are kept, not the path
    // between.
    void redo() override { doc_.setCardPosition(container_, to_); }
    void undo() override { doc_.setCardPosition(container_, from_); }

private:
    ShipmentDocument& doc_;
    int container_;
    QPoint from_, to_;
};

} // namespace spoolmar
