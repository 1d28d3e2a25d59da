#pragma once
// Reading the one molecule of a geometry file's text into a list of atoms, by the reader its
// format's row names (readers/FormatTable.h). A reader either returns every atom of the file or
// throws (ConversionError; FileFormatError from the MOBCAL, PDB and mmCIF readers), and never
// touches a MoleculeState.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/MoleculeState.h"

namespace kestrane {

// The choice of the XYZ format dialog.
enum class XyzVariant { SymbolXYZ, NumberXYZ, Abalone };

enum class GeometryFormat {
    GaussianLog,  // ".log": tables of six columns
    GaussianOut,  // ".out": tables of five columns
    Spartan,      // ".txt": a "Cartesian Coordinates" block
    SymbolXyz,    // ".xyz" records "element x y z", no header
    NumberXyz,    // the same layout, read the same way
    Abalone,      // ".xyz" with two header lines, then "symbol x y z" lines
    Mfj,          // ".mfj" or ".mjf": MOBCAL input; its first coordinate set is the molecule
    Pdb,          // ".pdb" or ".ent", also gzipped: the first model is the molecule
    Mmcif,        // ".cif" or ".mmcif", also gzipped: the first model is the molecule
    Pqr,          // ".pqr": the first model is the molecule
};

struct AtomRecord {
    int AtomicNumber = 0;
    double X = 0.0, Y = 0.0, Z = 0.0;
};

using Geometry = std::vector<AtomRecord>;

// The atoms of a file and, beside them, those whose element field names no element of the table.
struct FileAtoms {
    Geometry Atoms;
    std::vector<UnknownAtom> UnknownAtoms;  // in the order of the atoms
};

// The file name's extension from its last '.', the '.' included, ASCII letters in upper case;
// empty when the name has none.
std::string UpperExtension(std::string_view path);

// Why a path has no reader, with the extension as the path writes it: "unknown extension '.sdf':
// expected .log, .out, ...", or "no extension: expected ..." (ExpectedExtensionsText).
std::string NoReaderMessage(std::string_view path);

// The XYZ variant that a text looks like: a first line holding one whole number (after a
// byte-order mark) is the standard layout (Abalone), anything else numeric records.
XyzVariant DetectXyzVariant(std::string_view text);

// Reads the atoms from the whole text of a file. Throws ConversionError or FileFormatError.
Geometry ReadGeometryText(std::string_view text, GeometryFormat format);
// The same, noting each atom of no element that the table knows (atomic number outside
// 1..ElementCount) with its element field as written: the symbol or the number; for a MOBCAL
// input, whose atoms are written by mass, the symbol of the element the mass names.
FileAtoms ReadFileAtoms(std::string_view text, GeometryFormat format);

}  // namespace kestrane
