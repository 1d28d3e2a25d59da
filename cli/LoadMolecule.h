#pragma once
// Loading one geometry file for a command: the reader by extension, the XYZ layout given or
// detected, and the refusals that the window would pass over silently (no such file, an unknown
// extension, no atoms).

#include <optional>
#include <string>

#include "model/MoleculeState.h"
#include "readers/GeometryReaders.h"

namespace kestrane::cli {

struct LoadedMolecule {
    MoleculeState State;   // atoms with their styles
    std::string PathLine;  // the line the results log gets for the file
};

// variant none: DetectXyzVariant on the file's text. Throws FileError or ConversionError.
LoadedMolecule LoadMolecule(const std::string& path, std::optional<XyzVariant> variant);

}  // namespace kestrane::cli
