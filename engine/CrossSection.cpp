#include "engine/CrossSection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/WorkerPool.h"
#include "text/TextConversions.h"

namespace kestrane {
namespace {

// Randomly rotated copies of the direction set; the spread of their means gives the standard
// error. More copies give a steadier error estimate, fewer leave more directions to each copy.
constexpr std::size_t ReplicateCount = 8;
constexpr std::size_t FirstSetSize = 32;          // directions per copy to begin with
constexpr std::size_t LargestSetSize = 1u << 21;  // per copy: beyond it the precision is not sought
// Orientations measured per thread between two looks at the stop token.
constexpr std::size_t ChunkPerThread = 16;

// The atoms moved to the frame's centre, with the magnitudes of their radii.
struct PlacedAtoms {
    MeasuredAtoms Measured;
    std::vector<double> Radius;
    std::vector<double> Charge;
    std::vector<double> Epsilon, Sigma;

    MethodAtoms ForMethod() const {
        return {
            Radius,    Measured.CollisionRadiusSq, Charge, Epsilon, Sigma, Measured.X, Measured.Y,
            Measured.Z};
    }
};

PlacedAtoms Place(const CollisionAtoms& atoms, const FramePlacement& placement) {
    PlacedAtoms placed;
    const std::size_t count = atoms.X.size();
    const auto shift = [count](const std::vector<double>& values, double centre,
                               std::vector<double>& out) {
        CopyPadded(values, count, out);
        if (centre != 0.0)
            for (double& value : out)
                value = static_cast<double>(static_cast<long double>(value) - centre);
    };
    shift(atoms.X, placement.CentreX, placed.Measured.X);
    shift(atoms.Y, placement.CentreY, placed.Measured.Y);
    shift(atoms.Z, placement.CentreZ, placed.Measured.Z);
    CopyPadded(atoms.CollisionRadiusSq, count, placed.Measured.CollisionRadiusSq);
    CopyPadded(atoms.CollisionRadius, count, placed.Radius);
    for (double& radius : placed.Radius) radius = std::fabs(radius);
    if (!atoms.Charge.empty()) CopyPadded(atoms.Charge, count, placed.Charge);
    if (!atoms.PairEpsilon.empty()) CopyPadded(atoms.PairEpsilon, count, placed.Epsilon);
    if (!atoms.PairSigma.empty()) CopyPadded(atoms.PairSigma, count, placed.Sigma);
    return placed;
}

// Each worker's copy of the atoms, turned into the orientation it measures.
std::vector<TurnedAtoms> TurnedWorkspaces(int workers, std::size_t atomCount) {
    std::vector<TurnedAtoms> workspaces(static_cast<std::size_t>(workers));
    for (TurnedAtoms& w : workspaces) {
        w.X.resize(atomCount);
        w.Y.resize(atomCount);
        w.Z.resize(atomCount);
    }
    return workspaces;
}

// One method workspace per worker.
std::vector<std::unique_ptr<OrientationMethod>> MethodWorkspaces(
    const CrossSectionSettings& settings, const MethodAtoms& atoms, const ProjectionGrid& grid,
    int workers) {
    const MethodSetup setup{atoms, grid, settings.BufferGas, settings.Temperature};
    std::vector<std::unique_ptr<OrientationMethod>> methods;
    for (int worker = 0; worker < workers; ++worker)
        methods.push_back(MethodOf(settings.Method).Make(setup));
    return methods;
}

// The random stream of one orientation: its own, whichever thread measures it.
RandomStream StreamOf(const CrossSectionSettings& settings, std::uint64_t orientation) {
    return RandomStream(MixSeed(settings.Seed, 0x6f72000000000000ULL + orientation));
}

GridFit FitOf(const ProjectionGrid& grid, const FramePlacement& placement,
              const CollisionAtoms& atoms) {
    return FitOfGrid(grid, placement, atoms.X, atoms.Y, atoms.Z, atoms.CollisionRadius);
}

// Runs measureChunk(first, size) for consecutive chunks of [0, total), ChunkPerThread
// orientations per thread, reporting progress and looking at the stop token between chunks.
// Returns how many were measured (a whole number of chunks).
template <typename MeasureChunk>
std::size_t MeasureInChunks(const WorkerPool& pool, std::size_t total, long long doneBefore,
                            long long expected, const std::stop_token& stop,
                            const ProgressCallback& progress, MeasureChunk&& measureChunk) {
    const std::size_t chunk = ChunkPerThread * static_cast<std::size_t>(pool.Size());
    std::size_t done = 0;
    while (done < total) {
        if (stop.stop_requested()) break;
        const std::size_t size = std::min(chunk, total - done);
        measureChunk(done, size);
        done += size;
        if (progress) progress(doneBefore + static_cast<long long>(done), expected);
    }
    return done;
}

CrossSectionResult AverageOverGrid(const CollisionAtoms& atoms,
                                   const CrossSectionSettings& settings,
                                   const std::stop_token& stop, const ProgressCallback& progress) {
    CrossSectionResult result;
    result.RequestedOrientations = settings.OrientationCount;
    result.Placement = PlaceInFrame(atoms.X, atoms.Y, atoms.Z, atoms.CollisionRadius);
    const PlacedAtoms placed = Place(atoms, result.Placement);
    const ProjectionGrid grid = MakeProjectionGrid(result.Placement.FrameWidth, settings.GridSteps);
    if (MethodOf(settings.Method).UsesGrid) result.Fit = FitOf(grid, result.Placement, atoms);
    const MethodAtoms methodAtoms = placed.ForMethod();

    const int angleSteps = AngleStepsFor(settings.OrientationCount);
    const std::size_t total =
        static_cast<std::size_t>(angleSteps) * static_cast<std::size_t>(angleSteps);
    WorkerPool pool(std::clamp<long long>(settings.Threads, 1, std::max<long long>(total, 1)));
    std::vector<OrientationMeter> meters(static_cast<std::size_t>(pool.Size()));
    const std::vector<std::unique_ptr<OrientationMethod>> methods =
        MethodWorkspaces(settings, methodAtoms, grid, pool.Size());

    result.Areas.assign(total, 0.0);
    result.Orientations.resize(total);
    const std::size_t measured = MeasureInChunks(
        pool, total, 0, static_cast<long long>(total), stop, progress,
        [&](std::size_t first, std::size_t size) {
            pool.Run(size, [&](std::size_t offset, int worker) {
                const std::size_t index = first + offset;
                const auto w = static_cast<std::size_t>(worker);
                const Orientation orientation =
                    GridOrientation(index, angleSteps, settings.AlphaDegrees, settings.BetaDegrees);
                const TurnedAtoms& turned = meters[w].Turn(placed.Measured, orientation);
                result.Orientations[index] = orientation;
                RandomStream random = StreamOf(settings, index);
                result.Areas[index] =
                    methods[w]->Measure({turned.X, turned.Y, turned.Z}, random, stop);
            });
        });
    result.Areas.resize(measured);
    result.Orientations.resize(measured);
    result.Stopped = measured < total;

    if (measured > 0) result.Mean = RunningMeans(result.Areas).back();
    return result;
}

void RequireFinite(const CollisionAtoms& atoms) {
    for (std::size_t i = 0; i < atoms.X.size(); ++i) {
        const auto at = [i](const std::vector<double>& values) {
            return i < values.size() ? values[i] : 0.0;
        };
        if (!std::isfinite(at(atoms.X)) || !std::isfinite(at(atoms.Y)) ||
            !std::isfinite(at(atoms.Z)))
            throw CrossSectionError("atom " + std::to_string(i + 1) +
                                    ": a coordinate is not a finite number");
        if (!std::isfinite(at(atoms.CollisionRadius)))
            throw CrossSectionError("atom " + std::to_string(i + 1) +
                                    ": the collision radius is not a finite number");
    }
}

// The exact area counts as points the discs more than 2^200 times smaller than the largest (their
// area is nothing beside its) and those more than about 2^700 times smaller than the spread of the
// centres (DiscUnionArea.h). The latter would lose whole atoms, so the centres may spread no
// farther from the frame's centre than 2^SpreadExponent times the smallest radius that is not a
// point.
constexpr int PointRadiusExponent = 190;
constexpr int SpreadExponent = 600;

// The distance between atoms i and j, from halves so that no difference overflows.
long double Distance(const CollisionAtoms& atoms, std::size_t i, std::size_t j) {
    const auto half = [](const std::vector<double>& values, std::size_t at) {
        return at < values.size() ? static_cast<long double>(values[at]) / 2 : 0.0L;
    };
    return 2 * std::hypot(half(atoms.X, j) - half(atoms.X, i), half(atoms.Y, j) - half(atoms.Y, i),
                          half(atoms.Z, j) - half(atoms.Z, i));
}

// The atoms' spread, named by the atom farthest from the first.
[[noreturn]] void RefuseTooFarApart(const CollisionAtoms& atoms) {
    std::size_t farthest = 0;
    long double distance = 0.0L;
    for (std::size_t i = 1; i < atoms.X.size(); ++i) {
        const long double d = Distance(atoms, 0, i);
        if (d > distance) {
            distance = d;
            farthest = i;
        }
    }
    // In long double: atoms at the ends of the doubles' range lie farther apart than a double
    // holds.
    char text[48];
    const auto end =
        std::to_chars(text, text + sizeof text, distance, std::chars_format::general, 3);
    throw CrossSectionError("atom " + std::to_string(farthest + 1) + " lies " +
                            std::string(text, end.ptr) +
                            " A from atom 1; the sphere averaging cannot measure a molecule this "
                            "far apart");
}

// Refuses a molecule whose atoms lie too far apart for its area to be formed: the exact area would
// lose atoms, and a grid's frame about the centres alone would have cells of no finite area.
void RequireMeasurableSpread(const CollisionAtoms& atoms, const FramePlacement& placement,
                             const CrossSectionSettings& settings) {
    const std::size_t count = atoms.X.size();
    const auto at = [](const std::vector<double>& values, std::size_t i) {
        return i < values.size() ? static_cast<long double>(values[i]) : 0.0L;
    };
    // The largest distance of a centre from the frame's centre: of the discs, and of every atom.
    long double discSpread = 0.0L, atomSpread = 0.0L, largest = 0.0L;
    for (std::size_t i = 0; i < count; ++i) {
        const long double spread =
            std::hypot(at(atoms.X, i) - placement.CentreX, at(atoms.Y, i) - placement.CentreY,
                       at(atoms.Z, i) - placement.CentreZ);
        const long double radius = std::fabs(at(atoms.CollisionRadius, i));
        atomSpread = std::max(atomSpread, spread);
        if (radius > 0.0L) discSpread = std::max(discSpread, spread);
        largest = std::max(largest, radius);
    }
    long double smallest = INFINITY;
    for (std::size_t i = 0; i < count; ++i) {
        const long double radius = std::fabs(at(atoms.CollisionRadius, i));
        if (radius > 0.0L && radius >= std::ldexp(largest, -PointRadiusExponent))
            smallest = std::min(smallest, radius);
    }
    if (largest > 0.0L && discSpread > std::ldexp(smallest, SpreadExponent))
        RefuseTooFarApart(atoms);
    if (MethodOf(settings.Method).UsesGrid &&
        std::isinf(MakeProjectionGrid(static_cast<double>(2.0L * atomSpread), settings.GridSteps)
                       .CellArea))
        RefuseTooFarApart(atoms);
}

// Pair terms and charges beyond any atom's would make the trajectories' reach astronomical (the
// impact disc, the start distance, the shadow's cells) and their figures meaningless: refused here,
// whatever formed them, with the atom named.
constexpr double WidestPairSigma = 20.0;  // angstrom; real atoms' terms with He or N2 are 2-5
constexpr double DeepestPairWell = 1.0;   // eV; real ones are meV to tens of meV

void RequirePhysicalTerms(const CollisionAtoms& atoms) {
    const auto atom = [](std::size_t i) { return "atom " + std::to_string(i + 1) + ": "; };
    for (std::size_t i = 0; i < atoms.Charge.size(); ++i)
        if (!std::isfinite(atoms.Charge[i]))
            throw CrossSectionError(atom(i) + "the partial charge is not a finite number");
    for (std::size_t i = 0; i < atoms.PairSigma.size(); ++i) {
        const double sigma = atoms.PairSigma[i];
        if (!(sigma > 0.0 && sigma <= WidestPairSigma))
            throw CrossSectionError(atom(i) + "the pair term's distance " + MessageNumber(sigma) +
                                    " angstrom is beyond any atom's (more than 0, at most " +
                                    MessageNumber(WidestPairSigma) + ")");
    }
    for (std::size_t i = 0; i < atoms.PairEpsilon.size(); ++i) {
        const double epsilon = atoms.PairEpsilon[i];
        if (!(epsilon >= 0.0 && epsilon <= DeepestPairWell))
            throw CrossSectionError(atom(i) + "the pair term's well depth " +
                                    MessageNumber(epsilon) + " eV is beyond any atom's (0 to " +
                                    MessageNumber(DeepestPairWell) + ")");
    }
}

CrossSectionResult AverageOverSphere(const CollisionAtoms& atoms,
                                     const CrossSectionSettings& settings,
                                     const std::stop_token& stop, const ProgressCallback& progress,
                                     const SetFinishedCallback& onSet) {
    RequireFinite(atoms);
    CrossSectionResult result;
    result.Placement = CentredFrame(atoms.X, atoms.Y, atoms.Z, atoms.CollisionRadius);
    RequireMeasurableSpread(atoms, result.Placement, settings);
    const PlacedAtoms placed = Place(atoms, result.Placement);
    const ProjectionGrid grid = MakeProjectionGrid(result.Placement.FrameWidth, settings.GridSteps);
    if (MethodOf(settings.Method).UsesGrid) result.Fit = FitOf(grid, result.Placement, atoms);
    const std::size_t atomCount = placed.Radius.size();
    const MethodAtoms methodAtoms = placed.ForMethod();

    std::vector<Rotation> rotations;
    for (std::size_t copy = 0; copy < ReplicateCount; ++copy)
        rotations.push_back(RandomRotation(MixSeed(settings.Seed, copy)));

    WorkerPool pool(std::max(settings.Threads, 1));
    const std::vector<std::unique_ptr<OrientationMethod>> methods =
        MethodWorkspaces(settings, methodAtoms, grid, pool.Size());
    std::vector<TurnedAtoms> workspaces = TurnedWorkspaces(pool.Size(), atomCount);

    const bool fixed = settings.Directions > 0;
    std::size_t setSize =
        fixed
            ? static_cast<std::size_t>((settings.Directions + ReplicateCount - 1) / ReplicateCount)
            : FirstSetSize;
    long long doneBefore = 0;
    bool haveResult = false;
    // One chunk's directions and areas: a set of any size is measured in the same memory.
    std::vector<WeightedDirection> chunkDirections;
    std::vector<double> chunkAreas;
    for (;;) {
        // The same set in every copy, turned by the copy's rotation; random sets differ per copy.
        std::vector<HemisphereSequence> sets;
        for (std::size_t copy = 0; copy < ReplicateCount; ++copy)
            sets.emplace_back(settings.PointSet, setSize, MixSeed(settings.Seed, 1000 + copy));
        const std::size_t perCopy = sets.front().Size();
        const std::size_t total = perCopy * ReplicateCount;
        // Each copy's weighted sum of areas and sum of weights, added in the order of its
        // directions whatever the threads.
        std::vector<long double> weighted(ReplicateCount, 0.0L), weights(ReplicateCount, 0.0L);
        std::vector<double> areas;
        if (settings.KeepAreas) areas.assign(total, 0.0);
        const std::size_t measured = MeasureInChunks(
            pool, total, doneBefore, doneBefore + static_cast<long long>(total), stop, progress,
            [&](std::size_t first, std::size_t size) {
                chunkDirections.resize(size);
                chunkAreas.resize(size);
                for (std::size_t k = 0; k < size; ++k)
                    chunkDirections[k] = sets[(first + k) / perCopy].Next();
                pool.Run(size, [&](std::size_t offset, int worker) {
                    TurnedAtoms& w = workspaces[static_cast<std::size_t>(worker)];
                    const std::size_t index = first + offset;
                    const Direction toward =
                        rotations[index / perCopy].Apply(chunkDirections[offset].Toward);
                    Direction along, across;
                    PlaneBasis(toward, along, across);
                    const MeasuredAtoms& m = placed.Measured;
                    for (std::size_t a = 0; a < atomCount; ++a) {
                        w.X[a] = m.X[a] * along.X + m.Y[a] * along.Y + m.Z[a] * along.Z;
                        w.Y[a] = m.X[a] * across.X + m.Y[a] * across.Y + m.Z[a] * across.Z;
                        w.Z[a] = m.X[a] * toward.X + m.Y[a] * toward.Y + m.Z[a] * toward.Z;
                    }
                    RandomStream random =
                        StreamOf(settings, static_cast<std::uint64_t>(doneBefore) + index);
                    chunkAreas[offset] = methods[static_cast<std::size_t>(worker)]->Measure(
                        {w.X, w.Y, w.Z}, random, stop);
                });
                for (std::size_t k = 0; k < size; ++k) {
                    const std::size_t copy = (first + k) / perCopy;
                    const double weight = chunkDirections[k].Weight;
                    weighted[copy] += static_cast<long double>(weight) * chunkAreas[k];
                    weights[copy] += weight;
                    if (settings.KeepAreas) areas[first + k] = chunkAreas[k];
                }
            });
        doneBefore += static_cast<long long>(measured);
        if (measured < total) {
            result.Stopped = true;
            break;
        }

        std::vector<double> means;
        for (std::size_t copy = 0; copy < ReplicateCount; ++copy)
            means.push_back(static_cast<double>(weighted[copy] / weights[copy]));
        long double sum = 0.0L;
        for (const double mean : means) sum += mean;
        const long double mean = sum / ReplicateCount;
        long double squares = 0.0L;
        for (const double copyMean : means) squares += (copyMean - mean) * (copyMean - mean);
        const long double error = std::sqrt(squares / (ReplicateCount - 1) / ReplicateCount);

        result.Mean = static_cast<double>(mean);
        result.StandardError = static_cast<double>(error);
        result.Areas = std::move(areas);
        result.Directions = static_cast<long long>(total);
        haveResult = true;

        const bool reached =
            error <= static_cast<long double>(settings.PrecisionPercent) / 100 * std::fabs(mean);
        // An error that is no number (an area beyond the doubles) reaches nothing.
        const bool finite = std::isfinite(result.StandardError);
        result.PrecisionReached = finite && (fixed || reached);
        if (onSet) onSet(result);
        if (fixed || reached || !finite) break;
        if (setSize >= LargestSetSize) {
            result.PrecisionReached = false;
            break;
        }
        setSize *= 2;
    }
    if (!haveResult) {
        result.Mean = std::numeric_limits<double>::quiet_NaN();
        result.PrecisionReached = false;
    }
    return result;
}

// The methods that scatter gas particles: each sample is the molecule under a rotation drawn
// uniformly from all rotations, the particles coming in along +Z. Sample i belongs to copy
// i mod ScatteringCopies; their samples are cheap to share out, so there are more copies than the
// sphere's and the error estimate is steadier.
constexpr std::size_t ScatteringCopies = 32;
// No precision is claimed on fewer rotations than this: the copies' spread of a few samples each
// can be nothing by chance (every ray of a sparse molecule missing, a rare deflection not yet met).
constexpr std::size_t FewestRotations = 8 * ScatteringCopies;

// The spread of the copies' means gives the standard error. Sets of samples are added, each as
// large as all before it, until the precision is reached; no sample is measured twice.
CrossSectionResult AverageOverRotations(const CollisionAtoms& atoms,
                                        const CrossSectionSettings& settings,
                                        const std::stop_token& stop,
                                        const ProgressCallback& progress,
                                        const SetFinishedCallback& onSet) {
    RequireFinite(atoms);
    RequirePhysicalTerms(atoms);
    CrossSectionResult result;
    result.Placement = CentredFrame(atoms.X, atoms.Y, atoms.Z, atoms.CollisionRadius);
    RequireMeasurableSpread(atoms, result.Placement, settings);
    const PlacedAtoms placed = Place(atoms, result.Placement);
    const ProjectionGrid grid = MakeProjectionGrid(result.Placement.FrameWidth, settings.GridSteps);
    const std::size_t atomCount = placed.Radius.size();
    const MethodAtoms methodAtoms = placed.ForMethod();

    WorkerPool pool(std::max(settings.Threads, 1));
    const std::vector<std::unique_ptr<OrientationMethod>> methods =
        MethodWorkspaces(settings, methodAtoms, grid, pool.Size());
    std::vector<TurnedAtoms> workspaces = TurnedWorkspaces(pool.Size(), atomCount);

    const bool fixed = settings.Directions > 0;
    const std::size_t fixedTotal =
        fixed ? static_cast<std::size_t>((settings.Directions + ScatteringCopies - 1) /
                                         ScatteringCopies) *
                    ScatteringCopies
              : 0;
    std::vector<long double> sums(ScatteringCopies, 0.0L);
    std::vector<long long> counts(ScatteringCopies, 0);
    std::vector<double> setAreas;
    std::size_t measuredSoFar = 0;
    std::size_t setTotal = fixed ? fixedTotal : 2 * ScatteringCopies;
    const RotationShare* share = settings.Share;
    for (;;) {
        const std::size_t first = measuredSoFar;
        setAreas.assign(setTotal, 0.0);
        const std::size_t measured = MeasureInChunks(
            pool, setTotal, static_cast<long long>(first), static_cast<long long>(first + setTotal),
            stop, progress, [&](std::size_t chunkFirst, std::size_t size) {
                pool.Run(size, [&](std::size_t offset, int worker) {
                    TurnedAtoms& w = workspaces[static_cast<std::size_t>(worker)];
                    const std::uint64_t index = first + chunkFirst + offset;
                    if (share && index % static_cast<std::uint64_t>(share->Parts) !=
                                     static_cast<std::uint64_t>(share->Part))
                        return;  // another process's
                    const Rotation turn =
                        RandomRotation(MixSeed(settings.Seed, 0x726f7400000000ULL + index));
                    const MeasuredAtoms& m = placed.Measured;
                    for (std::size_t a = 0; a < atomCount; ++a) {
                        w.X[a] =
                            turn.M[0][0] * m.X[a] + turn.M[0][1] * m.Y[a] + turn.M[0][2] * m.Z[a];
                        w.Y[a] =
                            turn.M[1][0] * m.X[a] + turn.M[1][1] * m.Y[a] + turn.M[1][2] * m.Z[a];
                        w.Z[a] =
                            turn.M[2][0] * m.X[a] + turn.M[2][1] * m.Y[a] + turn.M[2][2] * m.Z[a];
                    }
                    RandomStream random = StreamOf(settings, index);
                    setAreas[chunkFirst + offset] =
                        methods[static_cast<std::size_t>(worker)]->Measure({w.X, w.Y, w.Z}, random,
                                                                           stop);
                });
            });
        measuredSoFar += measured;
        if (measured < setTotal) {
            result.Stopped = true;
            break;
        }
        if (share) share->CombineAreas(setAreas);
        // Added in the rotations' order, whatever measured them.
        for (std::size_t k = 0; k < setTotal; ++k) {
            const std::size_t copy = (first + k) % ScatteringCopies;
            sums[copy] += setAreas[k];
            ++counts[copy];
        }
        if (settings.KeepAreas)
            result.Areas.insert(result.Areas.end(), setAreas.begin(), setAreas.end());
        long double mean = 0.0L;
        std::vector<long double> means;
        for (std::size_t copy = 0; copy < ScatteringCopies; ++copy) {
            means.push_back(sums[copy] / counts[copy]);
            mean += means.back() / ScatteringCopies;
        }
        long double squares = 0.0L;
        for (const long double copyMean : means) squares += (copyMean - mean) * (copyMean - mean);
        const long double error = std::sqrt(squares / (ScatteringCopies - 1) / ScatteringCopies);
        result.Mean = static_cast<double>(mean);
        result.StandardError = static_cast<double>(error);
        result.Directions = static_cast<long long>(measuredSoFar);
        // A cross-section is positive: a mean at or below zero is the noise of too few paths.
        const bool reached =
            measuredSoFar >= FewestRotations && mean > 0.0L &&
            error <= static_cast<long double>(settings.PrecisionPercent) / 100 * mean;
        const bool finite = std::isfinite(result.StandardError) && std::isfinite(result.Mean);
        result.PrecisionReached = finite && (fixed || reached);
        if (onSet) onSet(result);
        if (fixed || reached || !finite) break;
        if (measuredSoFar >= LargestSetSize * ReplicateCount) {
            result.PrecisionReached = false;
            break;
        }
        setTotal = measuredSoFar;
    }
    for (const auto& method : methods) result.Scattering += method->Tally();
    if (share) share->CombineTally(result.Scattering);
    if (measuredSoFar < ScatteringCopies || result.Directions == 0) {
        result.Mean = std::numeric_limits<double>::quiet_NaN();
        result.PrecisionReached = false;
    }
    // The failed paths are counted as they stood; beyond a share of them the figure's error is
    // not what the copies' spread says.
    if (result.Scattering.Trajectories > 0 &&
        static_cast<double>(result.Scattering.Failed) >
            MostFailedShare * static_cast<double>(result.Scattering.Trajectories))
        result.PrecisionReached = false;
    return result;
}

}  // namespace

std::vector<double> RunningMeans(std::span<const double> areas) {
    std::vector<double> means;
    means.reserve(areas.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        sum = static_cast<double>(static_cast<long double>(sum) + areas[i]);
        means.push_back(
            static_cast<double>(static_cast<long double>(sum) / static_cast<int>(i + 1)));
    }
    return means;
}

CollisionAtoms CollisionAtomsOf(const MoleculeState& state) {
    const auto count = static_cast<std::size_t>(std::max(state.AtomCount, 0));
    CollisionAtoms atoms;
    CopyPadded(state.X, count, atoms.X);
    CopyPadded(state.Y, count, atoms.Y);
    CopyPadded(state.Z, count, atoms.Z);
    CopyPadded(state.CollisionRadius, count, atoms.CollisionRadius);
    CopyPadded(state.CollisionRadiusSq, count, atoms.CollisionRadiusSq);
    return atoms;
}

std::string_view AveragingName(Averaging averaging) {
    return averaging == Averaging::Grid ? "grid" : "sphere";
}

CrossSectionResult ComputeCrossSection(const CollisionAtoms& atoms,
                                       const CrossSectionSettings& settings, std::stop_token stop,
                                       const ProgressCallback& progress,
                                       const SetFinishedCallback& onSet) {
    if (settings.Average == Averaging::Grid) {
        if (MethodOf(settings.Method).Scatters)
            throw CrossSectionError("the grid averaging serves the projection approximation only");
        return AverageOverGrid(atoms, settings, stop, progress);
    }
    if (MethodOf(settings.Method).Scatters)
        return AverageOverRotations(atoms, settings, stop, progress, onSet);
    return AverageOverSphere(atoms, settings, stop, progress, onSet);
}

}  // namespace kestrane
