#pragma once
// Every file format the program reads, in one table: the extension lookup, the command-line
// tool's messages and the window's file filters all come from it, so that a new format is one row.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "readers/GeometryReaders.h"

namespace kestrane {

struct FormatExtension {
    std::string_view Extension;  // lower case, with its '.'
    GeometryFormat Format;       // for ".xyz" the standard layout; the variant picks the reader
};

struct FormatEntry {
    std::string_view Label;  // as the file dialog lists it: "Gaussian output file"
    std::vector<FormatExtension> Extensions;
    bool MayBeGzipped = false;  // "1ake.cif.gz" is read as "1ake.cif"
};

// The rows in the order the file dialog lists them.
std::span<const FormatEntry> FileFormats();

// The format of a path by its extension (the one before ".gz" for the formats that may be
// gzipped), ".xyz" through the variant; none for an extension no row has.
std::optional<GeometryFormat> FormatOfPath(std::string_view path, XyzVariant variant);

// Whether the path ends in ".gz" (any letter case).
bool IsGzipPath(std::string_view path);

// The extensions as the messages list them: ".log, .out, ..., .cif or .mmcif (also .gz)".
std::string ExpectedExtensionsText();

// The file dialog's filter list: "Any file (*.*)|*.*|Gaussian output file (*.log;*.out)|..."
std::string FileFilterList();

}  // namespace kestrane
