#include "readers/MacromoleculePdbText.h"

#include <algorithm>
#include <string>

#include "readers/FileFormatError.h"
#include "text/TextConversions.h"

namespace kestrane {
namespace {

// gemmi compares record names four letters at a time, without regard to letter case, and a short
// line as if padded with NUL bytes; these follow it so that both see the same records.
char RecordChar(std::string_view line, std::size_t k) {
    return k < line.size() ? line[k] : '\0';
}

bool IsRecord4(std::string_view line, std::string_view name) {
    for (std::size_t k = 0; k < 4; ++k)
        if ((RecordChar(line, k) & ~0x20) != (name[k] & ~0x20)) return false;
    return true;
}

bool IsAtomRecord(std::string_view line) {
    return IsRecord4(line, "ATOM") || IsRecord4(line, "HETA");
}

// "END" followed by a blank, a line end or nothing; not ENDMDL.
bool IsEndRecord(std::string_view line) {
    for (std::size_t k = 0; k < 3; ++k)
        if ((RecordChar(line, k) & ~0x20) != ("END"[k] & ~0x20)) return false;
    return (RecordChar(line, 3) & ~0x2f) == 0;
}

// Calls visit(line, offset) for every line, without its line end; offset is where it starts.
template <class Visit>
void ForEachLine(std::string_view text, Visit visit) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t end = std::min(text.find('\n', offset), text.size());
        visit(text.substr(offset, end - offset), offset);
        offset = end + 1;
    }
}

}  // namespace

std::vector<PdbPart> PdbPartsWithAtoms(std::string_view text) {
    std::vector<PdbPart> parts;
    std::size_t partStart = 0, partLine = 1, lineNumber = 0;
    bool hasAtoms = false;
    ForEachLine(text, [&](std::string_view line, std::size_t offset) {
        ++lineNumber;
        if (IsAtomRecord(line)) hasAtoms = true;
        if (!IsEndRecord(line)) return;
        if (hasAtoms) parts.push_back({text.substr(partStart, offset - partStart), partLine});
        partStart = std::min(offset + line.size() + 1, text.size());
        partLine = lineNumber + 1;
        hasAtoms = false;
    });
    if (hasAtoms) parts.push_back({text.substr(partStart), partLine});
    return parts;
}

void RequireNumericCoordinates(const PdbPart& part) {
    static constexpr const char* Axes[] = {"x", "y", "z"};
    std::size_t lineNumber = part.FirstLine;
    ForEachLine(part.Text, [&](std::string_view line, std::size_t) {
        const std::size_t number = lineNumber++;
        if (!IsAtomRecord(line)) return;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const std::size_t start = 30 + 8 * axis;
            const std::string_view field = start < line.size() ? line.substr(start, 8) : "";
            long double value = 0;
            if (!TryParseExtended(field, '.', value))
                FailAtLine(number, std::string("the ") + Axes[axis] + " coordinate " +
                                       Quoted(field) + " is not a number");
        }
    });
}

}  // namespace kestrane
