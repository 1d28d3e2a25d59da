// The XYZ readers: numeric records and the two-header-line listing.

#include <cstdint>
#include <string>

#include "model/ElementTable.h"
#include "readers/FormatReaders.h"
#include "readers/NextToken.h"
#include "readers/TextReader.h"
#include "text/TextConversions.h"

namespace kestrane {
namespace {

constexpr std::size_t ElementFieldLength = 32;
constexpr std::size_t CoordinateFieldLength = 64;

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

}  // namespace

FileAtoms ReadNumericXyz(std::string_view text) {
    TextReader reader(text);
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
    TextReader reader(text);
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

}  // namespace kestrane
