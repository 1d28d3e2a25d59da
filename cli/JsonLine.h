#pragma once
// JSON output: keys in the order they were added, one object a line. Reals are written in the
// shortest form that reads back to the same double; NaN and infinities, which JSON cannot hold,
// are written as null. Bytes of a path that are not UTF-8 become U+FFFD.

#include <string>

#include <nlohmann/json.hpp>

namespace kestrane::cli {

using Json = nlohmann::ordered_json;

std::string JsonLine(const Json& object);

}  // namespace kestrane::cli
