#pragma once
// How a file that fails is reported: "kestrane-cli: FILE: message" on standard error, the path and
// the message escaped (both may hold bytes of the user's files).

#include <string>

namespace kestrane::cli {

std::string FileFailureLine(const std::string& path, const std::string& message);

}  // namespace kestrane::cli
