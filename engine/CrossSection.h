#pragma once
// The cross-section of a molecule without a user interface: atoms and numbers in, the area of
// every orientation and their mean out. The command-line tool, the tests and the benchmarks call
// this; the window's scan (engine/OrientationScan.h) adds its picture, sliders and yield on top.

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <stdexcept>
#include <stop_token>
#include <string_view>
#include <vector>

#include "engine/Methods.h"
#include "engine/OrientationSets.h"
#include "engine/ProjectionGrid.h"
#include "model/MoleculeState.h"
#include "model/Units.h"
#include "text/Error.h"

namespace kestrane {

// The atoms as a measurement sees them; all vectors of one length.
struct CollisionAtoms {
    std::vector<double> X, Y, Z;            // angstrom, as read
    std::vector<double> CollisionRadius;    // angstrom; a disc covers as far as its magnitude
    std::vector<double> CollisionRadiusSq;  // the grid's hit test
    std::vector<double> Charge;             // partial charges, e; empty when there are none
    // The trajectory method's Lennard-Jones pair terms with the gas (eV, angstrom); empty for
    // the other methods.
    std::vector<double> PairEpsilon, PairSigma;
};

// AtomCount entries of the state, a missing entry read as 0.
CollisionAtoms CollisionAtomsOf(const MoleculeState& state);

enum class Averaging {
    Grid,    // the program's own Alpha/Beta grid from the slider angles
    Sphere,  // view directions spread evenly over the sphere, with a standard error; the
             // methods that scatter gas particles average over whole random rotations instead
};

std::string_view AveragingName(Averaging averaging);

// Several processes measuring the rotations of one structure together (kestrane-mpi): part k of
// n measures the rotations whose index is k modulo n. Each callback must make every part whole:
// CombineAreas sums the parts' areas of a set (each rotation's area is there once, zero in the
// other parts), CombineTally adds the parts' counts at the end. The figures are then the same to
// the last bit as one process's.
struct RotationShare {
    int Part = 0, Parts = 1;
    std::function<void(std::span<double> areas)> CombineAreas;
    std::function<void(ScatteringTally& tally)> CombineTally;
};

// The share of a scattering method's paths that may fail (Methods.h's ScatteringTally) before the
// run no longer claims its precision: the failed paths are counted as they stood, and beyond this
// their error is not in the standard error.
inline constexpr double MostFailedShare = 0.25;

struct CrossSectionSettings {
    Averaging Average = Averaging::Grid;
    MethodKind Method = MethodKind::ProjectionGrid;
    int GridSteps = 300;  // the frame's grid: "Number of steps"
    Gas BufferGas = DefaultGas();
    // K, for the methods that follow the gas's motion; every front end gives the option's.
    double Temperature = DefaultGasTemperature;

    // Grid averaging.
    int OrientationCount = 100;  // "Number of angles"
    int AlphaDegrees = 0, BetaDegrees = 0;

    // Sphere averaging.
    SpherePointSet PointSet = SpherePointSet::GaussProduct;
    double PrecisionPercent = 0.1;  // relative standard error to reach
    long long Directions = 0;       // a fixed count instead (0: until the precision is reached)
    std::uint64_t Seed = 1;         // also seeds each orientation's random stream

    int Threads = 1;
    // Sphere averaging: hold the area of every direction of each set in Areas; the methods that
    // scatter gas particles: every rotation's figure. Without it the memory does not grow with the
    // directions; the figures are the same. The grid averaging always holds its areas (its
    // orientation log lists them).
    bool KeepAreas = false;
    // The methods that follow gas particles: this process's share of the rotations; none, all.
    const RotationShare* Share = nullptr;
};

struct CrossSectionResult {
    double Mean = 0.0;  // grid averaging: MeanSigma as the scan leaves it
    double StandardError = std::numeric_limits<double>::quiet_NaN();  // sphere only
    // Every orientation measured, in order: the grid averaging's always, the sphere averaging's
    // final set (or, to the set callback, the set just finished) with KeepAreas only, and with it
    // every rotation of the methods that scatter gas particles.
    std::vector<double> Areas;
    // Grid averaging: the turn of every orientation measured.
    std::vector<Orientation> Orientations;
    long long RequestedOrientations = 0;
    // Sphere averaging: the directions of the final set, and whether they reached the precision.
    long long Directions = 0;
    bool PrecisionReached = true;
    FramePlacement Placement;  // the frame of the grid area
    GridFit Fit;               // grid area: whether the grid can measure the molecule
    // The methods that scatter gas particles: what their paths counted.
    ScatteringTally Scattering;
    bool Stopped = false;
};

// Called now and then from the calling thread with the orientations measured so far and the
// count expected (which sphere averaging raises as it adds directions).
using ProgressCallback = std::function<void(long long done, long long total)>;

// Called from the calling thread after each complete set of directions of the sphere averaging,
// with the figures as they stand then (Mean, StandardError, Directions, PrecisionReached, and the
// set's Areas with KeepAreas), so that a user interface can draw the average settling.
using SetFinishedCallback = std::function<void(const CrossSectionResult& soFar)>;

// A molecule the chosen averaging cannot measure (sphere averaging needs finite coordinates
// and radii, and atoms not so far apart that no area can be formed of them).
class CrossSectionError : public Error {
  public:
    using Error::Error;
};

// The mean after each of the areas, formed as the window's scan forms MeanSigma: the sum rounded
// to double after every addition, the mean rounded once.
std::vector<double> RunningMeans(std::span<const double> areas);

// The same figures on any thread count. Stopping keeps what was measured: the grid averaging's
// orientations measured so far, the sphere averaging's last complete set of directions.
CrossSectionResult ComputeCrossSection(const CollisionAtoms& atoms,
                                       const CrossSectionSettings& settings,
                                       std::stop_token stop = {},
                                       const ProgressCallback& progress = {},
                                       const SetFinishedCallback& onSet = {});

}  // namespace kestrane
