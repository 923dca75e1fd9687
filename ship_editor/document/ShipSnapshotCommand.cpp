#include "ship_editor/document/ShipSnapshotCommand.h"

#include "ship_editor/document/ShipDocument.h"

namespace spoolmar::hullform {

ShipSnapshotCommand::ShipSnapshotCommand(ShipDocument& doc, const QString& text, std::string before,
                                         std::string after)
    : QUndoCommand(text), doc_(doc), before_(std::move(before)), after_(std::move(after))
{
}

void ShipSnapshotCommand::redo()
{
    if (done_) {
        done_ = false;
        return;
    }
    doc_.restore(after_);
}

void ShipSnapshotCommand::undo() { doc_.restore(before_); }

}  // namespace spoolmar::hullform
