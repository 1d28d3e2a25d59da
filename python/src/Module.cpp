// kestrane._core: the compiled half of the Python package kestrane.

#include <pybind11/pybind11.h>

#include "Arguments.h"
#include "Bindings.h"

namespace py = pybind11;

PYBIND11_MODULE(_core, module) {
    module.doc() = "Collision cross-section, mobility and diffusion of ions: the compiled core.";
    module.attr("__version__") = KESTRANE_VERSION;
    py::register_exception<kestrane::python::KestraneFailure>(module, "KestraneError");
    // A figure that stands but may mislead, as kestrane-cli's "warning:" lines.
    module.attr("KestraneWarning") = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
        "kestrane.KestraneWarning", "A cross-section that stands but may mislead.",
        PyExc_UserWarning, nullptr));
    kestrane::python::DeclareStructure(module);
    kestrane::python::DeclareRead(module);
    kestrane::python::DeclareCrossSection(module);
    kestrane::python::DeclareTransport(module);
}
