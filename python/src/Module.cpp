// kestrane._core: the compiled half of the Python package kestrane.

#include <malloc.h>

#include <pybind11/pybind11.h>

#include "Arguments.h"
#include "Bindings.h"
#include "OptionDocs.h"

namespace py = pybind11;

PYBIND11_MODULE(_core, module) {
    module.doc() = "Collision cross-section, mobility and diffusion of ions: the compiled core.";
    module.attr("__version__") = KESTRANE_VERSION;
    // A grid measurement allocates a few MiB and frees them at its end. In the interpreter's heap
    // glibc would hand them back to the system after every structure and fault them in again,
    // which costs small structures two to three times their computation; kestrane-cli's heap
    // happens not to. Large blocks stay with the process instead.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    kestrane::python::DeclareKestraneError(module);
    // A figure that stands but may mislead, as kestrane-cli's "warning:" lines.
    module.attr("KestraneWarning") = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
        "kestrane.KestraneWarning", "A cross-section that stands but may mislead.",
        PyExc_UserWarning, nullptr));
    kestrane::python::DeclareStructure(module);
    kestrane::python::DeclareRead(module);
    kestrane::python::DeclareCrossSection(module);
    kestrane::python::DeclareTransport(module);
    kestrane::python::DeclareOptions(module);
    kestrane::python::DeclareLists(module);
}
