#pragma once
#include <string>

#include "core/support/Translation.h"
#include "desktop/ProgramInfo.h"

namespace spoolmar::hullform {

// "Spoolmar - Ship Editor v 1.2.2" in the current language: the window's and every
// message box's caption.
inline std::string title() { return "Spoolmar - " + tr("Ship Editor") + " v" + programInfo::kVersion; }

}  // namespace spoolmar::hullform
