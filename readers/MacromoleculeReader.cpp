#include "readers/MacromoleculeReader.h"

#include "readers/FileFormatError.h"

namespace kestrane {

std::vector<Structure> ReadMacromoleculeModels(std::string_view, std::string_view, GeometryFormat,
                                               const MacromoleculeFilter&) {
    FailFormat("PDB and mmCIF files cannot be read yet");
}

}  // namespace kestrane
