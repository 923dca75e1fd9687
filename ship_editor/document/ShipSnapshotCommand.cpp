#include "ship_editor/document/ShipSnapshotCommand.h"

#include "desktop/ReadFaultText.h"
#include "ship_editor/document/ShipDocument.h"

namespace spoolmar::hullform {

ShipSnapshotCommand::ShipSnapshotCommand(ShipDocument& doc, const char* msgid, std::string before,
                                         std::string after)
    : QUndoCommand(QString::fromUtf8(msgid)), doc_(doc), before_(std::move(before)), after_(std::move(after))
{
}

void ShipSnapshotCommand::redo()
{
    if (done_) {
        done_ = false;
        return;
    }
    put(after_);
}

void ShipSnapshotCommand::undo() { put(before_); }

void ShipSnapshotCommand::put(const std::string& snapshot)
{
    // The stack moves on either way; the ship stays whole and the user is told.
    if (const ReadResult restored = doc_.restore(snapshot); !restored)
        reportReadFault(FileRole::Ship, restored);
}

}  // namespace spoolmar::hullform
