#pragma once
// Every file format the program reads, in one table. A row holds a format's readers beside its
// names, extensions and what its files may hold, so that a new format is one reader file (which
// defines its row, readers/FormatRows.h) and one line of the table, and no caller needs to ask
// which format a file is: only what its row allows.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "readers/GeometryReaders.h"
#include "readers/StructureStream.h"

namespace kestrane {

// The readers of one GeometryFormat, both over the whole text of a file.
struct FormatReader {
    GeometryFormat Format;
    // The one molecule: a Gaussian output's last orientation, the first model or coordinate set.
    // Throws ConversionError or FileFormatError.
    FileAtoms (*ReadAtoms)(std::string_view text) = nullptr;
    // Every structure in file order. Throws as StructuresOfText says.
    std::unique_ptr<StructureStream> (*ReadStructures)(std::string text,
                                                       const StructureOptions& options) = nullptr;
    // The layout this reader takes, in a row whose Layouts the user chooses from.
    std::optional<XyzVariant> Layout = std::nullopt;
};

struct FormatExtension {
    std::string_view Extension;  // lower case, with its '.'
    GeometryFormat Format;       // for ".xyz" the standard layout; the variant picks the reader
};

struct FormatEntry {
    std::string_view Name;   // as lists of formats name it: "Gaussian output"
    std::string_view Label;  // as the file dialog lists it: "Gaussian output file"
    std::vector<FormatExtension> Extensions;
    std::vector<std::string_view> MimeTypes = {};  // as the desktop entry advertises them
    std::vector<FormatReader> Readers;             // one for each Format of Extensions and Layouts
    // Opens a path itself, for a format that streams its file; none: the whole file is read once
    // and handed to the reader of its extension.
    std::unique_ptr<StructureStream> (*OpenFile)(const std::string& path,
                                                 const StructureOptions& options) = nullptr;

    bool SeveralStructures = false;   // a file may hold several structures
    bool Energies = false;            // a structure may carry its energy (XYZ comment lines)
    bool Filters = false;             // MacromoleculeFilter applies
    bool MayBeGzipped = false;        // "1ake.cif.gz" is read as "1ake.cif"
    bool Layouts = false;             // the user may choose an XyzVariant; Readers has one each
    bool AllTablesOnRequest = false;  // AllGaussianTables makes every orientation a structure
};

// The rows in the order the file dialog lists them.
std::span<const FormatEntry> FileFormats();

// The row of a path by its extension in any letter case (the one before ".gz" for the formats
// that may be gzipped); none for an extension no row has.
const FormatEntry* FormatEntryOfPath(std::string_view path);

// The format of a path by its extension, as FormatEntryOfPath finds it, the variant choosing in a
// row of Layouts; none for an extension no row has.
std::optional<GeometryFormat> FormatOfPath(std::string_view path, XyzVariant variant);

// The readers of a format; none only for a format that no row reads.
const FormatReader* FormatReaderOf(GeometryFormat format);

// Whether the path ends in ".gz" (any letter case).
bool IsGzipPath(std::string_view path);

// The extensions as the messages list them: ".log, .out, ..., .cif or .mmcif (PDB and mmCIF also
// gzipped, .gz)".
std::string ExpectedExtensionsText();

// The formats by name with their extensions, for help texts: "Gaussian output (.log, .out), ...,
// mmCIF (.cif, .mmcif, also gzipped)".
std::string FormatListText();

// The file dialog's filter list: "Any file (*.*)|*.*|Gaussian output file (*.log;*.out)|..."
std::string FileFilterList();

}  // namespace kestrane
