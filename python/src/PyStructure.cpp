// kestrane.Structure: the atoms of one structure, built from NumPy arrays or read from a file.

#include "PyStructure.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <optional>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "Arguments.h"
#include "Bindings.h"
#include "model/ElementTable.h"
#include "readers/FormatReaders.h"
#include "run/Composition.h"

namespace py = pybind11;

namespace kestrane::python {

namespace {

// Written by hand, not taken from the element table: if the table grows, this text and the
// docstring of Structure must follow.
constexpr const char* KnownElements = "1 to 82, H to Pb";

// An atomic number of the element table, or a symbol in any letter case ("C", "cl").
int ElementOf(py::handle item, py::ssize_t index) {
    // Counts from 0, as Python indexes the sequence; the messages about positions, radii, charges
    // and mmff count atoms from 1.
    const std::string where = "elements[" + std::to_string(index) + "]";
    if (py::isinstance<py::str>(item)) {
        const std::string symbol = item.cast<std::string>();
        // An empty text or one with a digit or space skips the lookup and ends in the same error
        // as an unknown symbol, so "6" is refused although 6 is accepted.
        bool letters = !symbol.empty();
        for (const char c : symbol)
            letters = letters && std::isalpha(static_cast<unsigned char>(c));
        const int number = letters ? LookupElement(symbol) : 0;
        if (number == 0)
            throw py::value_error(Prefixed(
                where,
                "'" + symbol + "' is not an element this program knows (" + KnownElements + ")"));
        return number;
    }
    // The bounds admit the whole range of long long, so a number outside the table gets the
    // element message below and not one about a range.
    const long long number = LongArgument(where, item, LLONG_MIN, LLONG_MAX);
    // The cast can wrap: 4294967302 becomes 6 in a 32-bit int and would pass as carbon. The second
    // comparison catches that, so both tests are needed before the cast below.
    if (!HasElementRow(static_cast<int>(number)) || number != static_cast<int>(number))
        throw py::value_error(Prefixed(where, std::to_string(number) +
                                                  " is not an element this program knows (" +
                                                  KnownElements + ")"));
    return static_cast<int>(number);
}

// Lets NumPy judge the shape and kind of the whole sequence first, then checks the items one by
// one in ElementOf, which names the index of a bad one.
std::vector<int> ElementsOf(py::handle elements) {
    const py::array array = py::array::ensure(elements);
    // A failed conversion leaves a null array, which must be tested before ndim. A single text
    // such as "CHO" becomes an array of no dimensions and is refused here, not split into letters.
    if (!array || array.ndim() != 1)
        throw py::value_error(
            "elements: expected a one-dimensional sequence of atomic numbers or symbols");
    // Must precede the test of the kind: NumPy makes an empty list a float64 array, and the
    // message would then complain of its type.
    if (array.size() == 0) throw py::value_error("elements: a structure needs at least one atom");
    const char kind = array.dtype().kind();
    // Kinds i and u are integers, U is text and O holds Python objects, whose items ElementOf
    // checks. Floats are refused even when whole, so [6.0, 1.0] is an error.
    if (kind != 'i' && kind != 'u' && kind != 'U' && kind != 'O')
        throw py::value_error("elements: expected atomic numbers or symbols, not an array of " +
                              std::string(py::str(array.dtype())));
    std::vector<int> numbers;
    numbers.reserve(array.size());
    py::ssize_t index = 0;
    // tolist gives plain Python ints and strs in place of NumPy's own scalars, which is what
    // ElementOf tells apart.
    for (const py::handle item : py::list(array.attr("tolist")())) {
        numbers.push_back(ElementOf(item, index));
        ++index;
    }
    return numbers;
}

// A float64 array of rows entries (columns 0) or rows x columns.
py::array_t<double> RealArray(std::string_view name, py::handle value, py::ssize_t rows,
                              int columns) {
    const py::array array = py::array::ensure(value);
    // A failed conversion gets a kind outside the accepted ones, so it shares the error below and
    // the null array is not touched.
    const char kind = array ? array.dtype().kind() : '?';
    // Must come before the conversion at the end, where forcecast would also accept kinds that are
    // not real numbers, such as booleans or complex values.
    if (kind != 'f' && kind != 'i' && kind != 'u')
        throw py::value_error(Prefixed(name, "expected an array of numbers"));
    // Written as Python writes a tuple: for 5 atoms "(5,)" with columns 0 and "(5, 3)" with
    // columns 3.
    const std::string expected =
        "(" + std::to_string(rows) + (columns == 0 ? "," : ", " + std::to_string(columns)) + ")";
    // The number of dimensions is tested first because asking a one-dimensional array for shape(1)
    // throws an index error in place of the message below.
    const bool shaped =
        columns == 0 ? array.ndim() == 1 : array.ndim() == 2 && array.shape(1) == columns;
    // A single value has no dimension 0; it already fails shaped, so shape(0) is not asked of it.
    if (!shaped || array.shape(0) != rows) {
        std::string shape = "(";
        for (py::ssize_t d = 0; d < array.ndim(); ++d)
            shape += (d ? ", " : "") + std::to_string(array.shape(d));
        // One dimension needs the trailing comma of a Python tuple; a single value gives "()".
        shape += array.ndim() == 1 ? ",)" : ")";
        throw py::value_error(
            Prefixed(name, "expected the shape " + expected + " for " + std::to_string(rows) +
                               (rows == 1 ? " atom" : " atoms") + ", not " + shape));
    }
    // Integers and narrower floats are converted to double. An array that is already float64 in C
    // order may come back as the caller's own memory, so the callers here copy the values out and
    // do not keep the array.
    return py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(array);
}

// MobCal-MPI's per-atom MMFF94 parameters: rows of alpha, N, A, G, each a positive number, as
// its nine-column input lines must give them.
std::vector<MmffParameters> MmffOf(py::handle value, py::ssize_t count) {
    const py::array_t<double> given = RealArray("mmff", value, count, 4);
    // unchecked leaves out bounds tests on each access; RealArray has already fixed the shape at
    // count rows of 4.
    const auto row = given.unchecked<2>();
    constexpr const char* names[] = {"alpha", "N", "A", "G"};
    std::vector<MmffParameters> parameters;
    for (py::ssize_t i = 0; i < count; ++i) {
        // Written as a negated condition so that NaN and the infinities fail along with zero and
        // negative values.
        for (int j = 0; j < 4; ++j)
            if (!(std::isfinite(row(i, j)) && row(i, j) > 0))
                throw py::value_error("mmff: atom " + std::to_string(i + 1) + " has " + names[j] +
                                      " " + std::string(py::str(py::float_(row(i, j)))) +
                                      "; each of alpha, N, A and G is a positive number");
        // The columns fill MmffParameters by position, so their order must match the order of its
        // fields.
        parameters.push_back({row(i, 0), row(i, 1), row(i, 2), row(i, 3)});
    }
    return parameters;
}

// The constructor behind Structure(...). The elements are read first because their number sets the
// length that positions, radii, charges and mmff must have. A fault in an argument throws before a
// structure is returned, so Python does not see a half-built one.
PyStructure FromArrays(py::handle elements, py::handle positions, py::handle radii,
                       std::string title, py::handle energy, py::handle charges, py::handle mmff) {
    const std::vector<int> numbers = ElementsOf(elements);
    const auto count = static_cast<py::ssize_t>(numbers.size());
    const py::array_t<double> xyz = RealArray("positions", positions, count, 3);
    const auto at = xyz.unchecked<2>();

    PyStructure structure;
    // A structure from arrays counts as the first and only frame; Source stays empty, which Repr
    // uses to leave out the file and frame.
    structure.Read.Frame = 1;
    structure.Read.Title = std::move(title);
    if (!energy.is_none()) structure.Read.EnergyHartree = RealArgument("energy", energy);
    for (py::ssize_t i = 0; i < count; ++i) {
        const AtomRecord atom{numbers[i], at(i, 0), at(i, 1), at(i, 2)};
        // Tested before the atom is added, and for each coordinate, since an integer or float
        // array of the right shape can still hold NaN or infinity.
        if (!std::isfinite(atom.X) || !std::isfinite(atom.Y) || !std::isfinite(atom.Z))
            throw py::value_error("positions: atom " + std::to_string(i + 1) +
                                  " has a coordinate that is not a finite number");
        // ElementOf has refused numbers without a row in the element table, so the atoms added
        // here are of known elements.
        AddAtom(structure.Read.Atoms, atom, std::to_string(atom.AtomicNumber));
    }
    // Left out, the radii stay an empty vector, which the radii property reports as None. Charges
    // and mmff follow the same rule.
    if (!radii.is_none()) {
        const py::array_t<double> given = RealArray("radii", radii, count, 0);
        const auto r = given.unchecked<1>();
        for (py::ssize_t i = 0; i < count; ++i) {
            // Zero is allowed here, unlike in MmffOf; a negative radius, NaN or infinity is
            // refused.
            if (!(std::isfinite(r(i)) && r(i) >= 0))
                throw py::value_error("radii: atom " + std::to_string(i + 1) + " has radius " +
                                      std::string(py::str(py::float_(r(i)))) +
                                      "; a radius is a finite number, 0 or more");
            structure.Read.CollisionRadii.push_back(r(i));
        }
    }
    if (!charges.is_none()) {
        const py::array_t<double> given = RealArray("charges", charges, count, 0);
        const auto q = given.unchecked<1>();
        for (py::ssize_t i = 0; i < count; ++i) {
            // A charge may be negative or zero, so being finite is the whole test.
            if (!std::isfinite(q(i)))
                throw py::value_error("charges: atom " + std::to_string(i + 1) + " has charge " +
                                      std::string(py::str(py::float_(q(i)))) +
                                      "; a charge is a finite number");
            structure.Read.PartialCharges.push_back(q(i));
        }
    }
    if (!mmff.is_none()) structure.Read.Mmff = MmffOf(mmff, count);
    return structure;
}

// Copies into a new array, so changing it in Python does not change the structure. Positions does
// the same.
py::array_t<int> AtomicNumbers(const PyStructure& structure) {
    const Geometry& atoms = structure.Read.Atoms.Atoms;
    py::array_t<int> numbers(static_cast<py::ssize_t>(atoms.size()));
    auto out = numbers.mutable_unchecked<1>();
    for (std::size_t i = 0; i < atoms.size(); ++i) out(i) = atoms[i].AtomicNumber;
    return numbers;
}

// Walks the atoms and the notes on unknown atoms side by side in one pass. This relies on
// UnknownAtoms being in ascending order of Number, which counts atoms from 1 while i counts from
// 0.
py::list Symbols(const PyStructure& structure) {
    const FileAtoms& atoms = structure.Read.Atoms;
    py::list symbols;
    // The next note to look at; it moves forward only, so a note out of order would be missed.
    std::size_t unknown = 0;
    for (std::size_t i = 0; i < atoms.Atoms.size(); ++i) {
        const int number = atoms.Atoms[i].AtomicNumber;
        if (HasElementRow(number)) {
            symbols.append(py::str(std::string(ElementRow(number).Symbol)));
            continue;
        }
        // An atom of no known element is named as its file writes it.
        while (unknown < atoms.UnknownAtoms.size() &&
               atoms.UnknownAtoms[unknown].Number < static_cast<int>(i + 1))
            ++unknown;
        // With a note for atom 3, i = 2 skips notes numbered below 3 and then matches it, giving
        // the token from the file. An atom without a note shows its number as text.
        const bool noted = unknown < atoms.UnknownAtoms.size() &&
                           atoms.UnknownAtoms[unknown].Number == static_cast<int>(i + 1);
        symbols.append(noted ? DecodedText(atoms.UnknownAtoms[unknown].Token)
                             : py::str(std::to_string(number)));
    }
    return symbols;
}

py::array_t<double> Positions(const PyStructure& structure) {
    const Geometry& atoms = structure.Read.Atoms.Atoms;
    py::array_t<double> positions({static_cast<py::ssize_t>(atoms.size()), py::ssize_t{3}});
    auto out = positions.mutable_unchecked<2>();
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        out(i, 0) = atoms[i].X;
        out(i, 1) = atoms[i].Y;
        out(i, 2) = atoms[i].Z;
    }
    return positions;
}

// Grows the text in steps and closes the bracket last, giving for example <kestrane.Structure 3
// atoms from 'a.xyz' frame 2 title='water'>. Python's own !r quotes the path and title, so quotes
// and line breaks in them are escaped.
py::str Repr(const PyStructure& structure) {
    const std::size_t count = structure.Read.Atoms.Atoms.size();
    py::str text("<kestrane.Structure " + std::to_string(count) +
                 (count == 1 ? " atom" : " atoms"));
    // The text so far goes in as an argument, not as part of the format, so braces in a path or
    // title are not taken for placeholders.
    if (!structure.Source.empty())
        text = py::str("{} from {!r} frame {}")
                   .format(text, DecodedPath(structure.Source), structure.Read.Frame);
    if (!structure.Read.Title.empty())
        text = py::str("{} title={!r}").format(text, DecodedText(structure.Read.Title));
    if (!structure.Read.Failure.empty()) text = py::str("{} (failed)").format(text);
    return py::str("{}>").format(text);
}

}  // namespace

// Module.cpp calls this before DeclareRead, so pybind11 already knows the class when it writes the
// signature of read. The properties have no setters; a structure is changed by building another.
void DeclareStructure(py::module_& module) {
    py::class_<PyStructure>(module, "Structure", R"doc(
The atoms of one structure: a frame of a trajectory, a model of a PDB file, a conformer.

Structure(elements, positions, radii=None, title="", energy=None, charges=None, mmff=None)

elements: atomic numbers (1 to 82) or element symbols ("C", "cl"), one per atom.
positions: an (N, 3) array of coordinates in angstrom, finite.
radii: optional (N,) collision radii in angstrom, the gas included; cross_section then uses
    them in place of any radius set.
title: a name kept with the structure.
energy: its energy in hartree, finite, for summarize()'s Boltzmann weights.
charges: optional (N,) partial charges in e, finite; the trajectory method (cross_section's
    method='tm') needs them.
mmff: optional (N, 4) MMFF94 van der Waals parameters of each atom, the columns alpha (cubic
    angstrom), N, A and G, each positive, as MobCal-MPI's nine-column input gives them;
    potential='mobcalmpi' needs them.

The arrays are copied; the properties give fresh copies.)doc")
        .def(py::init(&FromArrays), py::arg("elements"), py::arg("positions"),
             py::arg("radii") = py::none(), py::arg("title") = "", py::arg("energy") = py::none(),
             py::arg("charges") = py::none(), py::arg("mmff") = py::none())
        .def_property_readonly("elements", &AtomicNumbers,
                               "Atomic numbers, int32 (N,); an atom of no known element keeps "
                               "the number its file gives, or 0.")
        .def_property_readonly("symbols", &Symbols,
                               "Element symbols; an atom of no known element as its file writes "
                               "it, what is not UTF-8 as U+FFFD.")
        .def_property_readonly("positions", &Positions, "Coordinates in angstrom, float64 (N, 3).")
        .def_property_readonly(
            "radii",
            [](const PyStructure& s) -> py::object {
                // Empty stands for "not given". That is unambiguous for structures from arrays,
                // since ElementsOf requires at least one atom.
                const std::vector<double>& radii = s.Read.CollisionRadii;
                if (radii.empty()) return py::none();
                // Without a base object pybind11 copies the data, so the array stays valid after
                // the structure is gone.
                return py::array_t<double>(static_cast<py::ssize_t>(radii.size()), radii.data());
            },
            "The collision radii given, float64 (N,), or None.")
        .def_property_readonly(
            "charges",
            [](const PyStructure& s) -> py::object {
                const std::vector<double>& charges = s.Read.PartialCharges;
                if (charges.empty()) return py::none();
                return py::array_t<double>(static_cast<py::ssize_t>(charges.size()),
                                           charges.data());
            },
            "The partial charges in e, float64 (N,), as given or as the file carries them; "
            "None without.")
        .def_property_readonly(
            "mmff",
            [](const PyStructure& s) -> py::object {
                const std::vector<MmffParameters>& mmff = s.Read.Mmff;
                if (mmff.empty()) return py::none();
                // Filled field by field and not copied as a block, so the columns keep their order
                // whatever the memory layout of MmffParameters.
                py::array_t<double> rows({static_cast<py::ssize_t>(mmff.size()), py::ssize_t{4}});
                auto out = rows.mutable_unchecked<2>();
                for (std::size_t i = 0; i < mmff.size(); ++i) {
                    out(i, 0) = mmff[i].Alpha;
                    out(i, 1) = mmff[i].N;
                    out(i, 2) = mmff[i].A;
                    out(i, 3) = mmff[i].G;
                }
                return rows;
            },
            "The MMFF94 parameters (alpha, N, A, G), float64 (N, 4), as given or as a MobCal-MPI "
            "input carries them; None without.")
        .def_property_readonly(
            "title", [](const PyStructure& s) { return DecodedText(s.Read.Title); },
            "An XYZ comment line, a model's name, or what was given; what is not UTF-8 reads as "
            "U+FFFD.")
        .def_property_readonly(
            "energy", [](const PyStructure& s) { return s.Read.EnergyHartree; },
            "The energy in hartree, or None.")
        .def_property_readonly(
            "frame", [](const PyStructure& s) { return s.Read.Frame; },
            "Its place in its file, from 1.")
        .def_property_readonly(
            "source", [](const PyStructure& s) { return DecodedPath(s.Source); },
            "The file it was read from, as os.fsdecode gives it, or '' for one built from arrays.")
        .def_property_readonly(
            "failure",
            [](const PyStructure& s) -> py::object {
                if (s.Read.Failure.empty()) return py::none();
                return DecodedText(s.Read.Failure);
            },
            "Why this structure of its file could not be formed, or None.")
        .def_property_readonly(
            "composition",
            [](const PyStructure& s) {
                // Worked out anew at each access, not stored with the structure.
                return DecodedText(CompositionLine(CompositionOf(s.Read)));
            },
            "What its load gave, as kestrane-cli --verbose and the window say it: '602 atoms (C "
            "378, N 105, O 118, S 1); 58 waters left out', every element in Hill order; with a "
            "chain selection also '; chains A, B'.")
        .def_property_readonly(
            "waters_left_out", [](const PyStructure& s) { return s.Read.WatersLeftOut; },
            "PDB and mmCIF: the water molecules the water filter left out; 0 otherwise.")
        .def_property_readonly(
            "chains",
            [](const PyStructure& s) {
                // Built by hand because each name must pass through DecodedText; the automatic
                // conversion to str would raise on bytes that are not UTF-8.
                py::list chains;
                for (const std::string& chain : s.Read.Chains) chains.append(DecodedText(chain));
                return chains;
            },
            "PDB and mmCIF read with chains=...: the chains kept, in file order; otherwise [].")
        .def("__len__", [](const PyStructure& s) { return s.Read.Atoms.Atoms.size(); })
        .def("__repr__", &Repr);
}

}  // namespace kestrane::python
