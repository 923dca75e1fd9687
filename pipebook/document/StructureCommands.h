#pragma once
#include <utility>
#include <vector>

#include <QString>
#include <QUndoCommand>

#include "core/records/Estrutura.h"
#include "desktop/UndoMenuActions.h"

namespace spoolmar::pipebook {

class StructureDocument;

// A change of the structures table, undone and redone through the document. Each
// command holds the values it takes out, so nothing it removed is lost.
class StructureCommand : public DescribedCommand {
public:
    explicit StructureCommand(StructureDocument& doc) : doc_(doc) {}

protected:
    StructureDocument& doc_;
};

class AddStructureCommand : public StructureCommand {
public:
    AddStructureCommand(StructureDocument& doc, int row, Estrutura e, bool duplicate);
    void redo() override;
    void undo() override;
    QString describe() const override;

private:
    int row_;
    Estrutura e_;
    bool duplicate_;
};

class EditStructureCommand : public StructureCommand {
public:
    EditStructureCommand(StructureDocument& doc, int row, Estrutura before, Estrutura after);
    void redo() override;
    void undo() override;
    QString describe() const override;

private:
    int row_;
    Estrutura before_;
    Estrutura after_;
};

class RemoveStructuresCommand : public StructureCommand {
public:
    // taken: rows in ascending order with their values.
    RemoveStructuresCommand(StructureDocument& doc, std::vector<std::pair<int, Estrutura>> taken);
    void redo() override;
    void undo() override;
    QString describe() const override;

private:
    std::vector<std::pair<int, Estrutura>> taken_;
};

}  // namespace spoolmar::pipebook
