#pragma once
#include <string>

#include "core/support/Translation.h"

namespace AppInfo {
// The version as shown after the title, leading blank included.
inline constexpr const char* kVersion = " 1.2.2";
// Name of the single-instance lock; the ship editor looks for the same name.
inline constexpr const char* kInstanceName = "Spoolmar";

// "Spoolmar - Shipment Editor v 1.2.2" in the current language.
inline std::string title() { return "Spoolmar - " + tr("Shipment Editor v") + kVersion; }
}
