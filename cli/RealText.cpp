/*
 * Gives std::to_chars a 32-byte buffer, ample because a double's shortest form needs at most 24
 * characters.
 */
#include "cli/RealText.h"

#include <charconv>

namespace kestrane::cli {

std::string ShortestReal(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace kestrane::cli
