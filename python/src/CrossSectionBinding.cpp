// kestrane.cross_section: what `kestrane-cli sigma` computes for one structure, with its options
// as keywords, its checks and its figures. The keywords are the option table's rows that Python's
// cross_section takes, and Result's attributes the result table's rows that Python shows: both are
// walked here, never listed.

#include <algorithm>
#include <optional>
#include <variant>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "Arguments.h"
#include "Bindings.h"
#include "Interruptible.h"
#include "OptionDocs.h"
#include "PyStructure.h"
#include "model/RadiusSet.h"
#include "run/CollisionRadii.h"
#include "run/MeasureStructure.h"
#include "run/OptionTable.h"
#include "run/RequestBuilder.h"
#include "run/ResultFields.h"
#include "text/Error.h"

namespace py = pybind11;

namespace kestrane::python {

namespace {

// The keyword of Python's own, of no row.
constexpr const char* KeepAreasKeyword = "keep_areas";

// A measured result and its attributes, made once so that each reads the same object every time
// (areas is an array the caller may keep).
struct Result {
    // Kept beside the attributes because the repr and the issuing of warnings read the C++ values.
    SigmaResult Measured;
    py::dict Attributes;
};

// Converts by the row's declared type, so the variant has to hold the matching alternative;
// std::get throws otherwise. A row without a value gives None, except that a list of texts gives
// an empty list, which callers can loop over without a test.
py::object PythonValue(const ResultField& field, ResultValue value) {
    if (std::holds_alternative<std::monostate>(value))
        return field.Type == ResultType::Texts ? py::object(py::list()) : py::object(py::none());
    switch (field.Type) {
        case ResultType::Flag:
            return py::bool_(std::get<bool>(value));
        case ResultType::Integer:
            return py::int_(std::get<long long>(value));
        case ResultType::Real:
            return py::float_(std::get<double>(value));
        case ResultType::Name:
        case ResultType::Text: {
            const std::string& text = std::get<std::string>(value);
            // Tells "not applicable" from a real text, for the rows that ask for it.
            if (field.EmptyIsNone && text.empty()) return py::none();
            return DecodedText(text);
        }
        case ResultType::Path:
            // Decoded as a path, so that bytes that are not UTF-8 can be turned back by
            // os.fsencode; DecodedText would replace them for good.
            return DecodedPath(std::get<std::string>(value));
        case ResultType::Texts: {
            py::list lines;
            for (const std::string& line : std::get<std::vector<std::string>>(value))
                lines.append(DecodedText(line));
            return lines;
        }
        case ResultType::Reals: {
            const std::vector<double>& reals = std::get<std::vector<double>>(value);
            // Given no owner for the memory, pybind11 copies the numbers, so the array may outlive
            // the Result it came from.
            return py::array_t<double>(static_cast<py::ssize_t>(reals.size()), reals.data());
        }
        case ResultType::Counts: {
            py::dict counts;
            for (const auto& [symbol, count] : std::get<ElementCounts>(value))
                counts[DecodedText(symbol)] = count;
            return counts;
        }
    }
    return py::none();
}

// The values are read from result.Measured, since measured has been moved from by then. Rows
// without a Python name are skipped here and in DeclareCrossSection alike; the two tests have to
// agree, or a property would look up a key that is not in the dict.
Result ResultOf(SigmaResult&& measured) {
    Result result{std::move(measured), {}};
    for (const ResultField& field : ResultFields())
        if (!field.Python.empty())
            result.Attributes[py::str(std::string(field.Python))] =
                PythonValue(field, field.Value(result.Measured));
    return result;
}

// Issued at the caller of cross_section, as PyErr_WarnEx issues it.
void Warn(const py::str& text) {
    // Stack level 1 is the Python caller, because a C++ function has no Python frame of its own.
    // When a warnings filter turns KestraneWarning into an error, this call throws and
    // cross_section raises it.
    py::module_::import("warnings")
        .attr("warn")(text, py::module_::import("kestrane._core").attr("KestraneWarning"), 1);
}

bool TakenByCrossSection(const OptionRow& row) {
    // PythonFunctions is a set of bits, one row being open to several functions, so it is masked
    // rather than compared.
    return (row.PythonFunctions & InCrossSection) != 0;
}

// "method='ehss' or method='tm'": the choices of the methods that follow gas particles.
std::string ScatteringSettings(const GivenOptions& given) {
    std::vector<std::string_view> options;
    // Several rows may share one method= value, so each value is kept once, in table order.
    for (const MethodRow& row : Methods())
        if (row.Scatters && std::ranges::find(options, row.Option) == options.end())
            options.push_back(row.Option);
    std::string text;
    for (std::size_t i = 0; i < options.size(); ++i) {
        // The last separator is " or " and earlier ones are ", ": three values read "a, b or c",
        // and two read "a or b".
        if (i > 0) text += i + 1 == options.size() ? " or " : ", ";
        text += given.Spelling.Setting("method", options[i]);
    }
    return text;
}

// "the projection approximation": what the methods that follow no gas particles are.
std::string ProjectionLabel() {
    // The first method that does not scatter speaks for all of them, so such rows are taken to
    // share one label.
    for (const MethodRow& row : Methods())
        if (!row.Scatters) return "the " + std::string(row.OptionLabel);
    return {};
}

// Works in a fixed order: gather the keywords, build the request and refuse combinations that make
// no sense here, load the radii, measure without the GIL, then make the Python attributes and
// issue the warnings. Bad arguments are thus reported before a radius file is opened or a
// computation starts.
Result CrossSection(const PyStructure& structure, const py::kwargs& keywords) {
    GivenOptions given = KeywordOptions();
    // Keywords are unique, so if as many were recognised as were passed, none is unknown. One
    // given as None counts too, although GiveKeyword leaves its option unset.
    std::size_t known = 0;
    for (const OptionRow& row : OptionTable()) {
        if (!TakenByCrossSection(row)) continue;
        const py::str keyword(KeywordName(row.Name));
        if (!keywords.contains(keyword)) continue;
        GiveKeyword(given, row.Name, keywords[keyword]);
        ++known;
    }
    bool keepAreas = false;
    if (keywords.contains(KeepAreasKeyword)) {
        // Taken by its truth value; None counts as False, which is also the default.
        keepAreas = py::cast<bool>(keywords[KeepAreasKeyword]);
        ++known;
    }
    // pybind11 passes on any name in kwargs, so unknown ones have to be refused here. The search
    // runs only when the counts differ: with angles and a misspelt angels, known is 1 and the size
    // 2, and the loop names angels.
    if (known != keywords.size())
        for (const auto& [keyword, value] : keywords) {
            const std::string name = py::str(keyword);
            const bool row = std::ranges::any_of(OptionTable(), [&](const OptionRow& r) {
                return TakenByCrossSection(r) && KeywordName(r.Name) == name;
            });
            if (!row && name != KeepAreasKeyword)
                throw py::type_error("cross_section() got an unexpected keyword argument '" + name +
                                     "'");
        }
    // The translator would also turn an OptionError into ValueError, but with bytes that are not
    // UTF-8 replaced; CheckedOptions keeps them as surrogates, so a quoted path reads as it was
    // given.
    SigmaRequest request = CheckedOptions([&] { return BuildSigmaRequest(given); });
    request.KeepAreas = keepAreas;
    request.ChargesAdvice =
        "a Gaussian output read with charges='mulliken', 'esp' or 'nbo', Structure(charges=...), "
        "or spread the charge= evenly with charge_distribution='equal'";
    // kestrane-cli takes the temperature for its mobility lines too; here it would change nothing
    // of the projection approximation, so it is refused rather than ignored.
    if (!MethodOf(request.Measure.Method).Scatters && given.Has("temperature"))
        RaiseValueError(Prefixed("temperature", "applies only to " + ScatteringSettings(given) +
                                                    "; " + ProjectionLabel() +
                                                    " does not depend on it"));
    // The charge state only matters here when it is spread over the atoms.
    if (given.Has("charge") && !request.EqualCharges)
        RaiseValueError(Prefixed(
            "charge", "applies only to " + given.Spelling.Setting("charge-distribution", "equal") +
                          "; the mobility() function takes the charge state of the mobility"));
    // Radii of the structure's own replace any set; a set the method merely defaults to (ehss's
    // mobcal-he) gives way to them.
    if (!structure.Read.CollisionRadii.empty() &&
        ((given.Has("radii") && request.Radii != DefaultRadiusSetName) || given.Has("gas-radius")))
        throw py::value_error(
            "radii: the structure has its own collision radii; give no radius set or gas radius");
    RadiusSet set;
    try {
        // Loaded on each call, after the checks above. An Error is caught first to keep its line
        // and frame; any other exception has no more than its text to give.
        set = LoadRadiusSet(request.Radii);
    } catch (const Error& error) {
        throw KestraneFailure(request.Radii, error);
    } catch (const std::exception& error) {
        throw KestraneFailure(request.Radii, error.what());
    }

    // Names the structure in failures and warnings: the path it was read from, or the plain word
    // for one that has no source.
    const std::string where = structure.Source.empty() ? "structure" : structure.Source;
    SigmaResult measured;
    try {
        // The lambda runs with the GIL released, so it may use C++ data only; Python objects wait
        // for ResultOf, when the GIL is held again. An interrupt arrives as error_already_set,
        // which the handler below does not catch, so KeyboardInterrupt is not wrapped in a
        // KestraneFailure.
        measured = RunInterruptibly([&](std::stop_token stop, const ProgressCallback& progress) {
            return MeasureStructure(request, set, where, structure.Read, request.Measure.Threads,
                                    progress, stop);
        });
    } catch (const Error& error) {  // a structure that failed or cannot be measured
        throw KestraneFailure(where, error);
    }
    Result result = ResultOf(std::move(measured));
    // Comes after the result is complete because each call can throw. The texts also stay in
    // Measured, without the prefix that FailureText adds here.
    for (const std::string& warning : result.Measured.Warnings) Warn(FailureText(where, warning));
    return result;
}

std::string ResultRepr(const Result& result) {
    const SigmaResult& r = result.Measured;
    // Python's repr gives the shortest digits that read back as the same double: 0.1 stays 0.1,
    // where std::to_string would give 0.100000.
    const auto real = [](double value) { return std::string(py::repr(py::float_(value))); };
    const MethodRow& method = MethodOf(r.Method);
    std::string text = "<kestrane.Result mean=" + real(r.MeanSigma);
    // The grid average has no standard error, so the field is left out rather than shown as zero.
    if (r.Average == Averaging::Sphere) text += " standard_error=" + real(r.StandardError);
    // The two families show different settings: the projection methods their average and area, the
    // scattering ones their gas, temperature and counts of trajectories.
    if (!method.Scatters) {
        text += " average='" + std::string(AveragingName(r.Average)) + "' area='" +
                std::string(method.AreaName) + "'";
    } else {
        text += " method='" + std::string(method.Option) + "'";
        // Left out for a method that uses no potential.
        if (!r.Potential.empty()) text += " potential='" + r.Potential + "'";
        text += " gas='" + r.Gas + "' temperature=" + real(r.Temperature) +
                " trajectories=" + std::to_string(r.Trajectories) +
                " failed_trajectories=" + std::to_string(r.FailedTrajectories);
    }
    text += " orientations=" + std::to_string(r.MeasuredOrientations);
    return text + ">";
}

std::string KeywordParagraphs() {
    std::vector<KeywordOf> keywords;
    for (const OptionRow& row : OptionTable())
        if (TakenByCrossSection(row)) keywords.push_back({row.Name});
    return KeywordDocs(keywords);
}

}  // namespace

void DeclareCrossSection(py::module_& module) {
    // No constructor is bound, so Python code cannot build a Result itself. Registering the class
    // before cross_section lets pybind11 write its Python name in that function's signature.
    py::class_<Result> result(module, "Result", "The cross-section of one structure.");
    for (const ResultField& field : ResultFields()) {
        if (field.Python.empty()) continue;
        const std::string name(field.Python);
        result.def_property_readonly(
            name.c_str(), [name](const Result& r) { return r.Attributes[py::str(name)]; },
            std::string(field.Help).c_str());
    }
    result.def("__repr__", &ResultRepr);

    // Put together at run time, since the paragraphs on the keywords come from the option table;
    // being static, it is built on the first call.
    static const std::string doc =
        "\nThe cross-section of a structure, exactly as kestrane-cli sigma gives it.\n\n"
        "By default the true orientation average of the projection approximation, with its\n"
        "standard error (average='sphere', to precision=0.1 percent). average='grid' gives the\n"
        "desktop window's figure instead: the mean over a fixed grid of `angles` orientations,\n"
        "turned by whole-degree angles alpha (about x) and beta (about y), with no standard\n"
        "error; it lies 5-7 percent below the true average.\n\n" +
        KeywordParagraphs() +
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
    // The keywords are the rows' (kestrane/_core.pyi spells them out for help() and editors);
    // average and radii stay unset unless given: their defaults depend on the method.
    module.def("cross_section", &CrossSection, py::arg("structure"), doc.c_str());
}

}  // namespace kestrane::python
