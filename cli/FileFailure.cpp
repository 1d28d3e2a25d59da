#include "cli/FileFailure.h"

namespace kestrane::cli {

std::string FileFailureLine(const std::string& path, const std::string& message) {
    return "kestrane-cli: " + path + ": " + message + "\n";
}

}  // namespace kestrane::cli
