#pragma once
// The ways of measuring one orientation of a molecule, one row each. The averaging over
// orientations and its precision loop (engine/CrossSection.cpp) are written once and serve every
// method that is a mean over orientations; a method only says what one orientation gives.
//
// Adding a method is one file in engine/methods/ and one row in engine/Methods.cpp; a method kept
// outside the core registers its row (RegisterMethod) and is offered as the built-in ones are.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string_view>

#include "engine/ProjectionGrid.h"
#include "model/Gas.h"

namespace kestrane {

enum class MethodKind {
    ProjectionGrid,   // the projection approximation: covered points of the program's grid
    ProjectionExact,  // the projection approximation: the exact area of the union of the discs
    HardSphere,       // exact hard-sphere scattering: momentum transfer of mirror reflections
    Trajectory,       // the trajectory method: classical paths in the ion-gas potential
};

// The molecule as every orientation of one computation sees it, centred in its frame. Spans of
// one length, one entry per atom.
struct MethodAtoms {
    std::span<const double> Radius;    // collision radius magnitudes, angstrom
    std::span<const double> RadiusSq;  // the squares the grid's hit test takes
    std::span<const double> Charge;    // partial charges, e; empty when the structure has none
    // The Lennard-Jones pair terms with the gas (eV, angstrom); empty where no method needs them.
    std::span<const double> Epsilon, Sigma;
    // The atoms centred in the frame and not turned, for what does not depend on the turn.
    std::span<const double> X, Y, Z;
};

// One orientation: the atoms turned so that the view runs along Z; X and Y lie across it (X along
// the picture's width). Same length as the MethodAtoms.
struct TurnedView {
    std::span<const double> X, Y, Z;
};

// A stream of random numbers of one orientation, seeded from the computation's seed and the
// orientation's place, so that the figures are the same on any thread count. SplitMix64: cheap to
// seed, which matters when there is one stream per orientation.
class RandomStream {
  public:
    explicit RandomStream(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    double Uniform();  // in [0, 1)

  private:
    std::uint64_t state_;
};

// What the methods that follow gas particles count as they go.
struct ScatteringTally {
    long long Trajectories = 0;     // paths followed (trajectories, or rays of the hard spheres)
    long long Failed = 0;           // paths that did not leave the ion (see the method's row)
    double WorstEnergyDrift = 0.0;  // largest |change of total energy| / collision energy
    ScatteringTally& operator+=(const ScatteringTally& other);
};

// One thread's workspace of a method.
class OrientationMethod {
  public:
    virtual ~OrientationMethod() = default;
    // The cross-section of one orientation, square angstrom.
    virtual double Measure(const TurnedView& view, RandomStream& random,
                           const std::stop_token& stop) = 0;
    // What the measurements so far have counted; nothing for the projected areas.
    virtual ScatteringTally Tally() const { return {}; }
};

struct MethodSetup {
    const MethodAtoms& Atoms;
    const ProjectionGrid& Grid;  // the frame's grid (the grid count measures on it)
    const Gas& BufferGas;
    double Temperature = DefaultGasTemperature;  // K
};

struct MethodRow {
    MethodKind Kind;
    std::string_view Name;           // as options and records name it: "pa-grid"
    std::string_view AreaName = {};  // the projected area it measures, as records name it: "grid"
    std::string_view Label;          // as texts name it
    bool UsesGrid = false;           // measures on the frame's grid, whose fit is then checked
    // Follows gas particles: the incoming side matters, so it is averaged over whole rotations
    // (not view directions), and it reports a ScatteringTally.
    bool Scatters = false;
    std::unique_ptr<OrientationMethod> (*Make)(const MethodSetup& setup) = nullptr;
    int PathsPerRotation = 0;  // the paths a scattering method follows in each rotation

    // As the options see it: the --method choice it answers to (both projected areas are "pa",
    // told apart by --area) and that choice as texts name it.
    std::string_view Option = {};
    std::string_view OptionLabel = {};
    std::string_view ShortLabel = {};  // as result lines abbreviate the choice: "TM"
    // Of a choice of several rows, the averaging ("sphere" or "grid") that measures with this one
    // when no area is given.
    std::string_view DefaultUnder = {};
    bool NeedsCharges = false;    // partial charges on every atom
    bool NeedsPotential = false;  // ion-gas pair terms (model/PairPotentials.h)
    bool TakesRadii = false;      // collision radii: --radii, and --gas-radius under the default
    bool EveryGas = false;        // any gas; otherwise only the default gas (helium)
    std::string_view DefaultRadii = {};  // the radius set when none is given; empty for none
    double DefaultPrecision = 0.0;       // percent, when none is given; 0: the option's default
    // The gas temperatures it can follow, K; both 0: it takes no temperature.
    double LowestTemperature = 0.0, HighestTemperature = 0.0;
};

// The paths of one rotation: the hard spheres' rays (a Fibonacci lattice over the disc), and the
// trajectory method's energy strata, one trajectory each.
inline constexpr int HardSphereRaysPerRotation = 89;
inline constexpr int TrajectoriesPerRotation = 4;

// Every method, in the order the options list them.
std::span<const MethodRow> Methods();
// Adds a row after the built-in ones, for a method that lives outside the core (a plug-in, or a
// test's own): the options, the request layer and the lists then offer it as they offer the
// others. Only before the rows are first read, so from a namespace-scope initializer
// (`const bool registered = RegisterMethod(row);`); its texts must outlive the program. Throws
// std::logic_error when the rows were already read, or for a kind or name a row has, or a row
// with no maker or option.
bool RegisterMethod(const MethodRow& row);
const MethodRow& MethodOf(MethodKind kind);
// The row of that name or area name; none for a name no row has.
std::optional<MethodKind> MethodNamed(std::string_view name);
// The row a --method choice measures with: its only row; of a choice of several, the one of the
// area given, else the averaging's default. Throws std::invalid_argument for a choice, area or
// averaging no row answers to, so that no name falls through to another method.
const MethodRow& MethodOfChoice(std::string_view option, std::string_view area,
                                std::string_view averaging);
// The first row of a --method choice (the rows of one choice share all but their area). Throws
// std::invalid_argument for a choice no row has.
const MethodRow& FirstMethodOf(std::string_view option);

// The makers of the rows, each in its own file of engine/methods/.
std::unique_ptr<OrientationMethod> MakeProjectionGridCount(const MethodSetup& setup);
std::unique_ptr<OrientationMethod> MakeProjectionExactArea(const MethodSetup& setup);
std::unique_ptr<OrientationMethod> MakeExactHardSphere(const MethodSetup& setup);
std::unique_ptr<OrientationMethod> MakeTrajectoryMethod(const MethodSetup& setup);

}  // namespace kestrane
