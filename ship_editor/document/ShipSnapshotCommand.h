#pragma once
#include <string>

#include <QUndoCommand>

namespace spoolmar::hullform {

class ShipDocument;

// One change of the ship, kept as the ship before and after it (the ship's own XML):
// small for a vessel of a few dozen containers, and nothing can be half undone.
class ShipSnapshotCommand : public QUndoCommand {
public:
    // msgid names the step; the menus translate it when they show it.
    ShipSnapshotCommand(ShipDocument& doc, const char* msgid, std::string before, std::string after);
    void redo() override;
    void undo() override;

private:
    void put(const std::string& snapshot);

    ShipDocument& doc_;
    std::string before_;
    std::string after_;
    bool done_ = true;  // pushed after the change was made
};

}  // namespace spoolmar::hullform
