/*
 * Decides whether the ship editor may start and maps each refusal to its message id.
 */
#include "ship_editor/app/StartCheck.h"

#include "desktop/ProgramInfo.h"
#include "qtadapter/InstanceLock.h"

namespace spoolmar::hullform {

StartRefusal checkStart(const QStringList& args, InstanceLock& own, const QString& lockFolder)
{
    // Own is tried only after the shipment editor is found, and it is released again on a wrong
    // argument, so a refused start never keeps the instance lock.
    if (!InstanceLock::exists(QString::fromLatin1(programInfo::kShipmentEditorLock), lockFolder))
        return StartRefusal::ShipmentEditorNotRunning;
    if (!own.tryAcquire())
        return StartRefusal::AlreadyRunning;
    // An empty argument list counts as a wrong argument.
    if (args.isEmpty() || args.first() != QLatin1String(programInfo::kStartArgument)) {
        own.release();
        return StartRefusal::WrongArgument;
    }
    return StartRefusal::None;
}

const char* refusalText(StartRefusal r)
{
    switch (r) {
    case StartRefusal::ShipmentEditorNotRunning: return "Spoolmar not active";
    case StartRefusal::WrongArgument: return "Can't load the Editor from the executable";
    case StartRefusal::None:
    case StartRefusal::AlreadyRunning: break;
    }
    return nullptr;
}

}  // namespace spoolmar::hullform
