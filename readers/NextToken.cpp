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

std::vector<std::string_view> SplitFields(std::string_view line) {
    constexpr std::string_view separators = " \t\r";
    std::vector<std::string_view> fields;
    std::size_t start = line.find_first_not_of(separators);
    while (start != std::string_view::npos) {
        const std::size_t end = std::min(line.find_first_of(separators, start), line.size());
        fields.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(separators, end);
    }
    return fields;
}

double NextCoordinate(std::string_view& line) {
    return ParseReal(NextToken(line), '.');
}

}  // namespace kestrane
