#pragma once
// The reading half of "Open...": pick a reader by extension, read the file, and only then replace
// the molecule held in the state.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

struct LoadResult {
    LoadOutcome Outcome = LoadOutcome::NoReader;
    std::string Failure;  // why the file is Unreadable, as ReadFailureMessage says it
};

// Replaces the atoms of the state (numbers, coordinates, AtomCount, UnknownAtoms) and gives them
// their styles. Everything is formed before the state is touched, so a failure leaves it as it
// was.
void CommitAtoms(MoleculeState& state, FileAtoms atoms);
// CommitAtoms for atoms without their file's text: an atom of no known element is noted by its
// number.
void CommitGeometry(MoleculeState& state, const Geometry& geometry);

// The warning for one atom of no known element, for the command-line tool: "atom 3: 'U' is not an
// element this program knows; it has radius 0". Radius 0 rather than "no area": with the default
// radii the gas radius still makes it a disc.
std::string UnknownAtomWarning(const UnknownAtom& atom);

// The one results-log line for the atoms of no known element of a load, naming at most the first
// five: "Atom 3 ('U') is not an element this program knows; it has radius 0.", "Atoms 3 ('U'), 7
// ('X'), 9 ('LP'), 10 ('LP'), 11 ('LP') and 12 more are not elements this program knows; they have
// radius 0." Empty when there are none.
std::string UnknownAtomsLine(const std::vector<UnknownAtom>& atoms);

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
// was, and so does a file that cannot be read. A file larger than sizeLimit, one that does not
// fit in memory, or an XYZ file whose first line is longer than MaxXyzLineLength, is a
// FileFormatError with ReadFailureMessage's text.
LoadResult LoadGeometryFile(MoleculeState& state, const std::string& path,
                            std::optional<XyzVariant> variant, const AppendLine& appendLine,
                            std::uint64_t sizeLimit = DefaultSizeLimit);

}  // namespace kestrane
