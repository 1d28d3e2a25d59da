// The exact projected area against the grid count, per orientation: compact random molecules of
// growing size, and melittin seen along several directions.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/AtomRotation.h"
#include "engine/DiscUnionArea.h"
#include "engine/GridMeasurement.h"
#include "engine/ProjectionGrid.h"
#include "model/MoleculeState.h"

namespace kestrane {
namespace {

// Both molecule sources below pick from these two values, so random and file atoms differ only in
// where they lie.
constexpr double kHeavyRadius = 2.7, kHydrogenRadius = 2.2;  // collision radii, angstrom

// Parallel arrays: index i in all four is one atom, so whoever adds an atom must push to each of
// them.
struct Atoms {
    std::vector<double> X, Y, Z, Radius;
};

// Atoms at about a protein's density in a ball, one in five a hydrogen.
Atoms RandomCompactAtoms(int count) {
    // Seeding with the count makes the molecule repeatable, and ExactArea and GridCount measure
    // the same atoms when their counts match.
    std::mt19937 random(static_cast<unsigned>(count));
    // Solves count = 0.05 * (4/3) * pi * r^3 for r: 200 atoms give the cube root of about 955, a
    // ball of radius 9.85 angstrom.
    const double ball = std::cbrt(3.0 * count / (4.0 * std::numbers::pi * 0.05));
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    Atoms atoms;
    while (static_cast<int>(atoms.X.size()) < count) {
        const double x = unit(random), y = unit(random), z = unit(random);
        // Points of the cube outside the unit ball are dropped, which leaves the rest uniform in
        // the ball. The loop counts kept atoms, so a dropped point costs only another draw.
        if (x * x + y * y + z * z > 1.0) continue;
        atoms.X.push_back(ball * x);
        atoms.Y.push_back(ball * y);
        atoms.Z.push_back(ball * z);
        atoms.Radius.push_back(random() % 5 == 0 ? kHydrogenRadius : kHeavyRadius);
    }
    return atoms;
}

// A standard XYZ file: count, comment, then "Symbol x y z". Empty when the file is missing.
Atoms ReadXyz(const std::string& path) {
    Atoms atoms;
    std::ifstream in(path);
    std::size_t count = 0;
    std::string line, symbol;
    // The first getline takes what is left of the count's own line, the second the comment line.
    // With only one, the comment would be read as the first atom.
    if (!(in >> count) || !std::getline(in, line) || !std::getline(in, line)) return {};
    double x, y, z;
    // The count is tested first, so nothing after the last announced atom is read. A file that
    // ends early or has a bad number gives the atoms read so far, without an error.
    while (atoms.X.size() < count && in >> symbol >> x >> y >> z) {
        atoms.X.push_back(x);
        atoms.Y.push_back(y);
        atoms.Z.push_back(z);
        // The match is exact: any symbol other than a capital "H" gets the heavy radius.
        atoms.Radius.push_back(symbol == "H" ? kHydrogenRadius : kHeavyRadius);
    }
    return atoms;
}

// One orientation as the engine measures it: turned atoms, squared radii, and the scan's frame.
struct View {
    TurnedAtoms Turned;
    // Both forms are kept because the exact area takes radii and the grid count takes their
    // squares; preparing them here keeps the squaring out of the timed loops.
    std::vector<double> Radius, RadiusSq;
    double FrameWidth = 0.0;
};

View Look(const Atoms& atoms, double alpha, double beta) {
    View view;
    TurnAtoms(atoms.X, atoms.Y, atoms.Z, alpha, beta, view.Turned);
    view.Radius = atoms.Radius;
    for (const double r : atoms.Radius) view.RadiusSq.push_back(r * r);
    // This state exists only to ask for the frame width. It gets the unturned coordinates, so the
    // width is the same for every alpha and beta of one molecule.
    MoleculeState state;
    state.AtomCount = static_cast<int>(atoms.X.size());
    state.X = atoms.X;
    state.Y = atoms.Y;
    state.Z = atoms.Z;
    state.CollisionRadius = atoms.Radius;
    view.FrameWidth = ProjectionFrameWidth(state);
    return view;
}

// Gives one view per direction, or an empty list when the file is missing or holds no atoms; the
// callers must check for that before they use a view.
std::vector<View> MelittinViews() {
    const Atoms atoms = ReadXyz(std::string(KESTRANE_SHARED_DATA) + "/bench/melittin.xyz");
    std::vector<View> views;
    if (atoms.X.empty()) return views;
    const std::pair<double, double> directions[] = {{0.0, 0.0}, {0.7, 1.9}, {1.3, 0.4}, {2.9, 2.2},
                                                    {0.2, 3.6}, {2.1, 5.0}, {1.6, 1.6}, {3.1, 4.4}};
    for (const auto& [alpha, beta] : directions) views.push_back(Look(atoms, alpha, beta));
    return views;
}

void ExactArea(benchmark::State& bench) {
    const View view = Look(RandomCompactAtoms(static_cast<int>(bench.range(0))), 0.7, 1.9);
    DiscUnionArea area;
    for (auto _ : bench)
        benchmark::DoNotOptimize(area.Area(view.Turned.X, view.Turned.Y, view.Radius));
    // Computed once more after the timed loop, so that the area can be set beside GridCount's for
    // the same atoms: both use the angles 0.7 and 1.9.
    bench.counters["area"] = area.Area(view.Turned.X, view.Turned.Y, view.Radius);
}
BENCHMARK(ExactArea)->Arg(10)->Arg(200)->Arg(2000)->Arg(20000)->ArgName("atoms")->Unit(
    benchmark::kMicrosecond);

void GridCount(benchmark::State& bench) {
    const View view = Look(RandomCompactAtoms(static_cast<int>(bench.range(0))), 0.7, 1.9);
    // The grid and its sample coordinates are made before the loop, so only the counting is timed.
    const ProjectionGrid grid =
        MakeProjectionGrid(view.FrameWidth, static_cast<int>(bench.range(1)));
    const std::vector<double> samples = SampleCoordinates(grid.FrameWidth, grid.GridStep);
    ProjectedAreaMeter meter;
    for (auto _ : bench)
        benchmark::DoNotOptimize(
            meter.CountCovered(view.Turned.X, view.Turned.Y, view.RadiusSq, samples));
    // A count of covered grid points times the area of one cell gives an area in the same unit as
    // the exact one.
    bench.counters["area"] = static_cast<double>(meter.CountCovered(view.Turned.X, view.Turned.Y,
                                                                    view.RadiusSq, samples)) *
                             grid.CellArea;
}
// Runs all four pairs; range(0) is the atoms and range(1) the steps, in the order of the lists.
BENCHMARK(GridCount)
    ->ArgsProduct({{200, 2000}, {300, 1000}})
    ->ArgNames({"atoms", "steps"})
    ->Unit(benchmark::kMicrosecond);

// Each iteration measures every view; "per_view" is the time of one.
void MelittinExact(benchmark::State& bench) {
    const std::vector<View> views = MelittinViews();
    if (views.empty()) return bench.SkipWithError("no melittin.xyz in the shared data");
    DiscUnionArea area;
    for (auto _ : bench)
        for (const View& view : views)
            benchmark::DoNotOptimize(area.Area(view.Turned.X, view.Turned.Y, view.Radius));
    // The flags turn the number of views into time / (views * iterations): if one pass over 8
    // views takes 80 us, the counter shows 10 us.
    bench.counters["per_view"] = benchmark::Counter(
        static_cast<double>(views.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(MelittinExact)->Unit(benchmark::kMicrosecond);

void MelittinGrid(benchmark::State& bench) {
    const std::vector<View> views = MelittinViews();
    if (views.empty()) return bench.SkipWithError("no melittin.xyz in the shared data");
    // The first view's frame serves all of them, since the width comes from the unturned atoms.
    // The empty check above must stay ahead of front().
    const ProjectionGrid grid =
        MakeProjectionGrid(views.front().FrameWidth, static_cast<int>(bench.range(0)));
    const std::vector<double> samples = SampleCoordinates(grid.FrameWidth, grid.GridStep);
    ProjectedAreaMeter meter;
    for (auto _ : bench)
        for (const View& view : views)
            benchmark::DoNotOptimize(
                meter.CountCovered(view.Turned.X, view.Turned.Y, view.RadiusSq, samples));
    bench.counters["per_view"] = benchmark::Counter(
        static_cast<double>(views.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The only argument is the steps, so here they are range(0), not range(1) as in GridCount.
BENCHMARK(MelittinGrid)->Arg(300)->Arg(1000)->ArgName("steps")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrane
