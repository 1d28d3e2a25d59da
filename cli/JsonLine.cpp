#include "cli/JsonLine.h"

namespace kestrane::cli {

std::string JsonLine(const Json& object) {
    return object.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace kestrane::cli
