// kestrane.read: the structures of a file, by the readers and options of the command line.

#include <optional>
#include <stdexcept>
#include <stop_token>

#include <pybind11/stl.h>

#include "Arguments.h"
#include "Bindings.h"
#include "Interruptible.h"
#include "OptionDocs.h"
#include "PyStructure.h"
#include "readers/FormatTable.h"
#include "readers/FrameSelection.h"
#include "run/RequestBuilder.h"

namespace py = pybind11;

namespace kestrane::python {

namespace {

// "A,B", or the names one by one: ["A", "B"].
void GiveChains(GivenOptions& given, py::handle chains) {
    // None leaves given untouched, so no chain selection is made here.
    if (chains.is_none()) return;
    if (py::isinstance<py::str>(chains)) {
        given.Set("chains", OptionValue::Text(TextArgument(chains)));
        return;
    }
    // Other iterables, such as a set or a generator, are refused with the type error below.
    const bool sequence = py::isinstance<py::list>(chains) || py::isinstance<py::tuple>(chains);
    std::string names;
    if (sequence)
        for (const py::handle name : chains) {
            // An item that is not text discards the names gathered so far, so ["A", 1] ends in the
            // same type error as an argument of the wrong type.
            if (!py::isinstance<py::str>(name)) {
                names.clear();
                break;
            }
            const std::string text = TextArgument(name);
            // The names are joined with commas below, so a name holding one would turn into two,
            // and an empty one would leave a gap in the list.
            if (text.empty() || text.find(',') != std::string::npos)
                throw py::value_error("chains: '" + text + "' is not a chain name");
            names += (names.empty() ? "" : ",") + text;
        }
    // An empty list or tuple arrives here too; it does not mean "no selection", which is None.
    if (names.empty())
        throw py::type_error(
            "chains: expected a text such as 'A,B' or a list of chain names, "
            "not " +
            TypeName(chains));
    // ["A", "B"] is stored as "A,B", the same text the string form gives, so both are handled
    // alike from here on.
    given.Set("chains", OptionValue::Text(names));
}

// Works in two stages: the arguments are first gathered under the command line's long names and
// checked, then the file is opened and read inside RunInterruptibly. A bad argument is therefore
// reported before the file is opened.
std::vector<PyStructure> Read(py::handle pathArgument, py::handle frames, py::handle xyzFormat,
                              py::handle energyUnit, py::handle charges, bool allGaussianTables,
                              bool noHydrogens, bool noWater, bool keepWater, bool noHetero,
                              py::handle chains, py::handle maxFileSize) {
    const std::string path = PathArgument("path", pathArgument);
    GivenOptions given = KeywordOptions();
    // One frame by its number reads as the same number in a list.
    if (py::isinstance<py::str>(frames))
        given.Set("frames", OptionValue::Text(TextArgument(frames)));
    else if (const std::optional<py::int_> frame = WholeNumberOf(frames))
        given.Set("frames", OptionValue::Text(py::str(frame->ptr())));
    else if (!frames.is_none())
        throw py::value_error("frames: expected a text or a whole number, not " + TypeName(frames));
    GiveKeyword(given, "xyz-format", xyzFormat);
    GiveKeyword(given, "energy-unit", energyUnit);
    GiveKeyword(given, "charges", charges);
    GiveKeyword(given, "max-file-size", maxFileSize);
    GiveChains(given, chains);
    // The flags are set even when False. Each carries its Python spelling as text beside the
    // value.
    for (const auto& [option, flag] : {std::pair{"all-gaussian-tables", allGaussianTables},
                                       {"no-hydrogens", noHydrogens},
                                       {"no-water", noWater},
                                       {"keep-water", keepWater},
                                       {"no-hetero", noHetero}})
        given.Set(option, OptionValue{flag, flag ? "True" : "False"});
    // Both builders run under CheckedOptions and outside the reading lambda, so their errors do
    // not pass through its handlers, which would put the path in front.
    const StructureOptions options = CheckedOptions([&] { return BuildReading(given); });
    std::optional<FrameSelection> selection = CheckedOptions([&] { return BuildFrames(given); });

    // Ctrl+C stops the read between two structures.
    return RunInterruptibly([&](std::stop_token stop, const ProgressCallback& lookAtSignals) {
        // Holds plain C++ structures, since the GIL is released during the read; they become
        // Python objects after the lambda has returned.
        std::vector<PyStructure> structures;
        try {
            // has_value is asked here, before the selection is moved into SelectFrames on the next
            // line.
            std::unique_ptr<StructureStream> stream =
                OpenStructures(path, ReadingOf(options, selection.has_value(), path));
            if (selection) stream = SelectFrames(std::move(stream), std::move(*selection));
            // A stop request ends the loop quietly with what was read so far; nothing in this
            // lambda raises KeyboardInterrupt.
            while (!stop.stop_requested()) {
                std::optional<Structure> next = stream->Next();
                if (!next) break;
                // Each structure keeps its own copy of the path, which its source property and its
                // repr show.
                structures.push_back({std::move(*next), path});
                // There is no progress to report, hence the zeros; the call is made for its look
                // at pending signals.
                lookAtSignals(0, 0);
            }
        } catch (const std::bad_alloc&) {
            // This handler must stand before the one for std::exception, the base of bad_alloc,
            // which would otherwise take it and report its bare what().
            throw KestraneFailure(path, OutOfMemoryMessage);
        } catch (const Error& error) {
            // The structures before a fault are lost here: a file reads whole or raises.
            throw KestraneFailure(path, error);
        } catch (const std::exception& error) {
            throw KestraneFailure(path, error.what());
        }
        return structures;
    });
}

}  // namespace

// The docstring is put together at run time because the format list and the keyword paragraphs
// come from tables.
void DeclareRead(py::module_& module) {
    static const std::string doc =
        "\nThe structures of a geometry file, in file order.\n\n" +
        Paragraph("The format is chosen by the extension as kestrane-cli chooses it: " +
                  FormatListText() + ".") +
        "\n" +
        KeywordDocs({{"frames"},
                     {"xyz-format"},
                     {"energy-unit"},
                     {"charges"},
                     {"all-gaussian-tables"},
                     {"no-hydrogens"},
                     {"no-water"},
                     {"keep-water"},
                     {"no-hetero"},
                     {"chains"},
                     {"max-file-size"}}) +
        R"doc(
frames may also be one number, and chains a list of names such as ["A", "B"].
Structure.energy is in hartree, whatever energy_unit says.
Structure.charges holds the partial charges of the files that carry them (a MOBCAL input of calc or equal
charges, a PQR file, an XYZ file with a fifth column of numbers) and of a Gaussian output read with charges.

path may be a str, bytes or os.PathLike. The GIL is released while the file is read; Ctrl+C
stops the read and raises KeyboardInterrupt.

Raises KestraneError ("path: message") for a file that cannot be read or does not have its
format's layout, ValueError for a bad argument.)doc";
    // pybind11 matches these names to the parameters of Read by position, so both orders must
    // agree. The defaults are written by hand while the docstring takes its own from the option
    // table; a change in one needs the same change in the other.
    module.def("read", &Read, py::arg("path"), py::kw_only(), py::arg("frames") = py::none(),
               py::arg("xyz_format") = "auto", py::arg("energy_unit") = "hartree",
               py::arg("charges") = "none", py::arg("all_gaussian_tables") = false,
               py::arg("no_hydrogens") = false, py::arg("no_water") = false,
               py::arg("keep_water") = false, py::arg("no_hetero") = false,
               py::arg("chains") = py::none(), py::arg("max_file_size") = 2048, doc.c_str());
}

}  // namespace kestrane::python
