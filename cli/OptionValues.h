#pragma once
// Numbers typed on the command line are read by the system's own rules with '.' as the decimal
// separator, so that a bad value reads exactly as it would in the window.

#include <optional>
#include <string>
#include <string_view>

#include "readers/GeometryReaders.h"

namespace kestrane::cli {

// A real value: ParseReal(text, '.'). Throws UsageError "--name: 'abc' is not a valid ...".
double RealOption(std::string_view name, const std::string& text);

// A whole number within [lowest, highest]. Throws UsageError: "--name: N is outside the range
// lowest to highest" for any whole number beyond it, however many digits it has.
int IntegerOption(std::string_view name, const std::string& text, int lowest, int highest);

// "auto" gives none (detect from the file's text); "symbol", "number", "abalone" their variant.
std::optional<XyzVariant> XyzFormatOption(const std::string& text);

}  // namespace kestrane::cli
