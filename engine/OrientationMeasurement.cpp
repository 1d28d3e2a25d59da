#include "engine/OrientationMeasurement.h"

#include <algorithm>
#include <cstddef>

#include "engine/WorkerPool.h"

namespace kestrane {
MeasuredAtoms AtomsForMeasurement(const MoleculeState& state) {
    MeasuredAtoms atoms;
    AtomsForMeasurement(state, atoms);
    return atoms;
}

void AtomsForMeasurement(const MoleculeState& state, MeasuredAtoms& out) {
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

std::int64_t OrientationMeter::CountTurned(const MeasuredAtoms& atoms,
                                           std::span<const double> samples) {
    return meter_.CountCovered(turned_.X, turned_.Y, atoms.CollisionRadiusSq, samples);
}

std::vector<std::int64_t> CountOrientations(const MeasuredAtoms& atoms, const ProjectionGrid& grid,
                                            std::span<const Orientation> orientations,
                                            int threads) {
    const std::vector<double> samples = SampleCoordinates(grid.FrameWidth, grid.GridStep);
    std::vector<std::int64_t> counts(orientations.size(), 0);
    const int workers =
        std::clamp(threads, 1, static_cast<int>(std::max<std::size_t>(orientations.size(), 1)));
    std::vector<OrientationMeter> meters(static_cast<std::size_t>(workers));
    const auto measure = [&](std::size_t index, int worker) {
        counts[index] = meters[static_cast<std::size_t>(worker)].CountCovered(atoms, samples,
                                                                              orientations[index]);
    };
    if (workers == 1) {
        for (std::size_t index = 0; index < orientations.size(); ++index) measure(index, 0);
    } else {
        WorkerPool pool(workers);
        pool.Run(orientations.size(), measure);
    }
    return counts;
}

std::vector<double> MeasureOrientations(const MoleculeState& state, const ProjectionGrid& grid,
                                        std::span<const Orientation> orientations, int threads) {
    const std::vector<std::int64_t> counts =
        CountOrientations(AtomsForMeasurement(state), grid, orientations, threads);
    CellAreaSums sums;
    std::vector<double> sigmas;
    sigmas.reserve(counts.size());
    for (const std::int64_t count : counts) sigmas.push_back(sums.SumOf(grid.CellArea, count));
    return sigmas;
}

}  // namespace kestrane
