// The fast grid measurement against the literal loops, whole scans, and scans on several threads.

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "LiteralScan.h"
#include "engine/AtomRotation.h"
#include "engine/CollisionGeometry.h"
#include "engine/CrossSection.h"
#include "engine/GridMeasurement.h"
#include "engine/MoleculePicture.h"
#include "engine/OrientationMeasurement.h"
#include "engine/OrientationScan.h"
#include "engine/ProjectionGrid.h"
#include "model/AtomStyles.h"

namespace kestrane {
namespace {

// A compact random molecule of C, N, O and H about the origin, at about the density of a protein.
MoleculeState CompactMolecule(int atoms) {
    // The same count gives the same molecule, so the fast and literal benchmarks of one size work
    // on identical atoms.
    std::mt19937 random(static_cast<unsigned>(atoms));
    // The radius of a ball that holds the atoms at 0.05 per cubic angstrom: 10 atoms give the cube
    // root of about 47.7, or 3.63 angstrom.
    const double radius = std::cbrt(3.0 * atoms / (4.0 * std::numbers::pi * 0.05));
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    // Carbon stands twice, so about two atoms in five are carbon and one in five each is nitrogen,
    // oxygen and hydrogen.
    const int elements[] = {6, 6, 7, 8, 1};
    MoleculeState state;
    for (int i = 0; i < atoms; ++i) {
        double x, y, z;
        // Draws again until the point lies in the unit ball; scaling is left until after, so the
        // test does not depend on the molecule's size.
        do {
            x = unit(random);
            y = unit(random);
            z = unit(random);
        } while (x * x + y * y + z * z > 1.0);
        state.AtomicNumber.push_back(elements[random() % 5]);
        state.X.push_back(radius * x);
        state.Y.push_back(radius * y);
        state.Z.push_back(radius * z);
    }
    state.AtomCount = atoms;
    // No radii are set above, so the collision radii that the benchmarks read have to come from
    // these two calls, made once the elements, coordinates and count are in place.
    AssignAtomStyles(state);
    PrepareAtoms(state, 1, "1.2", '.');
    return state;
}

// What measuring one fixed orientation needs, prepared outside the timed loops: the fast benchmark
// reads Samples, the literal one reads Grid.
struct Orientated {
    MoleculeState State;
    ProjectionGrid Grid;
    TurnedAtoms Turned;
    std::vector<double> Samples;
};

Orientated TurnCompactMolecule(int atoms, int steps) {
    // The state comes first because the frame width, and through it the grid and the samples, is
    // worked out from it.
    Orientated result{CompactMolecule(atoms), {}, {}, {}};
    result.Grid = MakeProjectionGrid(ProjectionFrameWidth(result.State), steps);
    TurnAtoms(result.State.X, result.State.Y, result.State.Z, 0.7, 1.9, result.Turned);
    result.Samples = SampleCoordinates(result.Grid.FrameWidth, result.Grid.GridStep);
    return result;
}

// Times the count of covered points alone; the turning and the sample coordinates are already
// done.
void FastMeasurement(benchmark::State& bench) {
    const Orientated molecule =
        TurnCompactMolecule(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
    ProjectedAreaMeter meter;
    for (auto _ : bench)
        benchmark::DoNotOptimize(meter.CountCovered(molecule.Turned.X, molecule.Turned.Y,
                                                    molecule.State.CollisionRadiusSq,
                                                    molecule.Samples));
}

// The literal loops take the frame width, step and cell area on each call instead of the prepared
// samples, and give a sigma where the fast meter gives a count.
void LiteralMeasurement(benchmark::State& bench) {
    const Orientated molecule =
        TurnCompactMolecule(static_cast<int>(bench.range(0)), static_cast<int>(bench.range(1)));
    for (auto _ : bench)
        benchmark::DoNotOptimize(literal::OrientationSigma(
            molecule.Turned.X, molecule.Turned.Y, molecule.State.CollisionRadiusSq,
            static_cast<std::size_t>(molecule.State.AtomCount), molecule.Grid.FrameWidth,
            molecule.Grid.GridStep, molecule.Grid.CellArea));
}

BENCHMARK(FastMeasurement)
    ->ArgsProduct({{10, 200, 2000}, {300, 1000}})
    ->ArgNames({"atoms", "steps"})
    ->Unit(benchmark::kMicrosecond);
// The arguments match FastMeasurement's, so the rows pair up, but these times are in milliseconds
// and those in microseconds. At least half a second is spent on each row.
BENCHMARK(LiteralMeasurement)
    ->ArgsProduct({{10, 200, 2000}, {300, 1000}})
    ->ArgNames({"atoms", "steps"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

// Turning the atoms for one orientation, at extended precision.
void TurnAtomsOnce(benchmark::State& bench) {
    const MoleculeState state = CompactMolecule(static_cast<int>(bench.range(0)));
    // Kept outside the loop, so each iteration turns into the same object.
    TurnedAtoms turned;
    for (auto _ : bench) {
        TurnAtoms(state.X, state.Y, state.Z, 0.7, 1.9, turned);
        benchmark::DoNotOptimize(turned.X.data());
    }
}
BENCHMARK(TurnAtomsOnce)->Arg(200)->ArgName("atoms")->Unit(benchmark::kMicrosecond);

// One orientation after another in the order of a 100 x 100 scan: Beta steps along a row at fixed
// Alpha, then Alpha steps. Turning and measuring end to end, fast and literal.
Orientation ScanOrder(std::size_t index) {
    constexpr int steps = 100;
    // Index 257 gives row 2 and column 57. The row wraps as well, so index 10000 starts the scan
    // again and the benchmarks may count up without a limit.
    const auto row = static_cast<int>(index / steps % steps),
               column = static_cast<int>(index % steps);
    return {OrientationAngle(0, row, steps), OrientationAngle(0, column, steps)};
}

// Like Orientated, but with the atoms not yet turned, since turning is part of what is timed. The
// meter reads Atoms, the literal loops read State, and both come from the same molecule.
struct Scanned {
    MoleculeState State;
    ProjectionGrid Grid;
    MeasuredAtoms Atoms;
    std::vector<double> Samples;
};

// Expects two arguments in this order: the atoms, then the grid steps.
Scanned ScannedMolecule(const benchmark::State& bench) {
    Scanned result{CompactMolecule(static_cast<int>(bench.range(0))), {}, {}, {}};
    result.Grid =
        MakeProjectionGrid(ProjectionFrameWidth(result.State), static_cast<int>(bench.range(1)));
    result.Atoms = AtomsForMeasurement(result.State);
    result.Samples = SampleCoordinates(result.Grid.FrameWidth, result.Grid.GridStep);
    return result;
}

void FastOrientation(benchmark::State& bench) {
    const Scanned molecule = ScannedMolecule(bench);
    // One meter and one rising index serve the whole run, so successive calls see neighbouring
    // orientations, as in a scan.
    OrientationMeter meter;
    std::size_t index = 0;
    for (auto _ : bench)
        benchmark::DoNotOptimize(
            meter.CountCovered(molecule.Atoms, molecule.Samples, ScanOrder(index++)));
}

void LiteralOrientation(benchmark::State& bench) {
    const Scanned molecule = ScannedMolecule(bench);
    TurnedAtoms turned;
    std::size_t index = 0;
    for (auto _ : bench) {
        // Takes the orientations in the same order as FastOrientation, so the two timings cover
        // the same kind of work.
        const Orientation orientation = ScanOrder(index++);
        TurnAtoms(molecule.State.X, molecule.State.Y, molecule.State.Z, orientation.Alpha,
                  orientation.Beta, turned);
        benchmark::DoNotOptimize(literal::OrientationSigma(
            turned.X, turned.Y, molecule.State.CollisionRadiusSq,
            static_cast<std::size_t>(molecule.State.AtomCount), molecule.Grid.FrameWidth,
            molecule.Grid.GridStep, molecule.Grid.CellArea));
    }
}

// The turning alone, as the meter does it for a scan.
void MeterTurn(benchmark::State& bench) {
    // The steps shape only the grid and samples, which the turning does not read; they are passed
    // because ScannedMolecule asks for them.
    const Scanned molecule = ScannedMolecule(bench);
    OrientationMeter meter;
    std::size_t index = 0;
    for (auto _ : bench)
        benchmark::DoNotOptimize(meter.Turn(molecule.Atoms, ScanOrder(index++)).X.data());
}

BENCHMARK(FastOrientation)
    ->Args({200, 300})
    ->ArgNames({"atoms", "steps"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(LiteralOrientation)
    ->Args({200, 300})
    ->ArgNames({"atoms", "steps"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
// With the arguments of FastOrientation, this row can be read as the share of that time spent on
// turning.
BENCHMARK(MeterTurn)->Args({200, 300})->ArgNames({"atoms", "steps"})->Unit(benchmark::kMicrosecond);

// The painting order of one picture: a protein's worth of atoms, every depth its own level.
void PaintingOrder(benchmark::State& bench) {
    const auto atoms = static_cast<std::size_t>(bench.range(0));
    const MoleculeState state = CompactMolecule(static_cast<int>(atoms));
    TurnedAtoms turned;
    TurnAtoms(state.X, state.Y, state.Z, 0.7, 1.9, turned);
    // Every atom has the same radius and color, so the discs differ only in their position and
    // depth.
    const std::vector<double> radii(atoms, 2.9);
    const std::vector<Color> colors(atoms, 0);
    const TurnedMolecule molecule{turned.X, turned.Y, turned.Z, radii, colors, 100.0};
    const PictureValues values = ComputePictureValues(800, 100.0, 30);
    for (auto _ : bench) benchmark::DoNotOptimize(DiscsFarToNear(molecule, values).data());
}
BENCHMARK(PaintingOrder)->Arg(200)->Arg(20000)->ArgName("atoms")->Unit(benchmark::kMillisecond);

// Answers each question of the scan with a constant and drops all its output, so no painting or
// text handling enters the timing. The 300 grid steps of Scan100 are set here.
class QuietHost : public ScanHost {
  public:
    int GridStepsValue() override { return 300; }
    int PictureWidth() override { return 500; }
    int RadiusSliderPosition() override { return 30; }
    void ProcessPendingEvents() override {}
    int AlphaSliderDegrees() override { return 0; }
    int BetaSliderDegrees() override { return 0; }
    bool ShowPicture() override { return false; }
    void PaintMolecule(const TurnedMolecule&, const PictureValues&) override {}
    void SetProgressText(const std::string&) override {}
    void SetScaleText(const std::string&) override {}
    void AppendResultsLine(const std::string&) override {}
};

// A whole scan of 100 orientations at 300 steps, as "Calculate sigma" runs it.
void Scan100(benchmark::State& bench) {
    // Not const: the scan writes its results, MeanSigma among them, into the state. Every
    // iteration scans this same state again.
    MoleculeState state = CompactMolecule(static_cast<int>(bench.range(0)));
    state.OrientationCount = 100;
    QuietHost host;
    for (auto _ : bench) ScanOrientations(state, host, {});
    bench.counters["MeanSigma"] = state.MeanSigma;
}
BENCHMARK(Scan100)->Arg(200)->ArgName("atoms")->Unit(benchmark::kMillisecond);

// 10000 orientations of 200 atoms at 300 steps without a user interface, on one and on two
// threads.
void Scan10000(benchmark::State& bench) {
    // The molecule is fixed at 200 atoms; the benchmark's argument is the number of threads.
    const CollisionAtoms atoms = CollisionAtomsOf(CompactMolecule(200));
    CrossSectionSettings settings;
    settings.OrientationCount = 10000;
    settings.Threads = static_cast<int>(bench.range(0));
    double mean = 0.0;
    for (auto _ : bench) mean = ComputeCrossSection(atoms, settings).Mean;
    // The mean of the last run, shown for each thread count so that the results can be compared
    // along with the times.
    bench.counters["MeanSigma"] = mean;
}
// Wall time is what shows a gain from a second thread, and process CPU time counts the work of all
// threads, not just the calling one. The three iterations are fixed, so no trial runs are made to
// choose a number.
BENCHMARK(Scan10000)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(3);

}  // namespace
}  // namespace kestrane

// Defines main, so it stands outside the namespaces and may appear only once in a program; it runs
// every benchmark registered in that program.
BENCHMARK_MAIN();
