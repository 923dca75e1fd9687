#pragma once
#include <string>

#include "core/io/ReadResult.h"

class Navio;

namespace spoolmar {

// Reads a shape file (the ship's outline) into ship: its points, length and width. On
// failure says why (the file, or the point that is not three numbers) and the ship is
// unchanged.
ReadResult loadShape(Navio& ship, const std::string& fileName);

}  // namespace spoolmar
