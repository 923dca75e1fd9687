#pragma once
#include "core/calc/FillCalculation.h"

// The state machine behind calculateFill, open to the search for what still
// fits, which looks at the figures before every position; internal to the
// calculations.
namespace spoolmar {

class Winding;

// Told before each position is placed.
class PlacementObserver {
public:
    virtual void beforePlacement(Winding& w) = 0;

protected:
    ~PlacementObserver() = default;
};

// Where a winding stands between two sections: with the same container
// inputs, a winding resumed from it goes on exactly as the one it was taken
// from (the search over many loads winds a shared beginning once).
struct WindingState {
    int pos = 0, count = 0, dir = 1, usable = 0, rows = 0, R0 = 0, layer = 0, rem = 0, placed = 0;
    double R = 0, E = 0, H = 0, peso = 0;
    double base = 0;  // reel: radius where the current layer began
    double mbr = 0;   // minimum bend radius of the section being wound
};

class Winding {
public:
    // out is cleared and filled; it must outlive the winding.
    Winding(const ContainerInputs& c, FillDetail detail, FillResult& out, PlacementObserver* observer = nullptr);

    // Winds the next section in stowing order.
    void add(const SectionInput& s);
    // Places one more position of the last section's pipe after everything wound.
    void placeNext(bool turn);
    // Stores the figures of the winding as it stands (also the end of a calculation).
    void storeFigures();

    // The state after the sections added so far, and a winding of the same
    // inputs taken back to one. A resumed winding lists in its result only the
    // sections added after it; its figures are those of the whole winding.
    WindingState state() const { return at_; }
    void resume(const WindingState& s) { at_ = s; }
    // The height storeFigures would give as the winding stands. It never falls
    // as more is wound while no pipe has a negative diameter.
    double height() const;

    // Millimetres of the current section still to wind; may be set to 0 to end it.
    int& remaining() { return at_.rem; }
    // Positions placed so far.
    int placed() const { return at_.placed; }
    const FillResult& result() const { return out_; }

private:
    void place(bool turn, int section);

    // Inputs, made finite and bounded.
    bool reel_;
    bool fromOuterWall_;
    double dExt_, dInt_, larg_, redI_, redE_, sup_, fVol_, fPeso_;

    FillDetail detail_;
    FillResult& out_;
    PlacementObserver* observer_;

    // Where the winding stands: all that changes as it goes on.
    WindingState at_;
};

} // namespace spoolmar
