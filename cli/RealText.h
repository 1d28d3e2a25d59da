#pragma once
// A double as the shortest text that reads back to the same value, '.' as separator whatever the
// locale ("1.5", "-0.000426", "1e+300", "nan", "inf").

#include <string>

namespace kestrane::cli {

std::string ShortestReal(double value);

}  // namespace kestrane::cli
