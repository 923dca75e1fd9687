#pragma once
#include "core/io/SaveResult.h"

namespace spoolmar {

// Tells the user, once and as an error, why a save did not happen: the message names the
// file and says that what is on disk is as it was.
void reportSaveFault(const SaveResult& result);
// The same for the lock a ship editor writes into a ship file it opens for editing (the
// file then opens read-only).
void reportLockFault(const SaveResult& result);

}  // namespace spoolmar
