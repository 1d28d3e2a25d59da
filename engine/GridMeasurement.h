#pragma once
// The projected area of one turned orientation: the grid points covered by at least one collision
// disc. Exactly the points that testing every point against every atom finds, at a cost that grows
// with the atoms times the rows they cross.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kestrane {

// The hit test of a sample point (u, v) against a disc, at extended precision.
inline bool PointCovered(double u, double v, double rotatedY, double rotatedX,
                         double collisionRadiusSq) {
    const long double du = static_cast<long double>(u) - rotatedY;
    const long double dv = static_cast<long double>(v) - rotatedX;
    return du * du + dv * dv <= static_cast<long double>(collisionRadiusSq);
}

// Reusable workspace; one per thread.
class ProjectedAreaMeter {
  public:
    // Points (samples[a], samples[b]) with a along rotatedY and b along rotatedX, covered by any
    // atom 0..n-1, n being the shortest of the three spans.
    std::int64_t CountCovered(std::span<const double> rotatedX, std::span<const double> rotatedY,
                              std::span<const double> collisionRadiusSq,
                              std::span<const double> samples);

  private:
    struct Axis;
    void CoverDisc(const Axis& axis, double rotatedY, double rotatedX, double radiusSq);
    void CoverPointByPoint(std::span<const double> samples, double rotatedY, double rotatedX,
                           double radiusSq);
    void SetRun(std::size_t row, std::size_t first, std::size_t last);

    std::vector<std::uint64_t> bits_;  // one row of bits per sample along rotatedY
    std::size_t words_ = 0;
    std::size_t firstRow_ = 0, lastRow_ = 0;  // rows that may hold set bits
};

}  // namespace kestrane
