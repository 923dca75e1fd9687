#pragma once
#include "core/draw/Canvas.h"

// The colours of the report's bands, tabs, headers and warnings.
namespace spoolmar::report {

inline constexpr Color kHeaderBand = 0xF7F8F9;
inline constexpr Color kContainerTitle = 0x677881;
inline constexpr Color kSummaryBar = 0xB3BEC4;
inline constexpr Color kColumnHeader = 0x728792;
inline constexpr Color kShadedRow = 0xC4CCD0;
inline constexpr Color kWarningText = 0x0000CC;  // dark red

}  // namespace spoolmar::report
