#pragma once
#include <string>

namespace spoolmar {

// Why a save did not happen. Whatever the reason, the file on disk is as it was.
enum class SaveFault {
    None,
    NoName,           // an empty file name
    LinkLoop,         // a chain of symbolic links that does not end
    NotAFile,         // a folder, pipe, socket or device: never replaced by a file
    SameAsInput,      // the file is also read by the same command
    NoPermission,     // the file or its folder may not be written
    OwnerWouldChange, // replacing it would hand it to another owner or group
    AttributesLost,   // its access lists or extended attributes cannot be carried over
    WriteFailed,      // writing failed (a full disk, an I/O error)
    TargetChanged,    // the name came to lead to another file while the content was written
    HeldByOther,      // another editor has the file open for editing (detail: who, when known)
    Declined,         // the user chose to keep the file as it is on disk (nothing to tell)
};

// The outcome of a save: true when written. path is the file concerned, detail the
// system's own words (for a log or a terminal), empty when there are none.
struct SaveResult {
    SaveFault fault = SaveFault::None;
    std::string path;
    std::string detail;

    explicit operator bool() const { return fault == SaveFault::None; }
    static SaveResult failed(SaveFault f, std::string p, std::string d = {})
    {
        return SaveResult{f, std::move(p), std::move(d)};
    }
};

}  // namespace spoolmar
