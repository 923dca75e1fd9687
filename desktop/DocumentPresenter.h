#pragma once
#include "core/io/ReadResult.h"
#include "core/io/SaveResult.h"
#include "desktop/ReadFaultText.h"

namespace spoolmar {

// The one place where a program turns what became of opening, saving or reverting one of
// its documents into a message: the documents return their error values and show
// nothing; the window hands a failure here. role is the kind of file the program edits.
class DocumentPresenter {
public:
    explicit DocumentPresenter(FileRole role) : role_(role) {}

    FileRole role() const { return role_; }
    // Tells why a read failed; nothing for a success. true when read.
    bool present(const ReadResult& result) const;
    // Tells why a save did not happen; nothing for a success or for a save the user
    // declined. true when saved.
    bool present(const SaveResult& result) const;
    // The same for the lock a ship editor writes into a file it opens (the file then
    // opens read-only).
    bool presentLock(const SaveResult& result) const;

private:
    FileRole role_;
};

}  // namespace spoolmar
