#pragma once
// The reading half of "Open...": pick a reader by extension, read the file, and only then replace
// the molecule held in the state.

#include <functional>
#include <string>

#include "model/MoleculeState.h"
#include "readers/GeometryReaders.h"

namespace kestrane {

using AppendLine = std::function<void(const std::string&)>;

enum class LoadOutcome {
    NoReader,    // the extension selects no reader: nothing was read
    Read,        // the file was read; AtomCount may be 0
    Unreadable,  // the file could not be opened or read: the molecule held stays as it was
};

// Replaces the atoms of the state (numbers, coordinates, AtomCount) and gives them their styles.
void CommitGeometry(MoleculeState& state, const Geometry& geometry);

// For a chosen file: the path line goes to the results log, the file is read, and the state gets
// the new atoms. A conversion or format error (ConversionError, FileFormatError) passes out and
// leaves the state exactly as it was, and so does a file that cannot be read.
LoadOutcome LoadGeometryFile(MoleculeState& state, const std::string& path, XyzVariant variant,
                             const AppendLine& appendLine);

}  // namespace kestrane
