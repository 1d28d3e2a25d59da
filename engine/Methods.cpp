#include "engine/Methods.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace kestrane {

namespace {

// Each row names only what differs from MethodRow's defaults; GCC 12 warns of every field a
// designated initializer leaves to its default, which is the point here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
constexpr std::array<MethodRow, 4> Rows = {{
    {.Kind = MethodKind::ProjectionGrid,
     .Name = "pa-grid",
     .AreaName = "grid",
     .Label = "projection approximation, covered points of a grid",
     .UsesGrid = true,
     .Make = &MakeProjectionGridCount,
     .Option = "pa",
     .OptionLabel = "projection approximation",
     .ShortLabel = "PA",
     .DefaultUnder = "grid",
     .TakesRadii = true,
     .DefaultRadii = "default"},
    {.Kind = MethodKind::ProjectionExact,
     .Name = "pa-exact",
     .AreaName = "exact",
     .Label = "projection approximation, exact area of the union of the discs",
     .Make = &MakeProjectionExactArea,
     .Option = "pa",
     .OptionLabel = "projection approximation",
     .ShortLabel = "PA",
     .DefaultUnder = "sphere",
     .TakesRadii = true,
     .DefaultRadii = "default"},
    // MOBCAL's hard spheres unless other radii are given.
    {.Kind = MethodKind::HardSphere,
     .Name = "ehss",
     .Label = "exact hard-sphere scattering",
     .Scatters = true,
     .Make = &MakeExactHardSphere,
     .PathsPerRotation = HardSphereRaysPerRotation,
     .Option = "ehss",
     .OptionLabel = "exact hard-sphere scattering",
     .ShortLabel = "EHSS",
     .TakesRadii = true,
     .DefaultRadii = "mobcal-he"},
    // Its atoms' sizes come from the potential. Far below 1 K the particles would take forever to
    // arrive. A looser precision by default: a trajectory costs far more than a projected area.
    {.Kind = MethodKind::Trajectory,
     .Name = "tm",
     .Label = "trajectory method",
     .Scatters = true,
     .Make = &MakeTrajectoryMethod,
     .PathsPerRotation = TrajectoriesPerRotation,
     .Option = "tm",
     .OptionLabel = "trajectory method",
     .ShortLabel = "TM",
     .NeedsCharges = true,
     .NeedsPotential = true,
     .EveryGas = true,
     .DefaultPrecision = 1.0,
     .LowestTemperature = 1.0,
     .HighestTemperature = 100000.0},
}};
#pragma GCC diagnostic pop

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

const MethodRow& FirstMethodOf(std::string_view option) {
    for (const MethodRow& row : Rows)
        if (row.Option == option) return row;
    throw std::invalid_argument("no method answers to " + std::string(option));
}

const MethodRow& MethodOfChoice(std::string_view option, std::string_view area,
                                std::string_view averaging) {
    const MethodRow* only = nullptr;
    int rows = 0;
    for (const MethodRow& row : Rows) {
        if (row.Option != option) continue;
        ++rows;
        only = &row;
        if (!area.empty() ? row.AreaName == area : row.DefaultUnder == averaging) return row;
    }
    if (rows == 1 && area.empty()) return *only;
    throw std::invalid_argument("no method answers to " + std::string(option) +
                                (area.empty() ? "" : " with the area " + std::string(area)) +
                                " under " + std::string(averaging));
}

}  // namespace kestrane
