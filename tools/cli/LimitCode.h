#pragma once
#include "core/calc/FillLimits.h"

// The JSON name of a red bar ("peso", "volume", "altura"); null for none.
const char* limitCode(spoolmar::FillLimit limit);
