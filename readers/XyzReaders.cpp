// The XYZ readers: numeric records and the two-header-line listing, whose frames XyzFrames streams;
// and the row of the format.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "model/ElementTable.h"
#include "readers/FileFormatError.h"
#include "readers/FileText.h"
#include "readers/FormatReaders.h"
#include "readers/FormatRows.h"
#include "readers/InputFile.h"
#include "readers/ListedStructures.h"
#include "readers/NextToken.h"
#include "readers/TextReader.h"
#include "readers/XyzFrames.h"
#include "text/TextConversions.h"

namespace kestrane {
namespace {

constexpr std::size_t ElementFieldLength = 32;
constexpr std::size_t CoordinateFieldLength = 64;
constexpr std::string_view FirstLineEnds("\r\n\x1A", 3);

// An atomic number, or an element symbol in its place ("C", "Cl", "c").
int ElementField(std::string_view field) {
    std::int32_t number = 0;
    if (TryParseInteger(field, number)) return number;
    if (const int z = LookupElement(field); z != 0) return z;
    FailInteger(field);
}

double CoordinateField(TextReader& reader) {
    return ParseReal(reader.ReadField(CoordinateFieldLength), '.');
}

std::unique_ptr<StructureStream> NumericStructures(std::string text, const StructureOptions&) {
    return OneStructure(ReadNumericXyz(text));
}

std::unique_ptr<StructureStream> StandardStructures(std::string text,
                                                    const StructureOptions& options) {
    return XyzFramesOfText(std::move(text), options.Energy);
}

// The standard layout streams from the file; the headerless layouts are read whole.
std::unique_ptr<StructureStream> OpenXyzFile(const std::string& path,
                                             const StructureOptions& options) {
    if (options.Variant == XyzVariant::Abalone)
        return ReadXyzFrames(
            [file = std::make_shared<InputFile>(path)](char* to, std::size_t capacity) {
                return file->Read(to, capacity);
            },
            options.Energy);
    if (options.Variant) {
        // Once: a pipe gives its data to one reading only.
        FileText read = ReadFileText(path, options.SizeLimit, MaxXyzLineLength);
        if (read.Status != ReadStatus::Read) FailFormat(ReadFailureMessage(read));
        return NumericStructures(std::move(read.Text), options);
    }
    // No layout given: the first line says which (DetectXyzVariant), with a lone CR also a line
    // end and a Ctrl-Z the end of the text. Only that line is read ahead; the standard layout then
    // streams from the bytes read so far and the rest of the file. A line that does not end within
    // the bound is refused at once: an endless input of one line (a link to /dev/zero) would
    // otherwise be read to the size limit.
    auto file = std::make_shared<InputFile>(path);
    std::string head;
    char buffer[4096];
    std::size_t lineEnd = std::string::npos;
    while ((lineEnd = head.find_first_of(FirstLineEnds)) == std::string::npos &&
           head.size() <= MaxXyzLineLength)
        if (const std::size_t count = file->Read(buffer, sizeof buffer))
            head.append(buffer, count);
        else
            break;
    if (std::min(lineEnd, head.size()) > MaxXyzLineLength) {
        // A size limit the bytes read pass too is said first, as ReadFileText does.
        FileText failed;
        failed.Status =
            head.size() > options.SizeLimit ? ReadStatus::TooLarge : ReadStatus::LineTooLong;
        failed.SizeLimit = options.SizeLimit;
        failed.LineLimit = MaxXyzLineLength;
        FailFormat(ReadFailureMessage(failed));
    }
    const std::string_view firstLine = std::string_view(head).substr(0, lineEnd);
    if (DetectXyzVariant(firstLine) != XyzVariant::Abalone) {
        if (head.size() > options.SizeLimit)
            FailFormat("the file is larger than " + SizeText(options.SizeLimit) +
                       ", the most this program reads");
        file->ReadRest(head, options.SizeLimit);
        return NumericStructures(std::move(head), options);
    }
    return ReadXyzFrames(
        [file, head = std::move(head), offset = std::size_t{0}](char* to,
                                                                std::size_t capacity) mutable {
            if (offset == head.size()) return file->Read(to, capacity);
            const std::size_t count = std::min(capacity, head.size() - offset);
            head.copy(to, count, offset);
            offset += count;
            return count;
        },
        options.Energy);
}

}  // namespace

FileAtoms ReadNumericXyz(std::string_view text) {
    TextReader reader(WithoutByteOrderMark(text));
    FileAtoms atoms;
    // Skipping white space first keeps blank lines after the last record from making an atom.
    for (reader.SkipWhiteSpace(); !reader.AtEnd(); reader.SkipWhiteSpace()) {
        AtomRecord atom;
        const std::string_view element = reader.ReadField(ElementFieldLength);
        atom.AtomicNumber = ElementField(element);
        atom.X = CoordinateField(reader);
        atom.Y = CoordinateField(reader);
        atom.Z = CoordinateField(reader);
        reader.SkipLine();
        AddAtom(atoms, atom, element);
    }
    return atoms;
}

FileAtoms ReadAbalone(std::string_view text) {
    TextReader reader(WithoutByteOrderMark(text));
    reader.ReadLine();  // atom count
    reader.ReadLine();  // title
    FileAtoms atoms;
    while (!reader.AtEnd()) {
        const std::string line = reader.ReadLine();
        std::string_view rest = line;
        if (rest.find_first_not_of(" \t") == std::string_view::npos &&
            reader.OnlyBlankLinesRemain())
            break;
        AtomRecord atom;
        const std::string_view element = NextToken(rest);
        atom.AtomicNumber = LookupElement(element);
        atom.X = NextCoordinate(rest);
        atom.Y = NextCoordinate(rest);
        atom.Z = NextCoordinate(rest);
        AddAtom(atoms, atom, element);
    }
    return atoms;
}

FormatEntry XyzRow() {
    return {
        .Name = "XYZ",
        .Label = "Cartesian file",
        .Extensions = {{".xyz", GeometryFormat::Abalone}},
        .MimeTypes = {"chemical/x-xyz"},
        .Readers =
            {{GeometryFormat::SymbolXyz, ReadNumericXyz, NumericStructures, XyzVariant::SymbolXYZ},
             {GeometryFormat::NumberXyz, ReadNumericXyz, NumericStructures, XyzVariant::NumberXYZ},
             {GeometryFormat::Abalone, ReadAbalone, StandardStructures, XyzVariant::Abalone}},
        .OpenFile = OpenXyzFile,
        .SeveralStructures = true,
        .Energies = true,
        .Layouts = true,
    };
}

}  // namespace kestrane
