// kestrane.mobility and kestrane.summarize: the transport figures of a cross-section and the
// summary of an ensemble's cross-sections.

#include <optional>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "Arguments.h"
#include "Bindings.h"
#include "OptionDocs.h"
#include "PyStructure.h"
#include "engine/EnsembleStatistics.h"
#include "run/MeasureStructure.h"
#include "run/RequestBuilder.h"
#include "transport/Mobility.h"

namespace py = pybind11;

namespace kestrane::python {

namespace {

// The values handed to Python, copied out of the engine's result and its inputs so that the object
// depends on neither. MobilityOf fills the fields by position and most are doubles, so a change of
// their order must be made there too.
struct Mobility {
    double K0 = 0.0;
    double Diffusion = 0.0;
    double EffectiveCrossSection = 0.0;
    // pybind11/stl.h copies this into a new Python list at each read of the property, so a change
    // to that list does not reach the object.
    std::vector<std::string> Lines;  // the separator, "Ko = " and "D = " lines
    double K = 0.0;
    double IonMass = 0.0;
};

// Gathers the keywords into one set of options, builds the inputs from it, settles the ion mass
// and only then computes, so that the mobility, the printed lines and the returned mass rest on
// the same inputs. structure may be null: pybind11 passes its default, None, as a null pointer.
Mobility MobilityOf(py::handle sigma, py::handle ionMass, py::handle gasMass,
                    py::handle temperature, py::handle pressure, py::handle charge,
                    const PyStructure* structure) {
    GivenOptions given = KeywordOptions();
    // sigma has no default: None is refused rather than left out.
    given.Set("sigma", KeywordValue(OptionNamed("sigma"), "sigma", sigma));
    for (const auto& [option, value] : {std::pair{"ion-mass", ionMass},
                                        {"gas-mass", gasMass},
                                        {"temperature", temperature},
                                        {"pressure", pressure},
                                        {"charge", charge}})
        GiveKeyword(given, option, value);
    const double mean = CheckedOptions([&] { return *RealValue(given, "sigma"); });
    MobilityInputs inputs = CheckedOptions([&] { return BuildTransport(given); });
    // The ion weighs what its atoms weigh, unless a mass is given.
    if (structure && !given.Has("ion-mass")) inputs.IonMass = StructureMass(structure->Read);
    const MobilityResult computed = ComputeMobility(mean, inputs);
    const std::array<std::string, 3> lines = MobilityLines(computed, inputs, '.');
    return {
        computed.K0, computed.D,    computed.EffectiveCrossSection, {lines.begin(), lines.end()},
        computed.K,  inputs.IonMass};
}

// The temperature of the weights, checked by the row of kestrane-cli's --boltzmann-temperature.
double BoltzmannTemperature(py::handle temperature) {
    const OptionRow& row = OptionNamed("boltzmann-temperature");
    try {
        return CheckedReal(row, KeywordValue(row, "temperature", temperature));
    } catch (const OptionError& error) {
        // The row speaks of boltzmann-temperature, a name the Python caller did not type, so the
        // message is put under the keyword temperature and raised as a ValueError.
        throw py::value_error(Prefixed("temperature", error.what()));
    }
}

// Reads sigmas first, one member each, then lays the energies over them by position. Both may be
// generators, since each is walked once and its length is not asked for.
EnsembleSummary Summarize(py::handle sigmas, py::handle energies, py::handle temperature) {
    std::vector<EnsembleMember> members;
    for (const py::handle sigma : py::iterable(py::reinterpret_borrow<py::object>(sigmas)))
        members.push_back({RealArgument("sigmas", sigma), std::nullopt});
    if (members.empty()) throw py::value_error("sigmas: an ensemble needs at least one structure");
    if (!energies.is_none()) {
        std::size_t index = 0;
        for (const py::handle energy : py::iterable(py::reinterpret_borrow<py::object>(energies))) {
            // A None keeps its place: energies of [-1.5, None, -1.2] leave the second member
            // without one. Past the last member values are counted but not read, which keeps the
            // write in bounds and lets the error below give both totals, such as 5 energies for 3
            // cross-sections.
            if (index < members.size() && !energy.is_none())
                members[index].EnergyHartree = RealArgument("energies", energy);
            ++index;
        }
        if (index != members.size())
            throw py::value_error("energies: " + std::to_string(index) + " energies for " +
                                  std::to_string(members.size()) + " cross-sections");
    }
    // The temperature is checked even when no energies came, and after them, so that faults of
    // sigmas and energies are reported first.
    return SummarizeEnsemble(members, BoltzmannTemperature(temperature));
}

}  // namespace

// Registers each class before the function that returns it, so that pybind11 can write the Python
// name of the class into the signature shown by help.
void DeclareTransport(py::module_& module) {
    py::class_<Mobility>(module, "Mobility", "Reduced mobility and diffusion coefficient.")
        .def_readonly("k0", &Mobility::K0,
                      "Reduced mobility, cm^2/(V s), at 300 K and 760 Torr whatever the "
                      "temperature and pressure given.")
        .def_property_readonly(
            "k0_temperature", [](const Mobility&) { return ReducedMobilityTemperature; },
            "The temperature of k0, K: always 300.")
        .def_readonly("k", &Mobility::K,
                      "Mobility in the drift gas at the temperature and pressure given, "
                      "cm^2/(V s).")
        .def_readonly("ion_mass", &Mobility::IonMass,
                      "The ion mass taken, u: the one given, the structure's, or 19.")
        .def_readonly("diffusion", &Mobility::Diffusion,
                      "Diffusion coefficient at the temperature and pressure given, cm^2/s.")
        .def_readonly("effective_cross_section", &Mobility::EffectiveCrossSection,
                      "The cross-section the Mason-Schamp equation takes, square angstrom.")
        .def_readonly("lines", &Mobility::Lines,
                      "The lines kestrane-cli --mobility prints: the separator, Ko and D.")
        .def("__repr__", [](const Mobility& m) {
            // Python's repr keeps the digits needed to read the same double back; std::to_string
            // would cut a diffusion of 0.0000012 to 0.000001.
            return "<kestrane.Mobility k0=" + std::string(py::repr(py::float_(m.K0))) +
                   " diffusion=" + std::string(py::repr(py::float_(m.Diffusion))) + ">";
        });
    static const std::string mobilityDoc =
        "\nReduced mobility (first-order Mason-Schamp equation) and diffusion coefficient "
        "(Einstein\nrelation) from a mean cross-section, as kestrane-cli sigma --mobility and "
        "kestrane-cli mobility\ngive them.\n\n" +
        KeywordDocs(
            {{"sigma"}, {"ion-mass"}, {"gas-mass"}, {"temperature"}, {"pressure"}, {"charge"}}) +
        "structure: a Structure whose mass (the sum of its atoms' standard atomic masses) is "
        "the ion mass\nwhen ion_mass is not given.\n"
        "\nk0 is at 300 K and 760 Torr; k and diffusion are at the temperature and pressure "
        "given.\nEach number may also be a text, read as kestrane-cli reads it.";
    // The numbers arrive as plain Python objects, which lets texts through to the option checks,
    // and the defaults take the same way as a caller's own values. ion_mass defaults to None so
    // that MobilityOf can tell a mass left out from one given.
    module.def("mobility", &MobilityOf, py::arg("sigma"), py::kw_only(),
               py::arg("ion_mass") = py::none(), py::arg("gas_mass") = 4.0,
               py::arg("temperature") = 300.0, py::arg("pressure") = 1.0, py::arg("charge") = 1,
               py::arg("structure") = py::none(), mobilityDoc.c_str());

    py::class_<EnsembleSummary>(module, "Summary", "The summary of an ensemble's cross-sections.")
        .def_readonly("count", &EnsembleSummary::Count)
        .def_readonly("mean", &EnsembleSummary::Mean)
        .def_readonly("standard_deviation", &EnsembleSummary::StandardDeviation,
                      "Of the sample (n - 1); 0 for one structure.")
        .def_readonly("minimum", &EnsembleSummary::Minimum)
        .def_readonly("maximum", &EnsembleSummary::Maximum)
        .def_readonly("minimum_index", &EnsembleSummary::MinimumIndex,
                      "The first structure of the smallest cross-section, from 0.")
        .def_readonly("maximum_index", &EnsembleSummary::MaximumIndex)
        .def_readonly("lowest_energy_index", &EnsembleSummary::LowestEnergyIndex,
                      "The structure of the lowest energy, or None when none has one.")
        .def_property_readonly(
            "weights",
            [](const EnsembleSummary& s) -> py::object {
                if (s.Weights.empty()) return py::none();
                // With no base object given, array_t copies the weights, so the array can outlive
                // the Summary and writing to it changes nothing there. Each read of the property
                // makes a new array.
                return py::array_t<double>(static_cast<py::ssize_t>(s.Weights.size()),
                                           s.Weights.data());
            },
            "Boltzmann weights when every structure has an energy; otherwise None.")
        .def_readonly("boltzmann_mean", &EnsembleSummary::BoltzmannMean,
                      "The Boltzmann-weighted mean when every structure has an energy.")
        .def("__repr__", [](const EnsembleSummary& s) {
            return "<kestrane.Summary count=" + std::to_string(s.Count) +
                   " mean=" + std::string(py::repr(py::float_(s.Mean))) + ">";
        });
    static const std::string summarizeDoc =
        "\nThe spread, extremes and Boltzmann-weighted mean of an ensemble's cross-sections.\n\n"
        "sigmas: the cross-sections, square angstrom.\n"
        "energies: None, or one energy in hartree (or None) per cross-section "
        "(Structure.energy).\n" +
        KeywordDocs({{"boltzmann-temperature", "temperature"}});
    module.def("summarize", &Summarize, py::arg("sigmas"), py::arg("energies") = py::none(),
               py::kw_only(), py::arg("temperature") = DefaultBoltzmannTemperature,
               summarizeDoc.c_str());
}

}  // namespace kestrane::python
