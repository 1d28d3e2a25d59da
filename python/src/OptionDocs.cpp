/*
 * Turns the rows of the option table into Python documentation and Python data. KeywordDocs builds
 * docstring paragraphs: it rewrites a row's help with KeywordHelp, adds range and default, and
 * wraps the result with Paragraph. Options copies the same rows into dicts and passes their help
 * through the same KeywordHelp, so docstrings and table agree in wording. The functions keep no
 * state of their own and read the table afresh on each call.
 */
#include "OptionDocs.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include <pybind11/stl.h>

#include "run/OptionTable.h"
#include "run/OptionValues.h"

namespace py = pybind11;

namespace kestrane::python {

namespace {

constexpr std::size_t DocWidth = 96;

// Gives null for a name without a row, which lets KeywordHelp leave a "--word" that is no option
// as it stands.
const OptionRow* RowNamed(std::string_view name) {
    for (const OptionRow& row : OptionTable())
        if (row.Name == name) return &row;
    return nullptr;
}

// An upper-case letter ends a name. The cast matters because the <cctype> functions are undefined
// for a negative char, which a byte beyond ASCII can be.
bool IsNameChar(char c) {
    return std::islower(static_cast<unsigned char>(c)) ||
           std::isdigit(static_cast<unsigned char>(c)) || c == '-';
}

// Wider than IsNameChar, since a value may hold capitals or a slash. A full stop ends the word, so
// "--area grid." still yields "grid".
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '/';
}

// How a default reads in Python: 'grid', 100, 1.2, 300.0.
std::string PythonDefault(const OptionRow& row) {
    const std::string text(row.Default);
    if (row.Kind == OptionKind::Choice || row.Kind == OptionKind::Text) return "'" + text + "'";
    // A whole number such as "300" would read as an int in Python; "1.2" and "1e-3" already read
    // as floats.
    if (row.Kind == OptionKind::Real && text.find_first_of(".eE") == std::string::npos)
        return text + ".0";
    return text;
}

}  // namespace

// Fills lines greedily, breaking at single spaces. A word longer than the width stands uncut on
// its own line, and empty text gives one bare newline.
std::string Paragraph(const std::string& text, std::string_view indent) {
    std::string out, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        // The 1 is the joining space: after a line of 90 characters a word of 5 still fits (96)
        // and one of 6 wraps. Without the empty test an overlong first word would leave a blank
        // line before it.
        if (!line.empty() && line.size() + 1 + word.size() > DocWidth) {
            out += line + "\n";
            line = std::string(indent) + word;
        } else {
            line += (line.empty() ? "" : " ") + word;
        }
    }
    return out + line + "\n";
}

namespace {

const char* KindName(OptionKind kind) {
    switch (kind) {
        case OptionKind::Integer:
            return "integer";
        case OptionKind::Real:
            return "real";
        case OptionKind::Choice:
            return "choice";
        case OptionKind::Text:
            return "text";
        case OptionKind::Flag:
            return "flag";
    }
    return "";
}

// The names come in the order of this list, whatever the bit values. Bits not listed here are
// dropped silently, so a new front end needs its pair added.
std::vector<std::string> FrontEndNames(unsigned frontEnds) {
    std::vector<std::string> names;
    for (const auto& [bit, name] : {std::pair{OnCommandLine, "cli"}, std::pair{OnMpi, "mpi"},
                                    std::pair{OnPython, "python"}, std::pair{OnWindow, "window"}})
        if (frontEnds & bit) names.emplace_back(name);
    return names;
}

std::vector<std::string> CommandNames(unsigned commands) {
    std::vector<std::string> names;
    for (const auto& [bit, name] : {std::pair{ForSigma, "sigma"}, std::pair{ForAtoms, "atoms"},
                                    std::pair{ForMobility, "mobility"}})
        if (commands & bit) names.emplace_back(name);
    return names;
}

std::vector<std::string> FunctionNames(unsigned functions) {
    std::vector<std::string> names;
    for (const auto& [bit, name] :
         {std::pair{InRead, "read"}, std::pair{InCrossSection, "cross_section"},
          std::pair{InMobility, "mobility"}, std::pair{InSummarize, "summarize"}})
        if (functions & bit) names.emplace_back(name);
    return names;
}

py::list Options() {
    py::list rows;
    for (const OptionRow& row : OptionTable()) {
        py::dict entry;
        entry["name"] = std::string(row.Name);
        entry["keyword"] = KeywordName(row.Name);
        entry["kind"] = KindName(row.Kind);
        // An empty default becomes None. Others stay text, even for numeric options: "100", not
        // 100.
        entry["default"] =
            row.Default.empty() ? py::object(py::none()) : py::str(std::string(row.Default));
        entry["lowest"] = row.Lowest;
        entry["highest"] = row.Highest;
        entry["lowest_excluded"] = row.LowestExcluded;
        entry["zero_refused"] = row.ZeroRefused;
        entry["range"] = RangeText(row);
        std::vector<std::string> choices(row.Choices.begin(), row.Choices.end());
        entry["choices"] = choices;
        entry["help"] = std::string(row.Help);
        entry["keyword_help"] = KeywordHelp(row.Help);
        entry["front_ends"] = FrontEndNames(row.FrontEnds);
        entry["commands"] = CommandNames(row.Commands);
        entry["group"] =
            row.HelpGroup.empty() ? py::object(py::none()) : py::str(std::string(row.HelpGroup));
        entry["functions"] = FunctionNames(row.PythonFunctions);
        rows.append(entry);
    }
    return rows;
}

}  // namespace

// Scans once from left to right, copying characters until "--" and a lower-case letter start a
// possible option. In "see --area grid." the name is "area", the word "grid" is one of its
// choices, both are replaced by the setting, and copying resumes at the full stop.
std::string KeywordHelp(std::string_view help) {
    const OptionSpelling spelling = KeywordSpelling();
    std::string out;
    std::size_t i = 0;
    while (i < help.size()) {
        if (!help.substr(i).starts_with("--") || i + 2 >= help.size() ||
            !std::islower(static_cast<unsigned char>(help[i + 2]))) {
            out += help[i++];
            continue;
        }
        std::size_t end = i + 2;
        while (end < help.size() && IsNameChar(help[end])) ++end;
        while (help[end - 1] == '-') --end;
        const std::string_view name = help.substr(i + 2, end - i - 2);
        const OptionRow* row = RowNamed(name);
        if (!row) {
            out += help.substr(i, end - i);
            i = end;
            continue;
        }
        // "--area grid": the option with one of its values is a setting.
        std::size_t wordEnd = end + 1;
        while (wordEnd < help.size() && IsWordChar(help[wordEnd])) ++wordEnd;
        // The word counts as a value only when a space follows the name directly; after "--area,"
        // it is empty and the comma is copied as text.
        const std::string_view word =
            end < help.size() && help[end] == ' ' ? help.substr(end + 1, wordEnd - end - 1) : "";
        // A following word that is neither the default nor a choice belongs to the sentence, so
        // only the name is replaced and the word is copied later.
        const bool value =
            !word.empty() &&
            (word == row->Default || std::ranges::find(row->Choices, word) != row->Choices.end());
        if (value) {
            out += spelling.Setting(name, word);
            i = wordEnd;
        } else {
            out += spelling.Name(name);
            i = end;
        }
    }
    return out;
}

std::string KeywordDocs(std::span<const KeywordOf> keywords) {
    std::string docs;
    for (const KeywordOf& keyword : keywords) {
        const OptionRow& row = OptionNamed(keyword.Option);
        std::string text =
            (keyword.Keyword.empty() ? KeywordName(row.Name) : std::string(keyword.Keyword)) +
            ": " + KeywordHelp(row.Help);
        const std::string range = RangeText(row);
        // Help that already spells out the range in the same words does not get it twice.
        if (!range.empty() && text.find(range) == std::string::npos) text += ", " + range;
        if (!row.Default.empty() && row.Kind != OptionKind::Flag)
            text += "; default " + PythonDefault(row);
        // The full stop is added before wrapping so that it counts towards the line width.
        docs += Paragraph(text + ".", "    ");
    }
    return docs;
}

void DeclareOptions(py::module_& module) {
    module.def("_options", &Options, R"doc(
The option table every front end takes its options from, one dict per row: name (the command
line's long name), keyword, kind, default (text, or None), lowest, highest, lowest_excluded,
zero_refused, range (as messages write it), choices, help, keyword_help (in keyword spelling),
front_ends ("cli", "mpi", "python", "window"), commands ("sigma", "atoms", "mobility"), group (where
kestrane-cli sigma --help shows it, or None) and functions (the module's functions that take it as a
keyword: "read", "cross_section", "mobility", "summarize").)doc");
}

}  // namespace kestrane::python
