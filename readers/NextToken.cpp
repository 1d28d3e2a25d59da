/*
 * Cuts tokens off the front of a line by moving string views, without copying characters.
 * Counting, splitting and coordinate reading all go through NextToken, and the loops end at its
 * empty token, which a real token never is.
 */
#include "readers/NextToken.h"

#include <algorithm>

#include "text/TextConversions.h"

namespace kestrane {

std::string_view NextToken(std::string_view& line, std::string_view separators) {
    const std::size_t start = line.find_first_not_of(separators);
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    // With no separator left the search gives npos; min turns that into the line's length, as
    // remove_prefix must not pass the end.
    const std::size_t end = std::min(line.find_first_of(separators), line.size());
    const std::string_view token = line.substr(0, end);
    line.remove_prefix(end);
    return token;
}

int CountTokens(std::string_view line, std::string_view separators) {
    int count = 0;
    while (!NextToken(line, separators).empty()) ++count;
    return count;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::string_view field = NextToken(line, WhiteSpace); !field.empty();
         field = NextToken(line, WhiteSpace))
        fields.push_back(field);
    return fields;
}

double NextCoordinate(std::string_view& line, std::string_view separators) {
    return ParseReal(NextToken(line, separators), '.');
}

}  // namespace kestrane
