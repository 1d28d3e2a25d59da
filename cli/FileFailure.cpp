/*
 * Builds a failure line that stays one line, since EscapedText here escapes newlines too.
 */
#include "cli/FileFailure.h"

#include "cli/EscapedText.h"

namespace kestrane::cli {

std::string FileFailureLine(const std::string& path, const std::string& message) {
    return "kestrane-cli: " + EscapedText(path) + ": " + EscapedText(message) + "\n";
}

}  // namespace kestrane::cli
