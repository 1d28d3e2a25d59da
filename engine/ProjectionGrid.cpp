#include "engine/ProjectionGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>

namespace kestrane {

double ProjectionFrameWidth(const MoleculeState& state) {
    const int count = state.AtomCount;
    const long double logCount = std::log(static_cast<long double>(count));
    // The exponential of -inf (no atoms) comes out as NaN on the original arithmetic, not as 0.
    if (!std::isfinite(logCount)) return std::numeric_limits<double>::quiet_NaN();
    const double powerLaw = static_cast<double>(10.0L * std::exp(0.4L * logCount));

    long double farthest = -1.0L;
    const auto at = [](const std::vector<double>& values, std::size_t i) {
        return i < values.size() ? static_cast<long double>(values[i]) : 0.0L;
    };
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        const long double x = at(state.X, i), y = at(state.Y, i), z = at(state.Z, i);
        const long double edge =
            std::sqrt(x * x + y * y + z * z) + std::fabs(at(state.CollisionRadius, i));
        // An edge whose doubled distance is no double would make the frame infinite, and such a
        // frame counts nothing at all; it is left out like a non-finite value.
        if (std::isfinite(static_cast<double>(2.0L * edge))) farthest = std::max(farthest, edge);
    }
    const double enclosing = static_cast<double>(2.0L * farthest);
    return enclosing > powerLaw ? enclosing : powerLaw;
}

ProjectionGrid MakeProjectionGrid(double frameWidth, int gridSteps) {
    ProjectionGrid grid;
    grid.FrameWidth = frameWidth;
    grid.GridStep = static_cast<double>(static_cast<long double>(frameWidth) / gridSteps);
    // The product of the step counts is a 32-bit integer, as the original formed it.
    const auto cells = static_cast<std::int32_t>(static_cast<std::uint32_t>(
        static_cast<std::int64_t>(gridSteps) * static_cast<std::int64_t>(gridSteps)));
    grid.CellArea = static_cast<double>(static_cast<long double>(frameWidth) * frameWidth / cells);
    return grid;
}

std::vector<double> SampleCoordinates(double frameWidth, double gridStep) {
    std::vector<double> samples;
    const long double half = static_cast<long double>(frameWidth) / 2;
    double coordinate = static_cast<double>(-static_cast<long double>(frameWidth) / 2);
    while (half > coordinate) {
        samples.push_back(coordinate);
        const double next = static_cast<double>(static_cast<long double>(coordinate) + gridStep);
        if (!(next > coordinate)) break;  // the literal loop would never end
        coordinate = next;
    }
    return samples;
}

double CellAreaSums::SumOf(double cellArea, std::int64_t count) {
    const auto bits = std::bit_cast<std::uint64_t>(cellArea);
    if (sums_.empty() || bits != areaBits_) {
        sums_.assign(1, 0.0);
        areaBits_ = bits;
    }
    if (count < 0) count = 0;
    while (static_cast<std::int64_t>(sums_.size()) <= count)
        sums_.push_back(static_cast<double>(static_cast<long double>(sums_.back()) + cellArea));
    return sums_[static_cast<std::size_t>(count)];
}

}  // namespace kestrane
