#pragma once
// The reader of each format, from the whole text of a file. Each throws ConversionError.

#include <functional>
#include <string_view>

#include "readers/GeometryReaders.h"

namespace kestrane {

// Adds an atom, noting it with its element field when the table has no row for its number.
void AddAtom(FileAtoms& atoms, const AtomRecord& atom, std::string_view elementField);

// The last "Standard orientation" table, or the last "Input orientation" table when the file has no
// complete standard one. sixColumns is the layout of the ".log" extension, used for data lines that
// hold neither six nor five tokens.
FileAtoms ReadGaussian(std::string_view text, bool sixColumns);

// Every complete table that ReadGaussian chooses from, in file order: the "Standard orientation"
// tables, or the "Input orientation" tables when the file has no complete standard one. Each is
// handed to onTable as soon as it is read, so that the tables before a ConversionError stand.
void ReadGaussianTables(std::string_view text, bool sixColumns,
                        const std::function<void(FileAtoms)>& onTable);

// The last "Cartesian Coordinates" block.
FileAtoms ReadSpartan(std::string_view text);

// Records "element x y z" of white-space separated fields; the element is a number or a symbol.
FileAtoms ReadNumericXyz(std::string_view text);

// Two header lines, then one "symbol x y z" line per atom.
FileAtoms ReadAbalone(std::string_view text);

}  // namespace kestrane
