/*
 * Reads the charge tables of one population analysis out of a Gaussian output and hands them to
 * the orientations they belong to. ChargeScanner goes through the text once, line by line: it
 * looks for a heading, advances to the line above the rows, then collects rows until one has
 * another shape. AssignGaussianCharges matches tables to structures purely by line number, so both
 * must be counted over the same text. A malformed charge or a file without the wanted tables
 * throws, while a mismatch of a single orientation is noted in that structure alone.
 */
#include "readers/GaussianCharges.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "readers/FileFormatError.h"
#include "readers/NextToken.h"
#include "readers/TextReader.h"
#include "text/TextConversions.h"

namespace kestrane {
namespace {

// The order in which the messages list the kinds. None is left out because it has no tables to
// look for.
constexpr GaussianCharges Kinds[] = {GaussianCharges::Mulliken, GaussianCharges::Esp,
                                     GaussianCharges::Nbo};

// Lines between a heading and the line its rows start under: the column numbers of a Mulliken
// or ESP table, the dashes of an NBO summary.
constexpr int MaxLinesBeforeRows = 6;

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

bool IsDigits(std::string_view token) {
    return !token.empty() && token.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "               1          2": the column numbers over a Mulliken or ESP table.
bool IsColumnNumbers(std::string_view line) {
    bool any = false;
    for (std::string_view token = NextToken(line, WhiteSpace); !token.empty();
         token = NextToken(line, WhiteSpace)) {
        if (!IsDigits(token)) return false;
        any = true;
    }
    return any;
}

// The whole line is compared, not its beginning: a longer heading such as "Mulliken charges with
// hydrogens summed into heavy atoms:" must not match, as its table is not one row per atom.
bool IsMullikenHeading(std::string_view line) {
    const std::string_view text = Trimmed(line);
    return text == "Mulliken charges:" || text == "Mulliken charges and spin densities:" ||
           text == "Mulliken atomic charges:" || text == "Total atomic charges:";
}

// Only the beginning is compared, since the rest of the line holds values that differ from file to
// file.
bool IsEspHeading(std::string_view line) {
    return Trimmed(line).starts_with("Charges from ESP fit");
}

bool IsNboHeading(std::string_view line) {
    return Trimmed(line).starts_with("Summary of Natural Population Analysis");
}

// A scanner with one line of push-back: whichever step reads a line it cannot use sets held_, and
// the next NextLine returns that same line. Without this, a heading that directly ends another
// table would be lost.
class ChargeScanner {
  public:
    ChargeScanner(std::string_view text, GaussianCharges kind)
        : reader_(WithoutByteOrderMark(text)), kind_(kind) {}

    std::vector<ChargeTable> Read() {
        std::vector<ChargeTable> tables;
        while (NextLine()) {
            // The flag is updated before the heading test, so that a summary is judged by the
            // section it stands in. If the banner did not clear it, the total charges of a second
            // NBO run in the file would be dropped after an open-shell first one.
            if (kind_ == GaussianCharges::Nbo) {
                // NBO's banner starts each run; its alpha and beta sections follow the total.
                if (line_.find("N A T U R A L   A T O M I C   O R B I T A L") != std::string::npos)
                    spinSection_ = false;
                else if (line_.find("spin orbitals") != std::string::npos &&
                         (line_.find("Alpha") != std::string::npos ||
                          line_.find("Beta") != std::string::npos))
                    spinSection_ = true;
            }
            if (!IsHeading()) continue;
            ChargeTable table;
            // Taken before ReachRows moves on, because the assignment compares the line of the
            // heading, not that of the first row.
            table.Line = lineNumber_;
            if (!ReachRows()) continue;
            if (kind_ == GaussianCharges::Nbo)
                ReadNboRows(table.Charges);
            else
                ReadIndexedRows(table.Charges);
            // The rows of a spin section are still read, and so still checked, but the table is
            // dropped.
            if (kind_ != GaussianCharges::Nbo || !spinSection_) tables.push_back(std::move(table));
        }
        return tables;
    }

  private:
    bool NextLine() {
        // The line number stays as it is, since a held line was counted when it was first read.
        if (held_) {
            held_ = false;
            return true;
        }
        if (reader_.AtEnd()) return false;
        line_ = reader_.ReadLine();
        ++lineNumber_;
        return true;
    }

    bool IsHeading() const {
        switch (kind_) {
            case GaussianCharges::Mulliken:
                return IsMullikenHeading(line_);
            case GaussianCharges::Esp:
                return IsEspHeading(line_);
            case GaussianCharges::Nbo:
                return IsNboHeading(line_);
            case GaussianCharges::None:
                break;
        }
        return false;
    }

    // For Mulliken and ESP this is a line of whole numbers only; for NBO it is the rule of dashes
    // under the column titles.
    bool IsLineBeforeRows() const {
        if (kind_ == GaussianCharges::Nbo) return Trimmed(line_).starts_with("-----");
        return IsColumnNumbers(line_);
    }

    // Reads up to the line the rows start under. A heading without one is no table (the words in
    // some other text); the line that showed it is looked at again as the scan goes on.
    bool ReachRows() {
        for (int k = 0; k < MaxLinesBeforeRows; ++k) {
            if (!NextLine()) return false;
            if (IsLineBeforeRows()) return true;
            // A new heading within the limit starts its own table, so the search for the old one
            // stops and the line is held for Read.
            if (IsHeading()) break;
        }
        held_ = true;
        return false;
    }

    double Charge(std::string_view token) const {
        const std::string what = "the " + std::string(GaussianChargesName(kind_)) + " charge ";
        long double value = 0.0L;
        if (token.empty()) FailAtLine(lineNumber_, what + "is missing");
        // Finiteness is tested after narrowing to double, the type that is stored, so a value that
        // only a long double can hold is refused too.
        if (!TryParseExtended(token, '.', value) || !std::isfinite(static_cast<double>(value)))
            FailAtLine(lineNumber_, what + Quoted(token) + " is not a number");
        return static_cast<double>(value);
    }

    // Mulliken and ESP rows, "    12  C   -0.073042 [spin]", up to the first line of another shape
    // ("Sum of Mulliken charges = ...", dashes).
    void ReadIndexedRows(std::vector<double>& charges) {
        while (NextLine()) {
            std::string_view rest = line_;
            const std::string_view index = NextToken(rest, WhiteSpace);
            const std::string_view symbol = NextToken(rest, WhiteSpace);
            // A blank line gives an empty index and so ends the table as well. The index is tested
            // for its shape only; charges are kept in the order of the rows.
            if (!IsDigits(index) || symbol.empty() || !IsLetter(symbol.front())) break;
            // Once index and symbol fit, the line counts as a row, and a missing or unreadable
            // charge is an error, not the end of the table.
            charges.push_back(Charge(NextToken(rest, WhiteSpace)));
        }
        held_ = true;
    }

    // NBO rows, "     C  1   -0.34662 ...", or "C100" when the number fills its field, up to the
    // line of equal signs.
    void ReadNboRows(std::vector<double>& charges) {
        while (NextLine()) {
            std::string_view rest = line_;
            const std::string_view atom = NextToken(rest, WhiteSpace);
            if (atom.empty() || !IsLetter(atom.front())) break;
            const std::size_t digits = atom.find_first_of("0123456789");
            // "C  1" has its number in a second token, which has to be consumed here or it would
            // be read as the charge; "C100" carries it in the first, and the next token is already
            // the charge.
            if (digits == std::string_view::npos) {
                if (!IsDigits(NextToken(rest, WhiteSpace))) break;
            } else if (!IsDigits(atom.substr(digits))) {
                break;
            }
            charges.push_back(Charge(NextToken(rest, WhiteSpace)));
        }
        held_ = true;
    }

    TextReader reader_;
    GaussianCharges kind_;
    std::string line_;
    std::size_t lineNumber_ = 0;
    bool held_ = false;         // line_ is read but not yet taken: NextLine gives it again
    bool spinSection_ = false;  // inside NBO's alpha or beta spin section
};

// Joins names with the given last word: one name stands alone, two give "ESP and NBO", three would
// give "A, B and C".
std::string KindList(const std::vector<std::string_view>& names, std::string_view last) {
    std::string list;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0) list += k + 1 == names.size() ? " " + std::string(last) + " " : ", ";
        list += names[k];
    }
    return list;
}

// Scans the text again for each other kind, which costs time only on this failing path, so that
// the message can point to a source that would work.
[[noreturn]] void FailNoCharges(std::string_view text, GaussianCharges kind) {
    std::vector<std::string_view> others;
    for (const GaussianCharges other : Kinds)
        if (other != kind && !ReadGaussianChargeTables(text, other).empty())
            others.push_back(GaussianChargesName(other));
    std::string message = "no " + std::string(GaussianChargesName(kind)) + " charges in the file";
    if (others.empty()) {
        // With nothing found, the list is refilled with the kinds that were searched in vain: "no
        // Mulliken charges in the file, nor ESP or NBO charges".
        for (const GaussianCharges other : Kinds)
            if (other != kind) others.push_back(GaussianChargesName(other));
        FailFormat(message + ", nor " + KindList(others, "or") + " charges");
    }
    FailFormat(message + "; choose another --charges source (the file has " +
               KindList(others, "and") + " charges)");
}

}  // namespace

std::string_view GaussianChargesName(GaussianCharges kind) {
    switch (kind) {
        case GaussianCharges::Mulliken:
            return "Mulliken";
        case GaussianCharges::Esp:
            return "ESP";
        case GaussianCharges::Nbo:
            return "NBO";
        case GaussianCharges::None:
            break;
    }
    return {};
}

std::vector<ChargeTable> ReadGaussianChargeTables(std::string_view text, GaussianCharges kind) {
    if (kind == GaussianCharges::None) return {};
    return ChargeScanner(text, kind).Read();
}

void AssignGaussianCharges(std::string_view text, GaussianCharges kind,
                           std::span<const std::size_t> tableLines,
                           std::span<Structure> structures) {
    if (kind == GaussianCharges::None) return;
    const std::vector<ChargeTable> tables = ReadGaussianChargeTables(text, kind);
    if (tables.empty()) FailNoCharges(text, kind);
    const std::string name(GaussianChargesName(kind));
    // Structures without a heading line in tableLines are left untouched.
    for (std::size_t k = 0; k < structures.size() && k < tableLines.size(); ++k) {
        const std::size_t from = tableLines[k];
        // The last orientation has no successor, so its part runs to the end of the file.
        const std::size_t to =
            k + 1 < tableLines.size() ? tableLines[k + 1] : std::numeric_limits<std::size_t>::max();
        // The last table that starts inside the orientation's own part of the file.
        const auto after = std::find_if(tables.rbegin(), tables.rend(), [&](const ChargeTable& t) {
            return t.Line > from && t.Line < to;
        });
        Structure& structure = structures[k];
        const std::string orientation = "the orientation at line " + std::to_string(from);
        // Only this structure fails; the loop goes on, so the others still get their charges.
        // tables.back() exists because an empty list has already thrown.
        if (after == tables.rend()) {
            structure.Failure = "no " + name + " charges follow " + orientation +
                                " (the file's last are at line " +
                                std::to_string(tables.back().Line) + ")";
            continue;
        }
        const std::size_t atoms = structure.Atoms.Atoms.size();
        // Charges are matched to atoms by position alone, so a table of another length cannot be
        // assigned.
        if (after->Charges.size() != atoms) {
            structure.Failure = "the " + name + " charges at line " + std::to_string(after->Line) +
                                " are for " + std::to_string(after->Charges.size()) + " atoms, " +
                                orientation + " has " + std::to_string(atoms);
            continue;
        }
        structure.PartialCharges = after->Charges;
        structure.ChargesFrom = kind == GaussianCharges::Mulliken ? ChargeSource::Mulliken
                                : kind == GaussianCharges::Esp    ? ChargeSource::Esp
                                                                  : ChargeSource::Nbo;
    }
}

}  // namespace kestrane
