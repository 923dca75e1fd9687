// The large shipment the benchmarks work on: 40 containers (two reels, a
// carousel and a basket in turn) and 2,000 sections of eight structures, about
// 600 km of pipe. Options add what a benchmark needs on top of that.
#pragma once

#include <string>

class Carregamento;
class Navio;

namespace spoolmar::bench {

constexpr int kLargeContainers = 40;
constexpr int kLargeSections = 2000;

struct LargeShipmentOptions {
    // Scales every section's length (200 to 399 m at 1).
    double lengthFactor = 1.0;
    // End fittings, flanges and stiffeners at both ends, accessory weight, every other section full.
    bool accessories = false;
    // A long observation on every ninth section.
    bool observations = false;
    // Lost laps at the start of every fifth section and the end of every seventh.
    bool lostLaps = false;
    // A volume safety factor of 1.1 on every third container.
    bool safetyFactors = false;
    // Descriptions of carousels, baskets and structures; abbreviations of the types.
    bool descriptions = false;
    // How many containers and sections; sections go to the containers in turn.
    int containers = kLargeContainers;
    int sections = kLargeSections;
};

// The 40 containers alone, with their positions on deck, added to `ship`.
void addLargeShipContainers(Navio& ship, const LargeShipmentOptions& options = {});

// Fills an empty shipment: ship, wells, types, structures and sections.
void buildLargeShipment(Carregamento& shipment, const LargeShipmentOptions& options = {});

// A file name in the temporary folder, unique to this process.
std::string benchFilePath(const std::string& tag);

// Writes the generated shipment to `path`; a benchmark without its input cannot
// run, so failure ends the process with a message.
void writeLargeShipment(const std::string& path, const LargeShipmentOptions& options = {});

// Reads a shipment file, ending the process with a message if it cannot.
void readShipmentOrExit(Carregamento& shipment, const std::string& path);

}  // namespace spoolmar::bench
