// kestrane.cross_section: what `kestrane-cli sigma` computes for one structure, with its options
// as keywords, its checks and its figures.

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <thread>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "Arguments.h"
#include "Bindings.h"
#include "Interruptible.h"
#include "PyStructure.h"
#include "engine/CollisionGeometry.h"
#include "engine/CrossSection.h"
#include "engine/ScanTexts.h"
#include "model/RadiusSet.h"
#include "readers/LoadGeometry.h"
#include "readers/RadiusFile.h"

namespace py = pybind11;

namespace kestrane::python {

namespace {

constexpr int MaxThreads = 4096;

struct Result {
    double Mean = 0.0;
    std::optional<double> StandardError;   // sphere
    long long Orientations = 0;            // measured
    std::optional<long long> Directions;   // sphere
    std::optional<bool> PrecisionReached;  // sphere
    py::object Areas = py::none();
    std::string Average, Area, Radii;
    int Atoms = 0;
    double GasRadius = 0.0;
    std::optional<double> FrameWidth;  // grid area
    std::optional<int> GridSteps;      // grid area
    std::string Summary;
    std::vector<std::string> Warnings;
};

// The options as typed, None where not given: some go with one averaging only.
struct Keywords {
    py::handle Average, Area, Angles, Steps, GasRadius, Radii, Alpha, Beta, PointSet, Precision,
        Directions, Seed, Threads;
};

struct Request {
    CrossSectionSettings Settings;
    std::string GasRadiusText = "1.2";
    std::string RadiiName = "default";
    RadiusSet Set;
};

int DefaultThreads() {
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

// The command line's refusals of options that do not go together, in its words.
void RequireOptionsFit(const Keywords& given, const Request& request) {
    const bool sphere = request.Settings.Average == Averaging::Sphere;
    const std::pair<const char*, py::handle> gridOnly[] = {
        {"angles", given.Angles}, {"alpha", given.Alpha}, {"beta", given.Beta}};
    const std::pair<const char*, py::handle> sphereOnly[] = {{"precision", given.Precision},
                                                             {"directions", given.Directions},
                                                             {"seed", given.Seed},
                                                             {"point_set", given.PointSet}};
    using Named = std::span<const std::pair<const char*, py::handle>>;
    for (const auto& [name, value] : sphere ? Named(gridOnly) : Named(sphereOnly)) {
        if (value.is_none()) continue;
        throw py::value_error(Prefixed(
            name, sphere ? "applies only to average='grid'; the sphere averaging chooses its own "
                           "directions"
                         : "applies only to average='sphere'; the grid averaging measures the "
                           "angles orientations"));
    }
    if (!given.Directions.is_none() && !given.Precision.is_none())
        throw py::value_error(
            "directions and precision: give one of them; a fixed number of directions reaches "
            "whatever precision it reaches");
    if (request.Settings.Area == AreaKind::Exact && !given.Steps.is_none())
        throw py::value_error("steps: applies only to area='grid'; the exact area has no grid");
    if (request.RadiiName != DefaultRadiusSetName && !given.GasRadius.is_none())
        throw py::value_error("gas_radius: applies only to radii='default'; the radii of " +
                              request.RadiiName + " are collision distances that include the gas");
}

Request ToRequest(const Keywords& given) {
    Request request;
    CrossSectionSettings& settings = request.Settings;
    settings.Average = ChoiceArgument("average", given.Average, {"grid", "sphere"}) == "sphere"
                           ? Averaging::Sphere
                           : Averaging::Grid;
    if (given.Area.is_none())
        settings.Area = settings.Average == Averaging::Sphere ? AreaKind::Exact : AreaKind::Grid;
    else
        settings.Area = ChoiceArgument("area", given.Area, {"exact", "grid"}) == "exact"
                            ? AreaKind::Exact
                            : AreaKind::Grid;
    request.RadiiName = PathArgument("radii", given.Radii);
    RequireOptionsFit(given, request);

    const auto or_ = [](py::handle value, py::object fallback) -> py::object {
        return value.is_none() ? fallback : py::reinterpret_borrow<py::object>(value);
    };
    settings.OrientationCount =
        IntegerArgument("angles", or_(given.Angles, py::int_(100)), 1, 10000);
    settings.GridSteps = IntegerArgument("steps", or_(given.Steps, py::int_(300)), 100, 1000);
    if (!given.GasRadius.is_none()) request.GasRadiusText = RealText("gas_radius", given.GasRadius);
    if (!given.PointSet.is_none()) {
        const std::string set =
            ChoiceArgument("point_set", given.PointSet, {"gauss", "fibonacci", "random"});
        settings.PointSet = set == "fibonacci" ? SpherePointSet::Fibonacci
                            : set == "random"  ? SpherePointSet::Random
                                               : SpherePointSet::GaussProduct;
    }
    if (!given.Precision.is_none()) {
        settings.PrecisionPercent = RealArgument("precision", given.Precision);
        if (!(settings.PrecisionPercent >= 0.001 && settings.PrecisionPercent <= 100))
            throw py::value_error("precision: " + std::string(py::str(given.Precision)) +
                                  " is outside the range 0.001 to 100 (percent)");
    }
    if (!given.Directions.is_none())
        settings.Directions = IntegerArgument("directions", given.Directions, 8, 100000000);
    if (!given.Seed.is_none())
        settings.Seed =
            static_cast<std::uint64_t>(IntegerArgument("seed", given.Seed, 0, 2147483647));
    settings.AlphaDegrees = IntegerArgument("alpha", or_(given.Alpha, py::int_(0)), 0, 360);
    settings.BetaDegrees = IntegerArgument("beta", or_(given.Beta, py::int_(0)), 0, 360);
    settings.Threads =
        given.Threads.is_none()
            ? DefaultThreads()
            : std::min(IntegerArgument("threads", given.Threads, 1, MaxThreads), DefaultThreads());
    if (std::optional<RadiusSet> builtIn = BuiltInRadiusSet(request.RadiiName)) {
        request.Set = *builtIn;
    } else {
        try {
            request.Set = ReadRadiusFile(request.RadiiName);
        } catch (const std::exception& error) {
            throw KestraneFailure(Prefixed(request.RadiiName, error.what()));
        }
    }
    return request;
}

// The atoms with their collision radii, as `kestrane-cli sigma` prepares a loaded file.
MoleculeState PreparedState(const PyStructure& structure, const Request& request) {
    MoleculeState state;
    CommitAtoms(state, structure.Read.Atoms);
    PrepareAtoms(state, request.Settings.OrientationCount, request.GasRadiusText, '.');
    if (!structure.Radii.empty()) {
        // The caller's radii are collision distances, as a radius set's are.
        state.GasRadius = 0.0;
        for (std::size_t i = 0; i < structure.Radii.size(); ++i) {
            const long double radius = structure.Radii[i];
            state.CollisionRadius[i] = structure.Radii[i];
            state.CollisionRadiusSq[i] = static_cast<double>(radius * radius);
        }
    } else if (!request.Set.AddsGasRadius) {
        AssignCollisionRadii(state, request.Set);
    }
    return state;
}

Result CrossSection(const PyStructure& structure, py::handle average, py::handle area,
                    py::handle angles, py::handle steps, py::handle gasRadius, py::handle radii,
                    py::handle alpha, py::handle beta, py::handle pointSet, py::handle precision,
                    py::handle directions, py::handle seed, py::handle threads, bool keepAreas) {
    const Keywords given{average, area,     angles,    steps,      gasRadius, radii,  alpha,
                         beta,    pointSet, precision, directions, seed,      threads};
    const Request request = ToRequest(given);
    if (!structure.Radii.empty() &&
        (request.RadiiName != DefaultRadiusSetName || !given.GasRadius.is_none()))
        throw py::value_error(
            "radii: the structure has its own collision radii; give no radius set or gas radius");
    const std::string where = structure.Source.empty() ? "structure" : structure.Source;
    if (!structure.Read.Failure.empty())
        throw KestraneFailure(Prefixed(where, structure.Read.Failure));
    if (structure.Read.Atoms.Atoms.empty())
        throw KestraneFailure(Prefixed(where, "no atoms were found in the file"));

    MoleculeState state;
    try {
        state = PreparedState(structure, request);
    } catch (const std::exception& error) {  // MissingRadiusError
        throw KestraneFailure(Prefixed(where, error.what()));
    }
    const CollisionAtoms atoms = CollisionAtomsOf(state);
    CrossSectionResult computed;
    try {
        computed = RunInterruptibly([&](std::stop_token stop, const ProgressCallback& progress) {
            return ComputeCrossSection(atoms, request.Settings, stop, progress);
        });
    } catch (const CrossSectionError& error) {
        throw KestraneFailure(Prefixed(where, error.what()));
    }

    Result result;
    const bool grid = request.Settings.Average == Averaging::Grid;
    result.Mean = computed.Mean;
    result.Orientations = static_cast<long long>(computed.Areas.size());
    result.Average = AveragingName(request.Settings.Average);
    result.Area = AreaKindName(request.Settings.Area);
    result.Radii = structure.Radii.empty() ? request.RadiiName : "given";
    result.Atoms = state.AtomCount;
    result.GasRadius = state.GasRadius;
    for (const UnknownAtom& atom : state.UnknownAtoms)
        result.Warnings.push_back(UnknownAtomWarning(atom));
    if (request.Settings.Area == AreaKind::Grid) {
        result.FrameWidth = computed.Placement.FrameWidth;
        result.GridSteps = request.Settings.GridSteps;
        for (std::string& warning : GridFitWarnings(computed.Fit, "average='sphere'"))
            result.Warnings.push_back(std::move(warning));
    }
    if (grid) {
        const Orientation last =
            computed.Orientations.empty() ? Orientation{} : computed.Orientations.back();
        result.Summary = SummaryLine(request.Settings.OrientationCount, state.GasRadius, last.Alpha,
                                     last.Beta, computed.Mean, '.');
    } else {
        result.StandardError = computed.StandardError;
        result.Directions = computed.Directions;
        result.PrecisionReached = computed.PrecisionReached;
        result.Summary = SphereSummaryLine(computed.Directions, state.GasRadius, computed.Mean,
                                           computed.StandardError, '.');
    }
    if (keepAreas)
        result.Areas = py::array_t<double>(static_cast<py::ssize_t>(computed.Areas.size()),
                                           computed.Areas.data());
    for (const std::string& warning : result.Warnings) {
        const std::string text = Prefixed(where, warning);
        if (PyErr_WarnEx(py::module_::import("kestrane._core").attr("KestraneWarning").ptr(),
                         text.c_str(), 1) != 0)
            throw py::error_already_set();
    }
    return result;
}

std::string ResultRepr(const Result& r) {
    std::string text = "<kestrane.Result mean=" + std::string(py::repr(py::float_(r.Mean)));
    if (r.StandardError)
        text += " standard_error=" + std::string(py::repr(py::float_(*r.StandardError)));
    text += " average='" + r.Average + "' area='" + r.Area +
            "' orientations=" + std::to_string(r.Orientations);
    return text + ">";
}

}  // namespace

void DeclareCrossSection(py::module_& module) {
    py::class_<Result>(module, "Result", "The cross-section of one structure.")
        .def_readonly("mean", &Result::Mean,
                      "The mean cross-section, square angstrom (the grid averaging's MeanSigma).")
        .def_readonly("standard_error", &Result::StandardError,
                      "Sphere averaging: the standard error of the mean; None for the grid.")
        .def_readonly("orientations", &Result::Orientations, "Orientations measured.")
        .def_readonly("directions", &Result::Directions,
                      "Sphere averaging: the directions of the final set; None for the grid.")
        .def_readonly("precision_reached", &Result::PrecisionReached,
                      "Sphere averaging: whether the precision asked for was reached.")
        .def_readonly("areas", &Result::Areas,
                      "The area of every orientation in order, float64, with keep_areas=True; "
                      "otherwise None.")
        .def_readonly("average", &Result::Average, "'grid' or 'sphere'.")
        .def_readonly("area", &Result::Area, "'grid' or 'exact'.")
        .def_readonly("radii", &Result::Radii,
                      "The radius set's name or file, or 'given' for the structure's own radii.")
        .def_readonly("atoms", &Result::Atoms, "Atoms measured.")
        .def_readonly("gas_radius", &Result::GasRadius,
                      "The gas radius added to the element radii; 0 for any other radii.")
        .def_readonly("frame_width", &Result::FrameWidth,
                      "Grid area: the width of the grid's frame, angstrom; None for the exact "
                      "area.")
        .def_readonly("grid_steps", &Result::GridSteps, "Grid area: the grid's steps.")
        .def_readonly("summary", &Result::Summary,
                      "The summary line kestrane-cli prints for the structure.")
        .def_readonly("warnings", &Result::Warnings,
                      "Why the figure, which stands, may mislead; also given as KestraneWarning.")
        .def("__repr__", &ResultRepr);

    module.def("cross_section", &CrossSection, py::arg("structure"), py::kw_only(),
               py::arg("average") = "grid", py::arg("area") = py::none(),
               py::arg("angles") = py::none(), py::arg("steps") = py::none(),
               py::arg("gas_radius") = py::none(), py::arg("radii") = "default",
               py::arg("alpha") = py::none(), py::arg("beta") = py::none(),
               py::arg("point_set") = py::none(), py::arg("precision") = py::none(),
               py::arg("directions") = py::none(), py::arg("seed") = py::none(),
               py::arg("threads") = py::none(), py::arg("keep_areas") = false, R"doc(
The projection-approximation cross-section of a structure, exactly as kestrane-cli sigma gives it.

average: "grid" (the window's Alpha/Beta grid of `angles` orientations) or "sphere" (view
    directions spread evenly over the sphere, with a standard error).
area: "grid" (covered points of a `steps` grid; the default of the grid averaging) or "exact"
    (the union of the discs; the default of the sphere).
angles: number of orientations, 1 to 10000 (grid averaging; default 100).
steps: grid steps, 100 to 1000 (grid area; default 300).
gas_radius: the gas atom's radius in angstrom, a number or a text such as "1.2" (the default;
    radii="default" only).
radii: "default" (the element radii plus the gas radius), "mobcal-he" (MOBCAL's helium collision
    distances), or the path of a file of "Symbol radius" lines.
alpha, beta: the slider angles in whole degrees, 0 to 360 (grid averaging).
point_set: "gauss" (default), "fibonacci" or "random" (sphere averaging).
precision: add directions until the standard error is at most this percent of the mean,
    0.001 to 100 (sphere averaging; default 0.1).
directions: measure at least this many directions instead, 8 to 100000000 (sphere averaging).
seed: seed of the random rotations, 0 to 2147483647 (sphere averaging; default 1).
threads: threads to use, 1 to 4096, at most every core (default: every core). The figures are
    the same on any number.
keep_areas: keep the area of every orientation in Result.areas.

The GIL is released while the computation runs; Ctrl+C stops it and raises KeyboardInterrupt.
Raises ValueError for a bad argument and KestraneError for a structure that cannot be measured
(no atoms, an element the radius set lacks, a radius file that fails). Warnings (atoms of no
known element, a grid too coarse) are issued as KestraneWarning and kept in Result.warnings.)doc");
}

}  // namespace kestrane::python
