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
#include "model/Units.h"

namespace kestrane {
namespace {

constexpr double ThermalEnergy = BoltzmannEvPerKelvin * 300.0;  // eV

// A globule at a protein's density (0.11 atoms per cubic angstrom), carbons and hydrogens with
// MOBCAL's helium parameters, a charge of 4 spread evenly; helium or nitrogen as the program's
// default potentials make them.
IonGasPotential Globule(int count, bool nitrogen) {
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const double radius = std::cbrt(3.0 * count / (4.0 * std::numbers::pi * 0.11));
    std::vector<double> ax, ay, az, charge, epsilon, sigma;
    while (static_cast<int>(ax.size()) < count) {
        const double x = unit(random), y = unit(random), z = unit(random);
        if (x * x + y * y + z * z > 1.0) continue;
        ax.push_back(radius * x);
        ay.push_back(radius * y);
        az.push_back(radius * z);
        const bool carbon = ax.size() % 2 == 0;
        epsilon.push_back(carbon ? 1.34e-3 : 0.65e-3);
        sigma.push_back(carbon ? 3.043 : 2.38);
        charge.push_back(4.0 / count);
    }
    const Gas gas = *FindGas(nitrogen ? "n2" : "he");
    return MakeIonGasPotential({ax, ay, az, charge, epsilon, sigma}, gas, 300.0);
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
    const IonGasPotential ion = Globule(static_cast<int>(state.range(0)), state.range(1) != 0);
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
