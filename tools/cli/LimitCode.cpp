/*
 * Maps each fill limit to its JSON code word; none, and any value outside the enum, gives nullptr.
 */
#include "tools/cli/LimitCode.h"

const char* limitCode(spoolmar::FillLimit limit)
{
    switch (limit) {
    case spoolmar::FillLimit::weight: return "peso";
    case spoolmar::FillLimit::volume: return "volume";
    case spoolmar::FillLimit::height: return "altura";
    case spoolmar::FillLimit::none: break;
    }
    return nullptr;
}
