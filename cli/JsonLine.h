#pragma once
// JSON output: keys in the order they were added, one object a line. Reals are written in the
// shortest form that reads back to the same double; NaN and infinities, which JSON cannot hold,
// are written as null. Bytes of a path that are not UTF-8 become U+FFFD.

#include <string>

#include <nlohmann/json.hpp>

namespace kestrane::cli {

using Json = nlohmann::ordered_json;

std::string JsonLine(const Json& object);

// "file": the path; where it is not UTF-8 (JSON holds only UTF-8, so its bad bytes become
// U+FFFD) also "file_bytes": its exact bytes in hexadecimal.
void AddFileName(Json& object, const std::string& path);

}  // namespace kestrane::cli
