#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/containers/ContainerInputs.h"

class Container;
struct Tramo;

// The fill calculation of a container, apart from any drawing: a pure function
// of the container's inputs and its sections that returns the figures, each
// section's bend test and, on request, every position it placed.
//
//   spoolmar::ContainerInputs in = spoolmar::inputsOf(container);
//   std::vector<spoolmar::SectionInput> sections = spoolmar::sectionInputsOf(container);
//   spoolmar::FillResult r = spoolmar::calculateFill(in, sections);
//
// It reads nothing else, writes nothing and keeps no state, so it can run on
// inputs that no container holds (a load being planned, a section being tried)
// as often as needed. For many calls in a row, pass one FillResult back in:
// its lists keep their storage. With FillDetail::figures no positions are
// listed, which is what a search over many loads wants; the figures and bend
// tests are the same either way.
//
// Units: millimetres for diameters, widths, heights and reductions; metres for
// section lengths; kilograms for weights; cubic metres for volumes.
namespace spoolmar {

// What the calculation reads of a section.
struct SectionInput {
    bool hasStructure = false;  // without one, nothing is wound
    double diamExt = 0;         // the structure's outer diameter
    double mbr = 0;             // the structure's minimum bend radius
    double comp = 0;            // length
    int32_t fLaps = 0;          // lost laps at the bottom end
    int32_t tLaps = 0;          // lost laps at the top end
    double peso = 0;            // weight, without the container's safety factor

    bool operator==(const SectionInput&) const = default;
};

struct FillFigures {
    double pctVol = 0;  // percent of the usable volume; may exceed 100
    double volume = 0;  // filled volume
    double altura = 0;  // height of the winding above the hub or floor
    double peso = 0;    // sections' weight times fSegPeso
    // Reel: free height between the winding's lowest turn and the deck (mm),
    // the one value every text and picture shows; 0 for a basket or carousel.
    double clearance = 0;
};

// One turn (or lost lap) placed: in layer `layer` (a reel's layer between the
// flanges, a basket's or carousel's row), ending `pos` mm from where the layer
// started, the layer running in direction dir (+1 rightwards in the picture).
struct Placement {
    double diam = 0;      // outer diameter of the pipe placed
    int32_t section = 0;  // index of its section
    int32_t layer = 0;
    int32_t pos = 0;
    int8_t dir = 1;
    bool turn = true;     // false: a lost lap
};

// Where a section's placements lie in FillResult::placements, and its bend test.
struct SectionResult {
    int32_t first = 0;    // index of its first placement
    int32_t end = 0;      // one past its last
    int32_t anchor = -1;  // its first turn, else its first lost lap, else -1
    // The bend test of the stored files: a reel's outer winding radius where
    // the section starts, a coil's smallest radius (see docs/GLOSSARY.md).
    bool mbrExcedido = false;
    // The engineer's check: some turn or lost lap of the section has its
    // centreline (the radius its pipe's axis is bent to) below the MBR.
    bool bentAtCentreline = false;
};

// The winding's last state, for a look inside (tests, the search for what fits).
struct WindingEnd {
    int32_t count = 0;   // positions in the current layer
    int32_t pos = 0;     // millimetres used of the current layer
    int32_t usable = 0;  // millimetres a layer offers
    int32_t dir = 1;
    int32_t rows = 0;    // basket, carousel: height of the rows stacked
    double R = 0;        // reel: outer radius of the winding; basket, carousel: radius reached
    double E = 0;        // thickness of the current layer
    double H = 0;        // diameter of the last section wound
    double A = 0;        // filled half cross-section (mm2)
    double K = 0;        // usable half cross-section (mm2)
};

enum class FillDetail { figures, placements };

struct FillResult {
    FillFigures figures;
    std::vector<SectionResult> sections;  // one per input section, in order
    std::vector<Placement> placements;    // empty with FillDetail::figures
    // Where each layer began: a reel's winding radius, a row's height (mm);
    // the first layer starts on the hub or floor.
    std::vector<double> layerStarts;
    WindingEnd end;
};

SectionInput sectionInputOf(const Tramo& t);
std::vector<SectionInput> sectionInputsOf(const Container& c);

FillResult calculateFill(const ContainerInputs& c, std::span<const SectionInput> sections,
                         FillDetail detail = FillDetail::placements);
// The same, into a result whose storage is reused.
void calculateFill(const ContainerInputs& c, std::span<const SectionInput> sections, FillDetail detail,
                   FillResult& out);

} // namespace spoolmar
