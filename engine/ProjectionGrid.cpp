#include "engine/ProjectionGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>

namespace kestrane {

namespace {

// 10 * count^0.4 as the original forms it; NaN for no atoms.
double PowerLawWidth(std::size_t count) {
    const long double logCount = std::log(static_cast<long double>(count));
    // The exponential of -inf (no atoms) comes out as NaN on the original arithmetic, not as 0.
    if (!std::isfinite(logCount)) return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(10.0L * std::exp(0.4L * logCount));
}

struct Discs {
    std::span<const double> X, Y, Z, Radius;
    std::size_t Count;
    long double At(std::span<const double> values, std::size_t i) const {
        return i < values.size() ? static_cast<long double>(values[i]) : 0.0L;
    }
    // The distance of the far edge of disc i from the given centre.
    long double Edge(std::size_t i, long double cx, long double cy, long double cz) const {
        const long double x = At(X, i) - cx, y = At(Y, i) - cy, z = At(Z, i) - cz;
        return std::sqrt(x * x + y * y + z * z) + std::fabs(At(Radius, i));
    }
    bool Finite(std::size_t i) const {
        return std::isfinite(At(X, i)) && std::isfinite(At(Y, i)) && std::isfinite(At(Z, i)) &&
               std::isfinite(At(Radius, i));
    }
    // An edge whose doubled distance is no double would make the frame infinite, and such a
    // frame counts nothing at all; it is left out like a non-finite value.
    static bool Usable(long double edge) { return std::isfinite(static_cast<double>(2.0L * edge)); }
};

double EnclosingWidth(const Discs& discs, long double cx, long double cy, long double cz) {
    long double farthest = -1.0L;
    for (std::size_t i = 0; i < discs.Count; ++i) {
        const long double edge = discs.Edge(i, cx, cy, cz);
        if (Discs::Usable(edge)) farthest = std::max(farthest, edge);
    }
    return static_cast<double>(2.0L * farthest);
}

// The centre of the smallest box holding the discs taken; the origin when there is none. The
// grid's frame takes the usable discs; a frame always centred takes every finite one, as a
// molecule far out is measured about its own centre. Half-widths throughout, so that no sum
// leaves the range of doubles wherever the discs lie.
FramePlacement BoxCentre(const Discs& discs, bool everyFiniteDisc) {
    long double low[3] = {INFINITY, INFINITY, INFINITY},
                high[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (std::size_t i = 0; i < discs.Count; ++i) {
        if (!(everyFiniteDisc ? discs.Finite(i) : Discs::Usable(discs.Edge(i, 0, 0, 0)))) continue;
        const long double r = std::fabs(discs.At(discs.Radius, i)) / 2;
        const long double c[3] = {discs.At(discs.X, i) / 2, discs.At(discs.Y, i) / 2,
                                  discs.At(discs.Z, i) / 2};
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], c[axis] - r);
            high[axis] = std::max(high[axis], c[axis] + r);
        }
    }
    FramePlacement placement;
    if (low[0] <= high[0]) {
        placement.CentreX = static_cast<double>(low[0] + high[0]);
        placement.CentreY = static_cast<double>(low[1] + high[1]);
        placement.CentreZ = static_cast<double>(low[2] + high[2]);
    }
    return placement;
}

FramePlacement Place(const Discs& discs, bool alwaysCentre) {
    const double powerLaw = PowerLawWidth(discs.Count);
    if (std::isnan(powerLaw)) return {0.0, 0.0, 0.0, powerLaw};
    FramePlacement placement;
    double enclosing = EnclosingWidth(discs, 0, 0, 0);
    if (alwaysCentre || enclosing > powerLaw) {
        placement = BoxCentre(discs, alwaysCentre);
        enclosing = EnclosingWidth(discs, placement.CentreX, placement.CentreY, placement.CentreZ);
    }
    placement.FrameWidth = enclosing > powerLaw ? enclosing : powerLaw;
    return placement;
}

Discs DiscsOf(std::span<const double> x, std::span<const double> y, std::span<const double> z,
              std::span<const double> radius) {
    return {x, y, z, radius, x.size()};
}

}  // namespace

FramePlacement PlaceInFrame(std::span<const double> x, std::span<const double> y,
                            std::span<const double> z, std::span<const double> collisionRadius) {
    return Place(DiscsOf(x, y, z, collisionRadius), false);
}

FramePlacement CentredFrame(std::span<const double> x, std::span<const double> y,
                            std::span<const double> z, std::span<const double> collisionRadius) {
    return Place(DiscsOf(x, y, z, collisionRadius), true);
}

FramePlacement PlaceInFrame(const MoleculeState& state) {
    const Discs discs{state.X, state.Y, state.Z, state.CollisionRadius,
                      static_cast<std::size_t>(std::max(state.AtomCount, 0))};
    return Place(discs, false);
}

double ProjectionFrameWidth(const MoleculeState& state) {
    return PlaceInFrame(state).FrameWidth;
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

GridFit FitOfGrid(const ProjectionGrid& grid, const FramePlacement& placement,
                  std::span<const double> x, std::span<const double> y, std::span<const double> z,
                  std::span<const double> collisionRadius) {
    const Discs discs = DiscsOf(x, y, z, collisionRadius);
    GridFit fit;
    fit.CellWidth = grid.GridStep;
    for (std::size_t i = 0; i < discs.Count; ++i) {
        const double radius = static_cast<double>(std::fabs(discs.At(discs.Radius, i)));
        if (!std::isfinite(radius)) continue;  // an infinite disc covers the whole frame
        if (radius > 0.0 && (std::isnan(fit.SmallestDisc) || 2.0 * radius < fit.SmallestDisc))
            fit.SmallestDisc = 2.0 * radius;
        // The frame holds every disc it could, the same test as its placement.
        if (!Discs::Usable(discs.Edge(i, placement.CentreX, placement.CentreY, placement.CentreZ)))
            ++fit.DiscsOutside;
    }
    fit.TooCoarse = fit.CellWidth > fit.SmallestDisc / 2;
    return fit;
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
