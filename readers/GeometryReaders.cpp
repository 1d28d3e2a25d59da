#include "readers/GeometryReaders.h"

#include <cstdint>
#include <utility>

#include "model/ElementMasses.h"
#include "model/ElementTable.h"
#include "readers/FileFormatError.h"
#include "readers/FileText.h"
#include "readers/FormatReaders.h"
#include "readers/FormatTable.h"
#include "readers/MacromoleculeReader.h"
#include "readers/MfjReader.h"
#include "readers/TextReader.h"
#include "text/TextConversions.h"

namespace kestrane {

std::string UpperExtension(std::string_view path) {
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

std::optional<GeometryFormat> FormatForPath(std::string_view path, XyzVariant variant) {
    return FormatOfPath(path, variant);
}

std::string NoReaderMessage(std::string_view path) {
    const std::size_t length = UpperExtension(path).size();
    const std::string expected = ": expected " + ExpectedExtensionsText();
    if (length == 0) return "no extension" + expected;
    return "unknown extension '" + std::string(path.substr(path.size() - length)) + "'" + expected;
}

XyzVariant DetectXyzVariant(std::string_view text) {
    const std::string line = TextReader(text).ReadLine();
    const std::size_t first = line.find_first_not_of(" \t");
    std::int32_t count = 0;
    if (first != std::string::npos &&
        TryParseInteger(
            std::string_view(line).substr(first, line.find_last_not_of(" \t") + 1 - first), count))
        return XyzVariant::Abalone;
    return XyzVariant::SymbolXYZ;
}

void AddAtom(FileAtoms& atoms, const AtomRecord& atom, std::string_view elementField) {
    atoms.Atoms.push_back(atom);
    if (!HasElementRow(atom.AtomicNumber))
        atoms.UnknownAtoms.push_back(
            {static_cast<int>(atoms.Atoms.size()), std::string(elementField)});
}

FileAtoms ReadFileAtoms(std::string_view text, GeometryFormat format) {
    switch (format) {
        case GeometryFormat::GaussianLog:
            return ReadGaussian(text, true);
        case GeometryFormat::GaussianOut:
            return ReadGaussian(text, false);
        case GeometryFormat::Spartan:
            return ReadSpartan(text);
        case GeometryFormat::SymbolXyz:
        case GeometryFormat::NumberXyz:
            return ReadNumericXyz(text);
        case GeometryFormat::Abalone:
            return ReadAbalone(text);
        case GeometryFormat::Mfj: {
            // Written by mass: the element the mass names is the clearest way to say which.
            const std::vector<MfjStructure> sets = ReadMfjText(text);
            FileAtoms atoms;
            for (const AtomRecord& atom : sets.front().Atoms)
                AddAtom(atoms, atom, ElementSymbol(atom.AtomicNumber));
            return atoms;
        }
        case GeometryFormat::Pdb:
        case GeometryFormat::Mmcif: {
            std::vector<Structure> models = ReadMacromoleculeModels(text, "", format, {});
            if (models.empty()) return {};
            if (!models.front().Failure.empty()) FailFormat(models.front().Failure);
            return std::move(models.front().Atoms);
        }
    }
    return {};
}

Geometry ReadGeometryText(std::string_view text, GeometryFormat format) {
    return ReadFileAtoms(text, format).Atoms;
}

Geometry ReadGeometryFile(const std::string& path, GeometryFormat format) {
    return ReadGeometryText(ReadWholeFile(path), format);
}

std::string ReadWholeFile(const std::string& path) {
    return TryReadWholeFile(path).value_or(std::string());
}

std::optional<std::string> TryReadWholeFile(const std::string& path) {
    FileText read = ReadFileText(path);
    if (read.Status != ReadStatus::Read) return std::nullopt;
    return std::move(read.Text);
}

}  // namespace kestrane
