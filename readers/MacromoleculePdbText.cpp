#include "readers/MacromoleculePdbText.h"

#include <algorithm>
#include <cstdint>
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

// The number of a MODEL record, wherever after the record name it is written: some programs
// write it a few columns to the left of where the format puts it.
std::optional<int> ModelNumberOf(std::string_view line) {
    std::size_t start = std::min<std::size_t>(line.size(), 5);
    start = line.find_first_not_of(" \t", start);
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t end = line.find_first_of(" \t\r", start);
    std::int32_t number = 0;
    if (!TryParseInteger(line.substr(start, end == std::string_view::npos ? end : end - start),
                         number))
        return std::nullopt;
    return number;
}

// The most of a line gemmi's PDB parser reads.
constexpr std::size_t GemmiLineLength = 120;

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

std::vector<PdbPart> PdbModelParts(std::string_view text) {
    std::vector<PdbPart> parts;
    PdbPart part;
    std::size_t partStart = 0, lineNumber = 0;
    bool hasAtoms = false;
    // Closes the part before offset; a MODEL with no atoms is kept, to be reported as empty. The
    // first part kept takes the header before it, which names the entry.
    const auto close = [&](std::size_t offset) {
        if (!hasAtoms && !part.ModelNumber) return;
        if (parts.empty()) {
            partStart = 0;
            part.FirstLine = 1;
        }
        part.Text = text.substr(partStart, offset - partStart);
        part.HasAtoms = hasAtoms;
        parts.push_back(part);
        part = {};
        hasAtoms = false;
    };
    ForEachLine(text, [&](std::string_view line, std::size_t offset) {
        ++lineNumber;
        if (IsAtomRecord(line)) {
            hasAtoms = true;
        } else if (IsRecord4(line, "MODE")) {
            close(offset);
            hasAtoms = false;
            partStart = offset;
            part.FirstLine = lineNumber;
            part.ModelNumber = ModelNumberOf(line);
        } else if (IsEndRecord(line)) {
            close(offset);
            hasAtoms = false;
            part.ModelNumber.reset();
            partStart = std::min(offset + line.size() + 1, text.size());
            part.FirstLine = lineNumber + 1;
        }
    });
    close(text.size());
    return parts;
}

std::string_view GemmiPdbText(std::string_view part, std::string& storage) {
    // gemmi reads at most 120 characters of a line and skips the rest up to its LF, but stops
    // skipping at a NUL or a byte above 127, where it starts a line of its own; it also takes a
    // NUL as the end of a line. Lines cut to what gemmi reads leave it nothing to skip.
    const auto gemmiLine = [](std::string_view line) {
        line = line.substr(0, std::min(line.find('\0'), GemmiLineLength));
        const bool connection =
            IsRecord4(line, "SSBO") || IsRecord4(line, "LINK") || IsRecord4(line, "CISP");
        return connection ? line.substr(0, 0) : line;
    };
    bool same = true;
    ForEachLine(part, [&](std::string_view line, std::size_t) {
        same = same && gemmiLine(line).size() == line.size();
    });
    if (same) return part;
    storage.clear();
    ForEachLine(part, [&](std::string_view line, std::size_t offset) {
        storage.append(gemmiLine(line));
        if (offset + line.size() < part.size()) storage.push_back('\n');
    });
    return storage;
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
