#pragma once
// A structure as Python holds it: read from a file, or built from arrays of elements and positions
// with, optionally, a collision radius for every atom (kept as the structure's CollisionRadii) and
// a partial charge for every atom (its PartialCharges).

#include <string>

#include "readers/StructureStream.h"

namespace kestrane::python {

struct PyStructure {
    Structure Read;      // frame, title, energy, atoms, own radii, and why it could not be formed
    std::string Source;  // the file it came from; empty for one built from arrays
};

}  // namespace kestrane::python
