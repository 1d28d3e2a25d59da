#include "engine/Methods.h"

#include <algorithm>
#include <array>

namespace kestrane {

namespace {

constexpr std::array<MethodRow, 4> Rows = {{
    {MethodKind::ProjectionGrid, "pa-grid", "grid",
     "projection approximation, covered points of a grid", true, false, &MakeProjectionGridCount},
    {MethodKind::ProjectionExact, "pa-exact", "exact",
     "projection approximation, exact area of the union of the discs", false, false,
     &MakeProjectionExactArea},
    {MethodKind::HardSphere, "ehss", "", "exact hard-sphere scattering", false, true,
     &MakeExactHardSphere, HardSphereRaysPerRotation},
    {MethodKind::Trajectory, "tm", "", "trajectory method", false, true, &MakeTrajectoryMethod,
     TrajectoriesPerRotation},
}};

}  // namespace

ScatteringTally& ScatteringTally::operator+=(const ScatteringTally& other) {
    Trajectories += other.Trajectories;
    Failed += other.Failed;
    WorstEnergyDrift = std::max(WorstEnergyDrift, other.WorstEnergyDrift);
    return *this;
}

std::uint64_t RandomStream::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double RandomStream::Uniform() {
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

std::span<const MethodRow> Methods() {
    return Rows;
}

const MethodRow& MethodOf(MethodKind kind) {
    for (const MethodRow& row : Rows)
        if (row.Kind == kind) return row;
    return Rows.front();
}

std::optional<MethodKind> MethodNamed(std::string_view name) {
    for (const MethodRow& row : Rows)
        if (row.Name == name || (!row.AreaName.empty() && row.AreaName == name)) return row.Kind;
    return std::nullopt;
}

}  // namespace kestrane
