#pragma once
// The reading half of "Open...": pick a reader by extension, read the file, and only then replace
// the molecule held in the state.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/MoleculeState.h"
#include "readers/FileText.h"
#include "readers/GeometryReaders.h"

namespace kestrane {

using AppendLine = std::function<void(const std::string&)>;

enum class LoadOutcome {
    NoReader,    // the extension selects no reader: nothing was read
    Read,        // the file was read; AtomCount may be 0
    Unreadable,  // the file could not be opened or read: the molecule held stays as it was
};

// Replaces the atoms of the state (numbers, coordinates, AtomCount) and gives them their styles.
// Everything is formed before the state is touched, so a failure leaves it as it was.
void CommitGeometry(MoleculeState& state, const Geometry& geometry);

// The reader of a file from its path and its text: by extension, with the XYZ layout given or,
// when none is, recognised from the text (DetectXyzVariant). None when the extension selects no
// reader.
std::optional<GeometryFormat> FormatForFile(std::string_view path, std::string_view text,
                                            std::optional<XyzVariant> variant);

// Reads the atoms from the text of a file and only then replaces those of the state. Throws
// ConversionError or FileFormatError, also for an allocation failure (OutOfMemoryMessage), and the
// state then stays exactly as it was.
void LoadGeometryText(MoleculeState& state, std::string_view text, GeometryFormat format);

// For a chosen file: the path line goes to the results log, the file is read once (variant none:
// its XYZ layout is recognised from its text), and the state gets the new atoms. A conversion or
// format error (ConversionError, FileFormatError) passes out and leaves the state exactly as it
// was, and so does a file that cannot be read. A file larger than sizeLimit, or one that does not
// fit in memory, is a FileFormatError with ReadFailureMessage's text.
LoadOutcome LoadGeometryFile(MoleculeState& state, const std::string& path,
                             std::optional<XyzVariant> variant, const AppendLine& appendLine,
                             std::uint64_t sizeLimit = DefaultSizeLimit);

}  // namespace kestrane
