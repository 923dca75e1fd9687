#pragma once
#include <QString>
#include <QStringList>

class InstanceLock;

namespace spoolmar::hullform {

// Why the ship editor will not run.
enum class StartRefusal {
    None,
    ShipmentEditorNotRunning,  // "Spoolmar not active"
    AlreadyRunning,            // another ship editor holds its lock: end silently
    WrongArgument,             // "Can't load the Editor from the executable"
};

// The checks of the start, in order: the shipment editor runs, no other ship editor
// runs (own is then taken and must be kept for the whole run), the start argument is
// "1". args are the arguments after the program's name; lockFolder empty means the
// usual folder of the instance locks.
StartRefusal checkStart(const QStringList& args, InstanceLock& own, const QString& lockFolder = {});

// The message id shown for a refusal; none for None and AlreadyRunning.
const char* refusalText(StartRefusal r);

}  // namespace spoolmar::hullform
