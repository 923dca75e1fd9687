#pragma once

// Where the load stands on deck: the centre of the masses from each
// container's position and what it weighs, and the split between the two
// sides. Positions in metres as the ship holds them: x across the ship,
// positive to starboard (the ship seen from above, bow up), y along it.
// Masses in kilograms as weighed, without safety factors: the margins are
// for the capacities, not for what heels the ship.
namespace spoolmar {

struct LoadBalance {
    double mass = 0;
    double port = 0;       // kg on containers with x < 0
    double starboard = 0;  // kg on containers with x > 0; one on the centre line counts half to each
    double listMoment = 0;  // kg·m, the sum of mass times x: positive heels the ship to starboard
    double trimMoment = 0;  // kg·m, the sum of mass times y

    void add(double x, double y, double kg);
    // The centre across (transverse) and along (longitudinal), m; 0 without mass.
    double centreAcross() const;
    double centreAlong() const;
};

} // namespace spoolmar
