/*
 * Undoable steps on a StructureDocument: adding or duplicating one structure at a row, replacing
 * one row's values, and removing a set of rows. Each command keeps the values it needs to go both
 * ways. Each command changes the document only through insertAt, removeAt and replaceAt, so undo
 * and redo replay exactly what the command holds.
 */
#include "pipebook/document/StructureCommands.h"

#include "pipebook/document/StructureDocument.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar::pipebook {

namespace {

QString code(const Estrutura& e) { return QString::fromStdString(e.cod); }

}  // namespace

AddStructureCommand::AddStructureCommand(StructureDocument& doc, int row, Estrutura e, bool duplicate)
    : StructureCommand(doc), row_(row), e_(std::move(e)), duplicate_(duplicate)
{
}

void AddStructureCommand::redo() { doc_.insertAt(row_, e_); }

// Removes the row that redo inserted, so the row number must still point at it when this runs.
void AddStructureCommand::undo() { doc_.removeAt(row_); }

QString AddStructureCommand::describe() const
{
    // The wording tells a duplicate from a plain add; both name the code of the inserted
    // structure.
    return (duplicate_ ? qtr("Duplicate as %1") : qtr("Add %1")).arg(code(e_));
}

EditStructureCommand::EditStructureCommand(StructureDocument& doc, int row, Estrutura before, Estrutura after)
    : StructureCommand(doc), row_(row), before_(std::move(before)), after_(std::move(after))
{
}

void EditStructureCommand::redo() { doc_.replaceAt(row_, after_); }

void EditStructureCommand::undo() { doc_.replaceAt(row_, before_); }

QString EditStructureCommand::describe() const { return qtr("Edit %1").arg(code(after_)); }

RemoveStructuresCommand::RemoveStructuresCommand(StructureDocument& doc,
                                                 std::vector<std::pair<int, Estrutura>> taken)
    : StructureCommand(doc), taken_(std::move(taken))
{
}

void RemoveStructuresCommand::redo()
{
    // From the last row up, so the rows still to go keep their numbers.
    for (auto it = taken_.rbegin(); it != taken_.rend(); ++it)
        doc_.removeAt(it->first);
}

void RemoveStructuresCommand::undo()
{
    // Ascending order puts each row back before any higher one, so every stored number is valid
    // when reached: rows 1 and 3 taken from five come back as 1, then 3.
    for (const auto& [row, e] : taken_)
        doc_.insertAt(row, e);
}

QString RemoveStructuresCommand::describe() const
{
    // A single row is named by its code; more are counted, so removing three reads as three
    // structures.
    if (taken_.size() == 1)
        return qtr("Remove %1").arg(code(taken_.front().second));
    return qtr("Remove %1 structures").arg(taken_.size());
}

}  // namespace spoolmar::pipebook
