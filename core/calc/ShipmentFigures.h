#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/calc/FillCalculation.h"
#include "core/calc/FillLimits.h"
#include "core/calc/LoadBalance.h"

class Container;
class Carregamento;

// Every figure of a shipment, computed in one place: what a page, a card, the
// header, the report and each command line reader shows comes from this value
// and from nothing else, so no two of them can disagree.
//
//   spoolmar::ShipmentFigures f = spoolmar::shipmentFigures(shipment);
//   f.of(0).weight, f.grossWeight, f.groups[0].grossWeight ...
//
// Weights are in kilograms, heights and clearance in millimetres, volumes in
// cubic metres. "weight" is with the container's weight safety factor (what
// the capacity is held against), "sectionsWeight" without it.
namespace spoolmar {

// A section's two bend tests, as its view shows them.
struct SectionBend {
    bool flag = false;        // the stored test (mbrExcedido)
    bool centreline = false;  // below its MBR at its centreline on some turn
    bool operator==(const SectionBend&) const = default;
};

struct ContainerFigures {
    ContainerInputs inputs;  // what the calculation read: factors, capacity, kind
    FillResult fill;         // the calculation, with its placements when asked
    // No figure of the container can be trusted: it, its reel type or one of
    // its sections breaks a validity rule, or a figure came out inf or NaN.
    // Every reader then shows "invalid" and draws no winding.
    bool trusted = true;
    double sectionsWeight = 0;  // its sections as weighed, without the safety factor
    double weight = 0;          // the same times the weight safety factor
    double emptyWeight = 0;     // the container's own weight (pCont)
    double pctVol = 0;          // percent of the usable volume; may exceed 100
    double volume = 0;
    double height = 0;          // of the winding above the hub or floor
    // Reel: between the winding's lowest turn and the deck. A winding that
    // reaches below the deck has no clearance to show: clearanceValid is false.
    double clearance = 0;
    bool hasClearance = false;  // a reel
    bool clearanceValid = false;
    double weightPercent = 0;  // of the capacity
    double heightPercent = 0;  // of the usable depth
    std::vector<FillLimit> limits;    // every bar over its limit, in page order
    std::vector<int> bent;            // sections bent below their MBR (the stored flag)
    std::vector<int> bentAtCentreline;  // sections bent below it at their centreline

    double grossWeight() const { return weight + emptyWeight; }
    FillLimit firstLimit() const { return limits.empty() ? FillLimit::none : limits.front(); }
    bool isBent(int section) const;
    bool isBentAtCentreline(int section) const;
    SectionBend bendOf(int section) const { return {isBent(section), isBentAtCentreline(section)}; }
};

struct GroupFigures {
    std::string name;
    int32_t colour = 0;
    std::vector<int> members;  // container indexes, in the group's order
    bool trusted = true;       // every member's figures are
    double weight = 0;         // members' sections, with their safety factors
    double grossWeight = 0;    // and the members' own weight
};

struct ShipmentFigures {
    std::vector<ContainerFigures> containers;  // in ship order
    std::vector<GroupFigures> groups;          // in the ship's order
    bool trusted = true;                       // every container's figures are
    double weight = 0;       // all sections stowed, with their containers' safety factors
    double grossWeight = 0;  // and every container's own weight: the shipment's total weight
    double volume = 0;
    double meanPctVol = 0;   // 0 for a ship without containers
    // The load on deck: every container's sections as weighed and its own
    // weight, at its position.
    LoadBalance balance;
    // Sections not yet stowed, and those of them that break a rule.
    int unstowed = 0;
    std::vector<int> invalidUnstowed;

    // The figures of container i; an empty, untrusted value out of range.
    const ContainerFigures& of(int i) const;
};

// One container's figures as it stands.
ContainerFigures containerFigures(const Container& c, FillDetail detail = FillDetail::placements);
void containerFigures(const Container& c, FillDetail detail, ContainerFigures& out);

// The whole shipment's figures.
ShipmentFigures shipmentFigures(const Carregamento& s, FillDetail detail = FillDetail::placements);
// After a change that reached container i only: its figures anew, then the totals.
void refigureContainer(ShipmentFigures& f, const Carregamento& s, int i, FillDetail detail = FillDetail::placements);
// Groups, totals and the unstowed sections from the containers' figures as they are.
void totalFigures(ShipmentFigures& f, const Carregamento& s);

} // namespace spoolmar
