#pragma once
#include <string>

#include "core/support/Translation.h"
#include "desktop/ProgramInfo.h"

namespace AppInfo {
// The version as shown after the title, leading blank included.
inline constexpr const char* kVersion = spoolmar::programInfo::kVersion;
// Name of the single-instance lock; the ship editor looks for the same name.
inline constexpr const char* kInstanceName = spoolmar::programInfo::kShipmentEditorLock;

// "Spoolmar - Shipment Editor v 1.2.2" in the current language.
inline std::string title() { return "Spoolmar - " + tr("Shipment Editor v") + kVersion; }
}
