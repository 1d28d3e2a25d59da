#pragma once
// PDB and mmCIF files through gemmi: every model is a structure.

#include <string_view>
#include <vector>

#include "readers/GeometryReaders.h"
#include "readers/StructureStream.h"

namespace kestrane {

// Every model of a PDB or mmCIF file's content, which may be gzip-compressed, in file order. The
// element comes from the element column or, where it is missing, from the atom name as gemmi
// infers it; the first alternative location of each atom is kept. A model with no atoms left after
// the filter is a structure whose Failure says so. Throws FileFormatError with gemmi's message,
// naming fileName when it is not empty.
std::vector<Structure> ReadMacromoleculeModels(std::string_view content, std::string_view fileName,
                                               GeometryFormat format,
                                               const MacromoleculeFilter& filter);

}  // namespace kestrane
