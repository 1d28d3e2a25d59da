#pragma once
// Reading a radius file: one "Symbol radius" line per element, the radii collision distances in
// angstrom.

#include <string>
#include <string_view>

#include "model/RadiusSet.h"

namespace kestrane {

// The symbol in any letter case ("c", "CL"); blank lines and '#' comments, whole-line or
// trailing, are ignored. name becomes the set's Name. Throws FileFormatError naming the line: a
// radius that is not a number, negative or beyond the double range, a symbol of no element, a line
// of other than two fields, an element given twice, no radii at all, or binary data.
RadiusSet ParseRadiusFile(std::string_view text, std::string name);

// ParseRadiusFile on the content of a file; the set is named by the path. Throws FileFormatError,
// also when the file cannot be read (naming the path and the system's reason).
RadiusSet ReadRadiusFile(const std::string& path);

}  // namespace kestrane
