#pragma once
#include <string>

#include "core/io/SaveResult.h"

namespace spoolmar {

// The message id that says why a save did not happen ("%1" stands for the file, "%2"
// for the system's words).
const char* saveFaultId(SaveFault fault);
// That message translated, with the file's name in it (the programs' boxes and the
// command line's one-line form both use it).
std::string saveFaultText(const SaveResult& result);

}  // namespace spoolmar
