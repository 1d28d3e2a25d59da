#pragma once
// How a file that fails is reported: "kestrane-cli: FILE: message" on standard error.

#include <string>

namespace kestrane::cli {

std::string FileFailureLine(const std::string& path, const std::string& message);

}  // namespace kestrane::cli
