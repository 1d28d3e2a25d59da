#include "readers/NextToken.h"

#include <algorithm>

#include "text/TextConversions.h"

namespace kestrane {

std::string_view NextToken(std::string_view& line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find(' '), line.size());
    const std::string_view token = line.substr(0, end);
    line.remove_prefix(end);
    return token;
}

int CountTokens(std::string_view line) {
    int count = 0;
    while (!NextToken(line).empty()) ++count;
    return count;
}

double NextCoordinate(std::string_view& line) {
    return ParseReal(NextToken(line), '.');
}

}  // namespace kestrane
