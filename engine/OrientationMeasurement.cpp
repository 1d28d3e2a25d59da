/*
 * Copies a molecule's coordinates and squared radii into plain arrays, turns them by an
 * orientation and counts the grid points their discs cover. The turned coordinates stay in the
 * meter, so a count uses whatever the last turn left there.
 */
#include "engine/OrientationMeasurement.h"

#include <algorithm>
#include <cstddef>

namespace kestrane {
MeasuredAtoms AtomsForMeasurement(const MoleculeState& state) {
    MeasuredAtoms atoms;
    AtomsForMeasurement(state, atoms);
    return atoms;
}

void AtomsForMeasurement(const MoleculeState& state, MeasuredAtoms& out) {
    // A negative AtomCount becomes 0 here; cast directly, it would turn into a huge size.
    const auto count = static_cast<std::size_t>(std::max(state.AtomCount, 0));
    CopyPadded(state.X, count, out.X);
    CopyPadded(state.Y, count, out.Y);
    CopyPadded(state.Z, count, out.Z);
    CopyPadded(state.CollisionRadiusSq, count, out.CollisionRadiusSq);
}

std::int64_t OrientationMeter::CountCovered(const MeasuredAtoms& atoms,
                                            std::span<const double> samples,
                                            Orientation orientation) {
    Turn(atoms, orientation);
    return CountTurned(atoms, samples);
}

const TurnedAtoms& OrientationMeter::Turn(const MeasuredAtoms& atoms, Orientation orientation) {
    turner_.Turn(atoms.X, atoms.Y, atoms.Z, orientation.Alpha, orientation.Beta, turned_);
    return turned_;
}

// The atoms must be those last given to Turn: their squared radii are matched by index with
// turned_.
std::int64_t OrientationMeter::CountTurned(const MeasuredAtoms& atoms,
                                           std::span<const double> samples) {
    return meter_.CountCovered(turned_.X, turned_.Y, atoms.CollisionRadiusSq, samples);
}

}  // namespace kestrane
