/*
 * Turns a save fault into a message id marked with N_, and fills the translated message with the
 * result's path as %1 and its detail as %2.
 */
#include "core/io/SaveFaultText.h"

#include "core/support/TextArgs.h"
#include "core/support/Translation.h"

namespace spoolmar {

const char* saveFaultId(SaveFault fault)
{
    switch (fault) {
    // None and NoName have no file to name, so they get the general message.
    case SaveFault::None:
    case SaveFault::NoName:
        return N_("Could not save the file!");
    case SaveFault::LinkLoop:
        return N_("%1 is a symbolic link that leads round in a loop.\nNothing was saved.");
    case SaveFault::NotAFile:
        return N_("%1 is not a regular file (it is a folder, pipe, socket or device) and cannot be replaced.\nNothing was saved.");
    case SaveFault::SameAsInput:
        return N_("%1 is also a file being read for this; it cannot be overwritten with the result.\nNothing was saved.");
    case SaveFault::NoPermission:
        return N_("You are not allowed to write %1.\nThe file on disk is as it was.");
    case SaveFault::OwnerWouldChange:
        return N_("%1 belongs to another user or group; saving it from here would take it from them.\nThe file was not changed.");
    case SaveFault::AttributesLost:
        return N_("The access lists or extended attributes of %1 could not be kept.\nThe file was not changed.");
    case SaveFault::TargetChanged:
        return N_("%1 was made to lead to another file while it was being saved.\nNothing was saved.");
    case SaveFault::WriteFailed:
        return N_("Could not write %1 (%2).\nThe file on disk is as it was.");
    case SaveFault::HeldByOther:
        return N_("%1 is open for editing by %2.\nFile not saved!");
    // Declining is the user's own choice, so it also gets the general message with no reason
    // added.
    case SaveFault::Declined:
        return N_("Could not save the file!");
    }
    // Reached only by a value outside the listed enumerators, for instance one cast from an
    // integer.
    return N_("Could not save the file!");
}

std::string saveFaultText(const SaveResult& result)
{
    // The id is translated first, so the arguments are placed wherever the translated text puts %1
    // and %2.
    return fillArgs(tr(saveFaultId(result.fault)), {result.path, result.detail});
}

}  // namespace spoolmar
