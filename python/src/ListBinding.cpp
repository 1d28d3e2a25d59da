// kestrane.methods(), gases(), potentials(), radius_sets() and formats(): the records of
// run/ListRows.h as lists of dicts, the same as kestrane-cli list KIND --format json prints.

#include <pybind11/pybind11.h>

#include "Bindings.h"
#include "run/ListRows.h"

namespace py = pybind11;

namespace kestrane::python {

namespace {

// Calls itself for the items of arrays and records, so nested values become nested lists and dicts
// of new Python objects.
py::object PythonOf(const ListValue& value) {
    using Type = ListValue::Type;
    switch (value.Kind) {
        case Type::Null:
            return py::none();
        case Type::Bool:
            return py::bool_(value.Flag);
        case Type::Integer:
            return py::int_(value.Integer);
        case Type::Real:
            return py::float_(value.Real);
        case Type::Text:
            // Read as strict UTF-8: text that is not valid raises an error here instead of being
            // replaced.
            return py::str(value.Text);
        case Type::Array: {
            py::list list;
            for (const ListValue& item : value.Items) list.append(PythonOf(item));
            return list;
        }
        case Type::Record: {
            py::dict record;
            // Keys and Items run in parallel, so a record needs an item for each key. A dict keeps
            // the order of insertion, so the fields appear in the record's own order.
            for (std::size_t i = 0; i < value.Keys.size(); ++i)
                record[py::str(value.Keys[i])] = PythonOf(value.Items[i]);
            return record;
        }
    }
    // Reached only if Kind holds none of the enumerators above.
    return py::none();
}

}  // namespace

void DeclareLists(py::module_& module) {
    // Python's name for each kind; "radii" would read as a structure's own radii.
    const struct {
        const char* Function;
        // The name passed to ListOf, which differs from Python's in the one case of radius_sets.
        std::string_view Kind;
        const char* Doc;
    } lists[] = {
        {"methods", "methods",
         "The methods cross_section takes, one dict each: name (its method= value), label, areas, "
         "needs (charges, potential, radii), gases, averaging, defaults, temperature_range "
         "(K) and paths_per_rotation."},
        {"gases", "gases",
         "The buffer gases, one dict each: name (its gas= value), label, methods, mass, "
         "standard_mass, radius, polarizability, potentials, default_potential, diatomic and "
         "source."},
        {"potentials", "potentials",
         "The trajectory method's ion-gas potentials, one dict each: name (its potential= value), "
         "gases, default_for, form, from_mmff94, elements and source."},
        {"radius_sets", "radii",
         "The built-in radius sets, one dict each: name (its radii= value), adds_gas_radius, radii "
         "by element symbol and source."},
        {"formats", "formats",
         "The file formats read reads, one dict each: name, label, extensions, mime_types and "
         "what a file may hold (several_structures, energies, filters, gzipped, layouts, "
         "all_tables_on_request)."},
    };
    for (const auto& list : lists) {
        // An owned copy, captured by value: the function outlives this table, which is local.
        // ListOf runs at each call, not at import, so callers get fresh lists that they may change
        // without affecting one another.
        const std::string kind(list.Kind);
        module.def(
            list.Function, [kind] { return PythonOf(*ListOf(kind)); }, list.Doc);
    }
}

}  // namespace kestrane::python
