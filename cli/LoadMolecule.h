#pragma once
// Loading one geometry file for a command: the reader by extension, the XYZ layout given or
// detected, and the refusals that the window would pass over silently (no such file, an unknown
// extension, no atoms).

#include <cstdint>
#include <optional>
#include <string>

#include "model/MoleculeState.h"
#include "readers/FileText.h"
#include "readers/GeometryReaders.h"

namespace kestrane::cli {

struct LoadedMolecule {
    MoleculeState State;   // atoms with their styles
    std::string PathLine;  // the line the results log gets for the file
};

// The first structure of the file, as the sigma command reads it; variant none: the XYZ layout is
// recognised from the text. The file is opened and read once (a pipe or
// standard input can be read only once), at most sizeLimit bytes. Throws FileError,
// ConversionError or FileFormatError.
LoadedMolecule LoadMolecule(const std::string& path, std::optional<XyzVariant> variant,
                            std::uint64_t sizeLimit = DefaultSizeLimit);

}  // namespace kestrane::cli
