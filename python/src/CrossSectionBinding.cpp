// kestrane.cross_section: what `kestrane-cli sigma` computes for one structure, with its options
// as keywords, its checks and its figures. The keywords become the options of the request layer,
// which checks them and measures the structure as every front end does.

#include <optional>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "Arguments.h"
#include "Bindings.h"
#include "Interruptible.h"
#include "OptionDocs.h"
#include "PyStructure.h"
#include "engine/CrossSection.h"
#include "model/RadiusSet.h"
#include "run/CollisionRadii.h"
#include "run/MeasureStructure.h"
#include "run/RequestBuilder.h"
#include "run/RunErrors.h"

namespace py = pybind11;

namespace kestrane::python {

namespace {

struct Result {
    double Mean = 0.0;
    std::optional<double> StandardError;   // sphere
    long long Orientations = 0;            // measured
    std::optional<long long> Directions;   // sphere
    std::optional<bool> PrecisionReached;  // sphere
    py::object Areas = py::none();
    std::string Method;  // "pa", "ehss" or "tm", as kestrane-cli's records name it
    std::string Average, Radii;
    std::optional<std::string> Area;  // the projection approximation
    int Atoms = 0;
    double GasRadius = 0.0;
    std::optional<double> FrameWidth;  // grid area
    std::optional<int> GridSteps;      // grid area
    // The methods that follow gas particles.
    std::optional<std::string> Gas;
    std::optional<std::string> Potential;  // tm
    std::optional<double> Temperature;
    std::optional<long long> Trajectories, FailedTrajectories;
    // Where the charges came from and the charge state, when the method or mobility took them.
    std::optional<std::string> ChargeSource;
    std::optional<int> NetCharge;
    std::string Summary;
    std::vector<std::string> Warnings;
};

Result ResultOf(SigmaResult&& measured) {
    Result result;
    result.Mean = measured.MeanSigma;
    result.Orientations = measured.MeasuredOrientations;
    const MethodRow& method = MethodOf(measured.Method);
    result.Method = method.Option;
    result.Average = AveragingName(measured.Average);
    if (!method.Scatters) result.Area = std::string(method.AreaName);
    result.Radii = std::move(measured.Radii);
    result.Atoms = measured.Atoms;
    result.GasRadius = measured.GasRadius;
    if (method.Scatters) {
        result.Gas = std::move(measured.Gas);
        if (!measured.Potential.empty()) result.Potential = std::move(measured.Potential);
        result.Temperature = measured.Temperature;
        result.Trajectories = measured.Trajectories;
        result.FailedTrajectories = measured.FailedTrajectories;
    }
    if (method.UsesGrid) {
        result.FrameWidth = measured.FrameWidth;
        result.GridSteps = measured.GridSteps;
    }
    if (measured.Average == Averaging::Sphere) {
        result.StandardError = measured.StandardError;
        result.Directions = measured.MeasuredOrientations;
        result.PrecisionReached = measured.PrecisionReached;
    }
    if (!measured.ChargeSource.empty()) {
        result.ChargeSource = std::move(measured.ChargeSource);
        result.NetCharge = measured.NetCharge;
    }
    result.Summary = std::move(measured.Summary);
    result.Warnings = std::move(measured.Warnings);
    return result;
}

// Issued at the caller of cross_section, as PyErr_WarnEx issues it.
void Warn(const py::str& text) {
    py::module_::import("warnings")
        .attr("warn")(text, py::module_::import("kestrane._core").attr("KestraneWarning"), 1);
}

Result CrossSection(const PyStructure& structure, py::handle method, py::handle gas,
                    py::handle potential, py::handle temperature, py::handle average, py::handle area,
                    py::handle angles, py::handle steps, py::handle gasRadius, py::handle radii,
                    py::handle alpha, py::handle beta, py::handle pointSet, py::handle precision,
                    py::handle directions, py::handle trajectories, py::handle seed,
                    py::handle chargeDistribution, py::handle charge, py::handle threads,
                    bool keepAreas) {
    GivenOptions given = KeywordOptions();
    for (const auto& [option, value] : {std::pair{"method", method},
                                        {"gas", gas},
                                        {"potential", potential},
                                        {"temperature", temperature},
                                        {"average", average},
                                        {"area", area},
                                        {"angles", angles},
                                        {"steps", steps},
                                        {"gas-radius", gasRadius},
                                        {"radii", radii},
                                        {"alpha", alpha},
                                        {"beta", beta},
                                        {"point-set", pointSet},
                                        {"precision", precision},
                                        {"directions", directions},
                                        {"trajectories", trajectories},
                                        {"seed", seed},
                                        {"charge-distribution", chargeDistribution},
                                        {"charge", charge},
                                        {"threads", threads}})
        GiveKeyword(given, option, value);
    SigmaRequest request = CheckedOptions([&] { return BuildSigmaRequest(given); });
    request.KeepAreas = keepAreas;
    request.ChargesAdvice =
        "a Gaussian output read with charges='mulliken', 'esp' or 'nbo', Structure(charges=...), "
        "or spread the charge= evenly with charge_distribution='equal'";
    // kestrane-cli takes the temperature for its mobility lines too; here it would change nothing
    // of the projection approximation, so it is refused rather than ignored.
    if (!MethodOf(request.Measure.Method).Scatters && given.Has("temperature"))
        RaiseValueError(Prefixed("temperature", "applies only to " +
                                                    given.Spelling.Setting("method", "ehss") +
                                                    " or " + given.Spelling.Setting("method", "tm") +
                                                    "; the projection approximation does not "
                                                    "depend on it"));
    // The charge state only matters here when it is spread over the atoms.
    if (given.Has("charge") && !request.EqualCharges)
        RaiseValueError(Prefixed(
            "charge", "applies only to " +
                          given.Spelling.Setting("charge-distribution", "equal") +
                          "; the mobility() function takes the charge state of the mobility"));
    // Radii of the structure's own replace any set; a set the method merely defaults to (ehss's
    // mobcal-he) gives way to them.
    if (!structure.Read.CollisionRadii.empty() &&
        ((given.Has("radii") && request.Radii != DefaultRadiusSetName) || given.Has("gas-radius")))
        throw py::value_error(
            "radii: the structure has its own collision radii; give no radius set or gas radius");
    RadiusSet set;
    try {
        set = LoadRadiusSet(request.Radii);
    } catch (const std::exception& error) {
        throw KestraneFailure(request.Radii, error.what());
    }

    const std::string where = structure.Source.empty() ? "structure" : structure.Source;
    SigmaResult measured;
    try {
        measured = RunInterruptibly([&](std::stop_token stop, const ProgressCallback& progress) {
            return MeasureStructure(request, set, where, structure.Read, request.Measure.Threads,
                                    progress, stop);
        });
    } catch (const FileError& error) {  // a structure that failed, or no atoms
        throw KestraneFailure(where, error.what());
    } catch (const MissingRadiusError& error) {
        throw KestraneFailure(where, error.what());
    } catch (const CrossSectionError& error) {
        throw KestraneFailure(where, error.what());
    }
    py::object areas = py::none();
    if (keepAreas)
        areas = py::array_t<double>(static_cast<py::ssize_t>(measured.Areas.size()),
                                    measured.Areas.data());
    Result result = ResultOf(std::move(measured));
    result.Areas = std::move(areas);
    for (const std::string& warning : result.Warnings) Warn(FailureText(where, warning));
    return result;
}

std::string ResultRepr(const Result& r) {
    std::string text = "<kestrane.Result mean=" + std::string(py::repr(py::float_(r.Mean)));
    if (r.StandardError)
        text += " standard_error=" + std::string(py::repr(py::float_(*r.StandardError)));
    if (r.Area) {
        text += " average='" + r.Average + "' area='" + *r.Area + "'";
    } else {
        text += " method='" + r.Method + "'";
        if (r.Potential) text += " potential='" + *r.Potential + "'";
        text += " gas='" + r.Gas.value_or("") +
                "' temperature=" + std::string(py::repr(py::float_(r.Temperature.value_or(0)))) +
                " trajectories=" + std::to_string(r.Trajectories.value_or(0)) +
                " failed_trajectories=" + std::to_string(r.FailedTrajectories.value_or(0));
    }
    text += " orientations=" + std::to_string(r.Orientations);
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
        .def_readonly("method", &Result::Method,
                      "'pa' (the projection approximation), 'ehss' or 'tm'.")
        .def_readonly("average", &Result::Average,
                      "'grid' or 'sphere'; always 'sphere' for ehss and tm.")
        .def_readonly("area", &Result::Area,
                      "The projection approximation: 'grid' or 'exact'; None for ehss and tm.")
        .def_property_readonly(
            "radii", [](const Result& r) { return DecodedPath(r.Radii); },
            "The radius set's name or file, or 'given' for the structure's own radii.")
        .def_readonly("atoms", &Result::Atoms, "Atoms measured.")
        .def_readonly("gas_radius", &Result::GasRadius,
                      "The gas radius added to the element radii; 0 for any other radii.")
        .def_readonly("frame_width", &Result::FrameWidth,
                      "Grid area: the width of the grid's frame, angstrom; None for the exact "
                      "area.")
        .def_readonly("grid_steps", &Result::GridSteps, "Grid area: the grid's steps.")
        .def_readonly("gas", &Result::Gas,
                      "ehss and tm: the buffer gas, as options name it ('he', 'n2'); None for "
                      "pa.")
        .def_readonly("potential", &Result::Potential,
                      "tm: the ion-gas pair potential ('mobcal2000', 'mobcal2012', 'kim2008', "
                      "'mobcalmpi'); "
                      "None otherwise.")
        .def_readonly("temperature", &Result::Temperature,
                      "ehss and tm: the temperature of the gas, K; None for pa.")
        .def_readonly("trajectories", &Result::Trajectories,
                      "ehss and tm: the paths followed (trajectories, or rays off the hard "
                      "spheres); None for pa.")
        .def_readonly("failed_trajectories", &Result::FailedTrajectories,
                      "ehss and tm: the paths that did not leave the ion (orbiting, or losing "
                      "energy), counted as they stood; None for pa.")
        .def_readonly("charge_source", &Result::ChargeSource,
                      "tm: where the partial charges came from ('file', 'mulliken', 'esp', "
                      "'nbo', 'pqr', 'mfj calc', 'equal', ...), as the JSON's charge_source; None "
                      "when no charges were taken.")
        .def_readonly("net_charge", &Result::NetCharge,
                      "tm: the ion's charge state, the sum of its charges; None when no charges "
                      "were taken.")
        .def_property_readonly(
            "summary", [](const Result& r) { return DecodedText(r.Summary); },
            "The summary line kestrane-cli prints for the structure.")
        .def_property_readonly(
            "warnings",
            [](const Result& r) {
                py::list warnings;
                for (const std::string& warning : r.Warnings) warnings.append(DecodedText(warning));
                return warnings;
            },
            "Why the figure, which stands, may mislead; also given as KestraneWarning.")
        .def("__repr__", &ResultRepr);

    static const std::string doc =
        "\nThe cross-section of a structure, exactly as kestrane-cli sigma gives it.\n\n"
        "By default the true orientation average of the projection approximation, with its\n"
        "standard error (average='sphere', to precision=0.1 percent). average='grid' gives the\n"
        "desktop window's figure instead: the mean over a fixed grid of `angles` orientations,\n"
        "turned by whole-degree angles alpha (about x) and beta (about y), with no standard\n"
        "error; it lies 5-7 percent below the true average.\n\n" +
        KeywordDocs({{"method"},
                     {"gas"},
                     {"potential"},
                     {"temperature"},
                     {"average"},
                     {"area"},
                     {"angles"},
                     {"steps"},
                     {"gas-radius"},
                     {"radii"},
                     {"alpha"},
                     {"beta"},
                     {"point-set"},
                     {"precision"},
                     {"directions"},
                     {"trajectories"},
                     {"seed"},
                     {"charge-distribution"},
                     {"charge"},
                     {"threads"}}) +
        R"doc(keep_areas: keep the area of every orientation in Result.areas.

A keyword left at None takes its default, which for average, radii and precision depends on
the method. temperature is the gas's, for method='ehss' or 'tm' (mobility() takes its own).
method='tm' needs the structure's partial charges: Structure(charges=...), or a file
that carries them (read(charges=...) for a Gaussian output). Numbers are given as numbers: a
whole number may be anything with __index__ and a real anything with __float__, as NumPy's
scalars; a bool is neither, and a text such as "1.2" is refused (convert what a file gave
first). radii may be bytes or os.PathLike. The figures are the same on any number of threads.

The GIL is released while the computation runs; Ctrl+C stops it and raises KeyboardInterrupt.
Raises ValueError for a bad argument, in kestrane-cli's words with the keyword in place of the
option, and KestraneError for a structure that cannot be measured (no atoms, an element the
radius set lacks, a radius file that fails, no partial charges for method='tm'). Warnings (atoms
of no known element, a grid too coarse, paths that failed) are issued as KestraneWarning and kept in Result.warnings.)doc";
    // average and radii stay None unless given: their defaults depend on the method, and the
    // request layer refuses average='grid' given with a method that scatters.
    module.def("cross_section", &CrossSection, py::arg("structure"), py::kw_only(),
               py::arg("method") = "pa", py::arg("gas") = py::none(),
               py::arg("potential") = py::none(),
               py::arg("temperature") = py::none(),
               py::arg("average") = py::none(), py::arg("area") = py::none(),
               py::arg("angles") = py::none(), py::arg("steps") = py::none(),
               py::arg("gas_radius") = py::none(), py::arg("radii") = py::none(),
               py::arg("alpha") = py::none(), py::arg("beta") = py::none(),
               py::arg("point_set") = py::none(), py::arg("precision") = py::none(),
               py::arg("directions") = py::none(), py::arg("trajectories") = py::none(),
               py::arg("seed") = py::none(), py::arg("charge_distribution") = py::none(),
               py::arg("charge") = py::none(),
               py::arg("threads") = py::none(), py::arg("keep_areas") = false, doc.c_str());
}

}  // namespace kestrane::python
