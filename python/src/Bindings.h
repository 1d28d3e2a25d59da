#pragma once
// The parts of the module kestrane._core, each declared on the module by its own file.

#include <pybind11/pybind11.h>

namespace kestrane::python {

void DeclareStructure(pybind11::module_& module);     // Structure
void DeclareRead(pybind11::module_& module);          // read
void DeclareCrossSection(pybind11::module_& module);  // cross_section, Result
void DeclareTransport(pybind11::module_& module);     // mobility, summarize
void DeclareLists(pybind11::module_& module);  // methods, gases, potentials, radius_sets, formats

}  // namespace kestrane::python
