/*
 * Holds the table of measuring methods and the lookups that choose a row from it, along with the
 * random stream and the tally that methods use. The table starts as a copy of the built-in rows,
 * and RegisterMethod may append to it. Each lookup reads it through Rows(), which marks it as
 * read; from then on registration throws, because growing the vector could move rows that callers
 * hold by reference.
 */
#include "engine/Methods.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrane {

namespace {

// Each row names only what differs from MethodRow's defaults; GCC 12 warns of every field a
// designated initializer leaves to its default, which is the point here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
constexpr std::array<MethodRow, 4> BuiltInRows = {{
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

// The built-in rows and any registered before the first look (RegisterMethod). Once read, the
// rows stay as they are, so that the references handed out stay valid.
struct MethodRegistry {
    // A growable copy of the constant table, so that registered rows follow the built-in ones and
    // are searched after them.
    std::vector<MethodRow> Rows{BuiltInRows.begin(), BuiltInRows.end()};
    std::atomic<bool> Read = false;
};

// A function-local static is built on first use, so a namespace-scope initializer in another
// source file can register a row whatever the order in which the files are initialized.
MethodRegistry& Registry() {
    static MethodRegistry registry;
    return registry;
}

// Sets the flag before handing the rows out, so even a lookup that finds nothing ends
// registration.
const std::vector<MethodRow>& Rows() {
    MethodRegistry& registry = Registry();
    registry.Read.store(true, std::memory_order_relaxed);
    return registry.Rows;
}

}  // namespace

// Goes through Registry() and not Rows(), which would set the flag and make the next registration
// throw. The checks all come before the push_back, so a refused row leaves the table as it was.
bool RegisterMethod(const MethodRow& row) {
    MethodRegistry& registry = Registry();
    if (registry.Read.load(std::memory_order_relaxed))
        throw std::logic_error("the method " + std::string(row.Name) +
                               " is registered after the rows were first read");
    for (const MethodRow& known : registry.Rows)
        if (known.Kind == row.Kind || known.Name == row.Name)
            throw std::logic_error("the method " + std::string(row.Name) +
                                   " has the kind or name of " + std::string(known.Name));
    if (!row.Make || row.Option.empty())
        throw std::logic_error("the method " + std::string(row.Name) + " has no maker or option");
    registry.Rows.push_back(row);
    return true;
}

// Counts add up while the drift keeps the larger value, so per-thread tallies can be merged in any
// order.
ScatteringTally& ScatteringTally::operator+=(const ScatteringTally& other) {
    Trajectories += other.Trajectories;
    Failed += other.Failed;
    WorstEnergyDrift = std::max(WorstEnergyDrift, other.WorstEnergyDrift);
    return *this;
}

// The state advances by an odd constant modulo 2^64, so it takes every 64-bit value before
// repeating; the shifts and multiplications then scramble a copy, leaving the state itself a plain
// counter.
std::uint64_t RandomStream::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, which a double holds exactly. The largest result is (2^53 - 1) / 2^53, so
// 1 is never returned.
double RandomStream::Uniform() {
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

std::span<const MethodRow> Methods() {
    return Rows();
}

// A kind that no row has falls back to the first row, pa-grid, instead of throwing as the lookups
// by option do.
const MethodRow& MethodOf(MethodKind kind) {
    for (const MethodRow& row : Rows())
        if (row.Kind == kind) return row;
    return Rows().front();
}

std::optional<MethodKind> MethodNamed(std::string_view name) {
    // Both "pa-grid" and "grid" find the first row. The test for an empty AreaName stops an empty
    // name from matching a row without an area, such as ehss.
    for (const MethodRow& row : Rows())
        if (row.Name == name || (!row.AreaName.empty() && row.AreaName == name)) return row.Kind;
    return std::nullopt;
}

const MethodRow& FirstMethodOf(std::string_view option) {
    for (const MethodRow& row : Rows())
        if (row.Option == option) return row;
    throw std::invalid_argument("no method answers to " + std::string(option));
}

const MethodRow& MethodOfChoice(std::string_view option, std::string_view area,
                                std::string_view averaging) {
    const MethodRow* only = nullptr;
    int rows = 0;
    for (const MethodRow& row : Rows()) {
        if (row.Option != option) continue;
        ++rows;
        only = &row;
        // A given area decides alone and the averaging is ignored: "pa" with "grid" gives pa-grid
        // even under "sphere". Without an area, "pa" under "sphere" gives pa-exact through
        // DefaultUnder.
        if (!area.empty() ? row.AreaName == area : row.DefaultUnder == averaging) return row;
    }
    // Reached by choices such as "tm", whose empty DefaultUnder matches no named averaging: being
    // the option's single row, it is taken. With an area given, "tm" throws instead, since its row
    // measures none.
    if (rows == 1 && area.empty()) return *only;
    throw std::invalid_argument("no method answers to " + std::string(option) +
                                (area.empty() ? "" : " with the area " + std::string(area)) +
                                " under " + std::string(averaging));
}

}  // namespace kestrane
