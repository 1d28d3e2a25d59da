// The sphere averaging: real molecules to a stated precision on one core, how the cost grows
// with the atoms, and how the memory grows with the directions.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <random>
#include <string>

#include "engine/CollisionGeometry.h"
#include "engine/CrossSection.h"
#include "model/AtomStyles.h"
#include "model/RadiusSet.h"
#include "readers/LoadGeometry.h"

namespace kestrane {
namespace {

// A standard-layout XYZ file of the shared data with MOBCAL's helium collision distances.
CollisionAtoms SharedMolecule(const std::string& name, bool& found) {
    MoleculeState state;
    const std::string path = std::string(KESTRANE_SHARED_DATA) + "/" + name;
    const FileText read = ReadFileText(path);
    if (read.Status == ReadStatus::Read)
        CommitGeometry(state, ReadGeometryText(read.Text, GeometryFormat::Abalone));
    found = state.AtomCount > 0;
    if (found) AssignCollisionRadii(state, *BuiltInRadiusSet("mobcal-he"));
    return CollisionAtomsOf(state);
}

CrossSectionSettings SphereSettings() {
    CrossSectionSettings settings;
    settings.Average = Averaging::Sphere;
    settings.Method = MethodKind::ProjectionExact;
    settings.PrecisionPercent = 0.1;
    settings.Threads = 1;
    return settings;
}

// To 0.1 % relative standard error on one thread, as `kestrane-cli sigma --average sphere
// --radii mobcal-he --threads 1` computes it.
void SphereToPrecision(benchmark::State& bench, const char* name) {
    bool found = false;
    const CollisionAtoms atoms = SharedMolecule(name, found);
    if (!found) {
        bench.SkipWithError("the shared data folder is absent");
        return;
    }
    CrossSectionResult result;
    for (auto _ : bench) result = ComputeCrossSection(atoms, SphereSettings());
    bench.counters["sigma"] = result.Mean;
    bench.counters["se_percent"] = 100 * result.StandardError / result.Mean;
    bench.counters["directions"] = static_cast<double>(result.Directions);
}
BENCHMARK_CAPTURE(SphereToPrecision, melittin, "bench/melittin.xyz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SphereToPrecision, ubiquitin, "xyz/ubiquitin.xyz")->Unit(benchmark::kMillisecond);

// A compact random molecule at protein density with collision distances of 2.2 to 2.7 A.
CollisionAtoms CompactAtoms(int count) {
    std::mt19937 random(static_cast<unsigned>(count) + 17);
    const double radius = std::cbrt(3.0 * count / (4.0 * std::numbers::pi * 0.05));
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    CollisionAtoms atoms;
    for (int i = 0; i < count; ++i) {
        double x, y, z;
        do {
            x = unit(random);
            y = unit(random);
            z = unit(random);
        } while (x * x + y * y + z * z > 1.0);
        const double r = random() % 3 == 0 ? 2.2 : 2.7;
        atoms.X.push_back(radius * x);
        atoms.Y.push_back(radius * y);
        atoms.Z.push_back(radius * z);
        atoms.CollisionRadius.push_back(r);
        atoms.CollisionRadiusSq.push_back(r * r);
    }
    return atoms;
}

// The cost per direction as the molecule grows (a fixed 64 directions).
void SpherePerDirection(benchmark::State& bench) {
    const CollisionAtoms atoms = CompactAtoms(static_cast<int>(bench.range(0)));
    CrossSectionSettings settings = SphereSettings();
    settings.Directions = 64;
    for (auto _ : bench) benchmark::DoNotOptimize(ComputeCrossSection(atoms, settings).Mean);
    bench.SetItemsProcessed(bench.iterations() * 64);
}
BENCHMARK(SpherePerDirection)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->ArgName("atoms")
    ->Unit(benchmark::kMillisecond);

// The whole computation to 0.1 % as the molecule grows: larger molecules are rounder, so they
// need fewer directions.
void SphereToPrecisionBySize(benchmark::State& bench) {
    const CollisionAtoms atoms = CompactAtoms(static_cast<int>(bench.range(0)));
    CrossSectionResult result;
    for (auto _ : bench) result = ComputeCrossSection(atoms, SphereSettings());
    bench.counters["directions"] = static_cast<double>(result.Directions);
}
BENCHMARK(SphereToPrecisionBySize)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->ArgName("atoms")
    ->Unit(benchmark::kMillisecond);

// The heap this program holds and the most it has held since ResetHeapPeak, counted by the
// allocation functions below (the blocks' usable sizes, as glibc gives them).
std::atomic<long long> heapHeld{0}, heapPeak{0};

void ResetHeapPeak() {
    heapPeak.store(heapHeld.load());
}

// The most heap held over one computation of `directions` directions, beyond what was held before.
long long PeakHeapOf(const CollisionAtoms& atoms, long long directions, bool keepAreas) {
    CrossSectionSettings settings = SphereSettings();
    settings.Directions = directions;
    settings.KeepAreas = keepAreas;
    const long long before = heapHeld.load();
    ResetHeapPeak();
    benchmark::DoNotOptimize(ComputeCrossSection(atoms, settings).Mean);
    return heapPeak.load() - before;
}

// One carbon atom, 10^4 and then 10^6 directions on one thread: "growth" is the ratio of the two
// peaks of the heap, near 1 when the memory does not grow with the directions (the areas not kept)
// and towards 100 when it does.
void SphereMemoryByDirections(benchmark::State& bench) {
    const bool keepAreas = bench.range(0) != 0;
    CollisionAtoms atoms;
    atoms.X = atoms.Y = atoms.Z = {0.0};
    atoms.CollisionRadius = {2.9};
    atoms.CollisionRadiusSq = {2.9 * 2.9};
    long long few = 0, many = 0;
    for (auto _ : bench) {
        few = PeakHeapOf(atoms, 10000, keepAreas);
        many = PeakHeapOf(atoms, 1000000, keepAreas);
    }
    bench.counters["peak_kib_1e4"] = static_cast<double>(few) / 1024;
    bench.counters["peak_kib_1e6"] = static_cast<double>(many) / 1024;
    bench.counters["growth"] = static_cast<double>(many) / static_cast<double>(few);
}
BENCHMARK(SphereMemoryByDirections)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("keep_areas")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

void CountAllocation(void* block) {
    const auto size = static_cast<long long>(malloc_usable_size(block));
    const long long held = heapHeld.fetch_add(size, std::memory_order_relaxed) + size;
    long long peak = heapPeak.load(std::memory_order_relaxed);
    while (held > peak && !heapPeak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
}

void CountRelease(void* block) {
    heapHeld.fetch_sub(static_cast<long long>(malloc_usable_size(block)),
                       std::memory_order_relaxed);
}

}  // namespace kestrane

// The program's allocation functions, counting the heap for SphereMemoryByDirections; the array,
// sized and nothrow forms come to these.
void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    kestrane::CountAllocation(block);
    return block;
}

void operator delete(void* block) noexcept {
    if (block == nullptr) return;
    kestrane::CountRelease(block);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}
