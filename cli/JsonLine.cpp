/*
 * Dumps JSON without indentation, hence on one line; the replace handler keeps dump from throwing
 * on bad UTF-8.
 */
#include "cli/JsonLine.h"

#include "cli/EscapedText.h"

namespace kestrane::cli {

std::string JsonLine(const Json& object) {
    return object.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

void AddFileName(Json& object, const std::string& path) {
    object["file"] = path;
    if (!IsUtf8(path)) object["file_bytes"] = HexBytes(path);
}

}  // namespace kestrane::cli
