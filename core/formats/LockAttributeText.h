#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/io/ReadResult.h"
#include "core/io/SaveResult.h"

namespace spoolmar {

// The ship file's lock lives in one attribute of its root element. Taking and giving it
// back must not rewrite the file: whatever else is in it (another editor's comment, its
// spacing, attributes this program does not know) stays byte for byte.

// text with the root element's lock attribute set to value (added after the element's
// name when it has none). nullopt when text has no root element named root, or when
// expected is given and the attribute's value is not it.
std::optional<std::string> withLockAttribute(std::string_view text, const std::string& root, const std::string& value,
                                             const std::optional<std::string>& expected = std::nullopt);

// The outcome of a change of the lock in a file.
struct LockChange {
    ReadResult read;          // why the file could not be read (NotFound when it is gone)
    SaveResult saved;         // why it could not be written
    bool expectedHeld = true; // false when the lock was not the one expected: nothing written

    explicit operator bool() const { return read && saved && expectedHeld; }
};

// Reads path, sets its lock to value (only when it is expected, if given) and writes it
// back atomically, every other byte as it was. A file that does not read as a document
// with that root is not written.
LockChange setLockInFile(const std::string& path, const std::string& root, const std::string& value,
                         const std::optional<std::string>& expected = std::nullopt);

}  // namespace spoolmar
