#pragma once
// Measuring the projected area of given orientations, one at a time or many on several threads.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/AtomRotation.h"
#include "engine/GridMeasurement.h"
#include "engine/ProjectionGrid.h"
#include "model/MoleculeState.h"

namespace kestrane {

struct Orientation {
    double Alpha = 0.0;  // radians, about the x axis
    double Beta = 0.0;   // radians, about the turned y axis
};

// What a measurement reads of the molecule: AtomCount entries of each, a missing entry read as 0.
struct MeasuredAtoms {
    std::vector<double> X, Y, Z, CollisionRadiusSq;
};
MeasuredAtoms AtomsForMeasurement(const MoleculeState& state);
// The same into out, reusing its storage: a scan reads the molecule afresh for every orientation.
void AtomsForMeasurement(const MoleculeState& state, MeasuredAtoms& out);

// The first count entries of values into out, a missing entry read as 0.
template <typename T>
void CopyPadded(const std::vector<T>& values, std::size_t count, std::vector<T>& out) {
    out.assign(values.begin(), values.begin() + std::min(count, values.size()));
    out.resize(count, T{});
}

// Workspace of one thread: turns the atoms and counts the covered grid points. Turning is quickest
// when consecutive orientations share their Alpha, as along a scan's row.
class OrientationMeter {
  public:
    std::int64_t CountCovered(const MeasuredAtoms& atoms, std::span<const double> samples,
                              Orientation orientation);

    // The same in two steps, for a caller that shows the turned atoms in between.
    const TurnedAtoms& Turn(const MeasuredAtoms& atoms, Orientation orientation);
    std::int64_t CountTurned(const MeasuredAtoms& atoms, std::span<const double> samples);

  private:
    AtomTurner turner_;
    TurnedAtoms turned_;
    ProjectedAreaMeter meter_;
};

}  // namespace kestrane
