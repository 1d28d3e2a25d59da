#pragma once
// The reader of each format, from the whole text of a file. Each throws ConversionError.

#include <string_view>

#include "readers/GeometryReaders.h"

namespace kestrane {

// The last "Standard orientation" table, or the last "Input orientation" table when the file has no
// complete standard one. sixColumns is the layout of the ".log" extension, used for data lines that
// hold neither six nor five tokens.
Geometry ReadGaussian(std::string_view text, bool sixColumns);

// The last "Cartesian Coordinates" block.
Geometry ReadSpartan(std::string_view text);

// Records "element x y z" of white-space separated fields; the element is a number or a symbol.
Geometry ReadNumericXyz(std::string_view text);

// Two header lines, then one "symbol x y z" line per atom.
Geometry ReadAbalone(std::string_view text);

}  // namespace kestrane
