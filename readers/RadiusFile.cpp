/*
 * Turns text into a table of radii by atomic number, one line at a time. The first line that does
 * not fit throws, so a caller gets a complete set or none. Reading from disk only supplies the
 * text, and the path as the set's name.
 */
#include "readers/RadiusFile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "model/ElementMasses.h"
#include "readers/FileFormatError.h"
#include "readers/NextToken.h"
#include "readers/TextReader.h"
#include "text/TextConversions.h"

namespace kestrane {
namespace {

std::string FieldCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " field" : " fields");
}

}  // namespace

RadiusSet ParseRadiusFile(std::string_view text, std::string name) {
    text = WithoutByteOrderMark(text);
    RequireText(text);

    RadiusSet set{std::move(name), false, {}, {}};
    std::map<int, std::size_t> firstLine;  // atomic number -> the line that gave it
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // A last line without a newline has end equal to the text's size, so end + 1 would pass
        // it.
        text.remove_prefix(std::min(end + 1, text.size()));
        line = line.substr(0, line.find('#'));

        const std::vector<std::string_view> fields = SplitFields(line);
        if (fields.empty()) continue;
        if (fields.size() != 2)
            FailAtLine(lineNumber,
                       "expected a symbol and a radius, found " + FieldCount(fields.size()));

        const int z = AtomicNumberOfSymbol(fields[0]);
        if (z == 0) FailAtLine(lineNumber, Quoted(fields[0]) + " is not an element symbol");
        long double value = 0.0L;
        if (!TryParseExtended(fields[1], '.', value))
            FailAtLine(lineNumber, "radius " + Quoted(fields[1]) + " is not a number");
        const auto radius = static_cast<double>(value);
        if (radius < 0.0)
            FailAtLine(lineNumber, "radius " + std::string(fields[1]) + " is negative");
        // Tested after the narrowing: 1e400 can fit a long double yet be infinite as a double. A
        // NaN passes the sign test above and stops here.
        if (!std::isfinite(radius))
            FailAtLine(lineNumber, "radius " + std::string(fields[1]) + " is out of range");

        const auto [previous, added] = firstLine.emplace(z, lineNumber);
        if (!added)
            FailAtLine(lineNumber, std::string(ElementSymbol(z)) +
                                       " is given twice (first on line " +
                                       std::to_string(previous->second) + ")");
        set.Radii[z] = radius;
    }
    if (set.Radii.empty()) FailFormat("the radius file holds no radii");
    return set;
}

RadiusSet ReadRadiusFile(const std::string& path) {
    return ParseRadiusFile(ReadTextFile(path), path);
}

}  // namespace kestrane
