// Trajectory-method paths past a large ion: through the tree that groups the far atoms, against
// the full sum over every atom. The counter full/grouped is the ratio of their times for the same
// paths.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "engine/trajectory/IonTree.h"
#include "engine/trajectory/Trajectory.h"

namespace kestrane {
namespace {

constexpr double ThermalEnergy = 8.617333262e-5 * 300.0;  // eV

// A globule at a protein's density (0.11 atoms per cubic angstrom), carbons and hydrogens with
// MOBCAL's helium parameters, a charge of 4 spread evenly; nitrogen's sites if asked.
IonGasPotential Globule(int count, bool nitrogen) {
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const double radius = std::cbrt(3.0 * count / (4.0 * std::numbers::pi * 0.11));
    IonGasPotential ion;
    while (static_cast<int>(ion.X.size()) < count) {
        const double x = unit(random), y = unit(random), z = unit(random);
        if (x * x + y * y + z * z > 1.0) continue;
        ion.X.push_back(radius * x);
        ion.Y.push_back(radius * y);
        ion.Z.push_back(radius * z);
        const bool carbon = ion.X.size() % 2 == 0;
        ion.FourEpsilon.push_back(4 * (carbon ? 1.34e-3 : 0.65e-3));
        ion.Sigma6.push_back(std::pow(carbon ? 3.043 : 2.38, 6));
        ion.Charge.push_back(4.0 / count);
    }
    ion.HalfPolarizability = 0.5 * (nitrogen ? 1.7403 : 0.204956) * 14.3996454784;
    if (nitrogen) {
        ion.HalfBond = 0.549;
        ion.AtomCharge = -0.4825;
        ion.CentreCharge = 0.965;
        ion.WeightEnergy = ThermalEnergy;
    }
    return ion;
}

// A fixed set of paths: thermal energies, impact parameters across the globule.
double FlyAll(const IonGasPotential& ion, const IonTree* tree) {
    TrajectoryLimits limits;
    limits.StartDistance = 90.0;
    limits.ExitRadius = 90.0;
    double sum = 0.0;
    for (const double energy : {0.5 * ThermalEnergy, 2.0 * ThermalEnergy})
        for (const double b : {0.0, 5.0, 10.0, 15.0, 20.0, 25.0})
            sum += FlyPast(ion, energy, b, 0.4 * b, limits, tree).CosDeflection;
    return sum;
}

void BM_PathsPastALargeIon(benchmark::State& state) {
    const IonGasPotential ion =
        Globule(static_cast<int>(state.range(0)), state.range(1) != 0);
    const IonTree tree(ion);
    for (auto _ : state) benchmark::DoNotOptimize(FlyAll(ion, &tree));
    // The same paths summed over every atom, timed once each way for the ratio.
    const auto time = [&](const IonTree* with) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(FlyAll(ion, with));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const double grouped = time(&tree), full = time(nullptr);
    state.counters["full/grouped"] = full / grouped;
}
BENCHMARK(BM_PathsPastALargeIon)
    ->ArgNames({"atoms", "nitrogen"})
    ->Args({200, 0})
    ->Args({1200, 0})
    ->Args({1200, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrane
