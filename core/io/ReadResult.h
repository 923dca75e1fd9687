#pragma once
#include <string>

namespace spoolmar {

// Why a file could not be read. Whatever the reason, what was being read into is as it was
// (or, for a reader that fills a fresh object, that object is to be thrown away).
enum class ReadFault {
    None,
    NotFound,          // no file of that name
    NotAFile,          // a folder, pipe, socket or device
    Unreadable,        // it may not be read, or reading it failed
    NotWellFormed,     // not XML, or in an encoding that is not read
    WrongKind,         // XML, but another kind of document (its root element)
    BadContent,        // a missing or bad value, or an element out of place
    MissingReference,  // a section names a structure or container that the file does not hold
};

// The outcome of a read: true when read. path is the file concerned, detail a short
// technical account of what is wrong (for the second line of a message, a log or a terminal).
struct ReadResult {
    ReadFault fault = ReadFault::None;
    std::string path;
    std::string detail;

    explicit operator bool() const { return fault == ReadFault::None; }
    static ReadResult failed(ReadFault f, std::string p, std::string d = {})
    {
        return ReadResult{f, std::move(p), std::move(d)};
    }
};

}  // namespace spoolmar
