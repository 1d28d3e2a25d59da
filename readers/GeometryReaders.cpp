/*
 * Holds what the geometry readers share: taking the extension from a path, guessing an XYZ layout,
 * recording atoms, and passing a text to the reader that the format table names.
 */
#include "readers/GeometryReaders.h"

#include <cstdint>

#include "model/ElementTable.h"
#include "readers/FormatReaders.h"
#include "readers/FormatTable.h"
#include "readers/TextReader.h"
#include "text/TextConversions.h"

namespace kestrane {

std::string UpperExtension(std::string_view path) {
    // Both separators count, so the dot of a folder, as in "run.1/water", is not taken for an
    // extension.
    const std::size_t separator = path.find_last_of("/\\");
    const std::string_view name =
        separator == std::string_view::npos ? path : path.substr(separator + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string extension(name.substr(dot));
    for (char& c : extension)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return extension;
}

std::string NoReaderMessage(std::string_view path) {
    const std::size_t length = UpperExtension(path).size();
    const std::string expected = ": expected " + ExpectedExtensionsText();
    if (length == 0) return "no extension" + expected;
    // Upper-casing keeps the length, so the same number of characters from the end of the path
    // gives the extension as typed.
    return "unknown extension '" + std::string(path.substr(path.size() - length)) + "'" + expected;
}

XyzVariant DetectXyzVariant(std::string_view text) {
    const std::string line = TextReader(WithoutByteOrderMark(text)).ReadLine();
    const std::size_t first = line.find_first_not_of(" \t");
    std::int32_t count = 0;
    // A blank first line leaves nothing to trim and falls through to SymbolXYZ; NumberXYZ is never
    // returned.
    if (first != std::string::npos &&
        TryParseInteger(
            std::string_view(line).substr(first, line.find_last_not_of(" \t") + 1 - first), count))
        return XyzVariant::Abalone;
    return XyzVariant::SymbolXYZ;
}

// The atom is kept even when its element is unknown. It is added first, so that the size is its
// number counted from 1.
void AddAtom(FileAtoms& atoms, const AtomRecord& atom, std::string_view elementField) {
    atoms.Atoms.push_back(atom);
    if (!HasElementRow(atom.AtomicNumber))
        atoms.UnknownAtoms.push_back(
            {static_cast<int>(atoms.Atoms.size()), std::string(elementField)});
}

FileAtoms ReadFileAtoms(std::string_view text, GeometryFormat format) {
    const FormatReader* reader = FormatReaderOf(format);
    // A format that no row reads gives an empty list, not an error.
    return reader ? reader->ReadAtoms(text) : FileAtoms{};
}

Geometry ReadGeometryText(std::string_view text, GeometryFormat format) {
    return ReadFileAtoms(text, format).Atoms;
}

}  // namespace kestrane
