#pragma once
// One classical trajectory of a gas particle past a fixed ion, in the ion's frame with the reduced
// mass as the unit of mass: the particle comes in along +Z at impact point (bx, by) with the given
// collision energy and leaves along some direction; the deflection is what the momentum-transfer
// cross-section needs. Integrated by the Dormand-Prince 5(4) pair with control of the local error.

#include "engine/trajectory/IonGasPotential.h"
#include "engine/trajectory/IonTree.h"

namespace kestrane {

struct TrajectoryLimits {
    double StartDistance = 0.0;  // the particle starts at z = -StartDistance
    double ExitRadius = 0.0;     // and has left once this far from the origin and receding
    double Tolerance = 1e-5;     // local error per step, in angstrom and in units of the speed
    long long MaxSteps = 200000;
    // The farthest atom centre from the origin, angstrom. Within reach of the atoms a step is no
    // longer than MaxStepNearAtoms: where the ion's field is weak the error control alone would
    // let a fast particle step over a steep wall it never sampled.
    double IonRadius = 0.0;
};

// Inside IonRadius plus this, a step spans at most this many angstrom, so that its stages, at most
// half a step apart, cannot straddle an atom's wall (no real atom's is below 1 angstrom).
inline constexpr double MaxStepNearAtoms = 2.0;

struct TrajectoryOutcome {
    double CosDeflection = 1.0;  // cos of the angle between the final and initial velocities
    double EnergyDrift = 0.0;    // |final total energy - initial| / collision energy
    long long Steps = 0;
    bool Completed = false;  // false: MaxSteps reached (an orbiting particle)
};

// The particle's path from (bx, by, -StartDistance) with speed sqrt(2 energy) along +Z.
// With a tree of the same ion, each step sums the atoms near it exactly and the far boxes grouped
// (IonTree); the energy drift is then measured with the grouped potential whose steps the speed
// takes up, so that it is the integrator's own.
TrajectoryOutcome FlyPast(const IonGasPotential& ion, double energy, double bx, double by,
                          const TrajectoryLimits& limits, const IonTree* tree = nullptr);

// The state of a particle, for following one path both ways in the tests.
struct PhaseState {
    double X = 0, Y = 0, Z = 0, Vx = 0, Vy = 0, Vz = 0;
};

// Integrates from the state until ExitRadius is passed outward (or MaxSteps); the final state is
// left in state.
TrajectoryOutcome Integrate(const IonGasPotential& ion, PhaseState& state,
                            const TrajectoryLimits& limits, const IonTree* tree = nullptr);

}  // namespace kestrane
