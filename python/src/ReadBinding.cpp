// kestrane.read: the structures of a file, by the readers and options of the command line.

#include <cstdint>
#include <stdexcept>

#include <pybind11/stl.h>

#include "Arguments.h"
#include "Bindings.h"
#include "PyStructure.h"
#include "readers/FrameSelection.h"

namespace py = pybind11;

namespace kestrane::python {

namespace {

FrameSelection FramesArgument(py::handle frames) {
    std::string text;
    if (py::isinstance<py::str>(frames))
        text = frames.cast<std::string>();
    else  // one frame by its number
        text = std::to_string(LongArgument("frames", frames, 1, INT32_MAX));
    try {
        return ParseFrameSelection(text);
    } catch (const std::invalid_argument& error) {
        throw py::value_error(Prefixed("frames", error.what()));
    }
}

std::optional<XyzVariant> VariantArgument(py::handle value) {
    const std::string word =
        ChoiceArgument("xyz_format", value, {"auto", "symbol", "number", "abalone"});
    if (word == "symbol") return XyzVariant::SymbolXYZ;
    if (word == "number") return XyzVariant::NumberXYZ;
    if (word == "abalone") return XyzVariant::Abalone;
    return std::nullopt;
}

EnergyUnit EnergyUnitArgument(py::handle value) {
    const std::string word =
        ChoiceArgument("energy_unit", value, {"hartree", "kcal/mol", "kJ/mol"});
    if (word == "kcal/mol") return EnergyUnit::KcalPerMol;
    if (word == "kJ/mol") return EnergyUnit::KjPerMol;
    return EnergyUnit::Hartree;
}

std::vector<PyStructure> Read(py::handle pathArgument, py::handle frames, py::handle xyzFormat,
                              py::handle energyUnit, bool allGaussianTables, bool noHydrogens,
                              bool noWater, bool noHetero, py::handle maxFileSize) {
    const std::string path = PathArgument("path", pathArgument);
    StructureOptions options;
    options.Variant = VariantArgument(xyzFormat);
    options.Energy = EnergyUnitArgument(energyUnit);
    options.AllGaussianTables = allGaussianTables;
    options.Filter = {noHydrogens, noWater, noHetero};
    options.SizeLimit =
        static_cast<std::uint64_t>(IntegerArgument("max_file_size", maxFileSize, 1, 1048576)) << 20;
    FrameSelection selection = FramesArgument(frames);

    std::vector<PyStructure> structures;
    {
        py::gil_scoped_release release;
        try {
            std::unique_ptr<StructureStream> stream =
                SelectFrames(OpenStructures(path, options), std::move(selection));
            while (std::optional<Structure> next = stream->Next()) {
                structures.push_back({std::move(*next), path, {}});
            }
        } catch (const std::bad_alloc&) {
            throw KestraneFailure(Prefixed(path, OutOfMemoryMessage));
        } catch (const std::exception& error) {
            // The structures before a fault are lost here: a file reads whole or raises.
            throw KestraneFailure(Prefixed(path, error.what()));
        }
    }
    return structures;
}

}  // namespace

void DeclareRead(py::module_& module) {
    module.def("read", &Read, py::arg("path"), py::kw_only(), py::arg("frames") = "all",
               py::arg("xyz_format") = "auto", py::arg("energy_unit") = "hartree",
               py::arg("all_gaussian_tables") = false, py::arg("no_hydrogens") = false,
               py::arg("no_water") = false, py::arg("no_hetero") = false,
               py::arg("max_file_size") = 2048, R"doc(
The structures of a geometry file, in file order.

The format is chosen by the extension as kestrane-cli chooses it: Gaussian output (.log, .out),
Spartan (.txt), XYZ (.xyz; several frames in one file), MOBCAL input (.mfj, .mjf; every
coordinate set), PDB (.pdb, .ent) and mmCIF (.cif, .mmcif), also gzipped (every model).

frames: "all", "first", "last", a list of numbers and ranges from 1 ("1-10,20"), or one number.
xyz_format: "auto" (a first line holding one whole number is the standard layout), "symbol",
    "number" or "abalone".
energy_unit: the unit of energies in XYZ comment lines: "hartree", "kcal/mol" or "kJ/mol";
    Structure.energy is in hartree.
all_gaussian_tables: every "Standard orientation" table of a Gaussian output, not only the last.
no_hydrogens, no_water, no_hetero: atoms of PDB and mmCIF models to leave out.
max_file_size: read no more than this many MiB, 1 to 1048576.

Raises KestraneError ("path: message") for a file that cannot be read or does not have its
format's layout, ValueError for a bad argument.)doc");
}

}  // namespace kestrane::python
