#pragma once
// Every option of every front end in one table: its name, kind, default, range, help and the front
// ends that offer it. kestrane-cli's and kestrane-mpi's options, the Python keywords and their
// checks, the window's field checks, --help and the manual pages are made from it or checked
// against it, so that a bad value gets the same message everywhere.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

enum class OptionKind {
    Integer,  // a whole number by the system's rules, within [Lowest, Highest]
    Real,     // a real number by the system's rules, within the range when one is set
    Choice,   // one of Choices
    Text,     // any text: a path, a name, a frame list
    Flag,     // present or not
};

// The front ends that offer an option.
enum FrontEnd : unsigned {
    OnCommandLine = 1u << 0,  // kestrane-cli
    OnMpi = 1u << 1,          // kestrane-mpi
    OnPython = 1u << 2,       // the Python module's keywords
    OnWindow = 1u << 3,       // a field or choice of the desktop program
};
inline constexpr unsigned OnEveryFrontEnd = OnCommandLine | OnMpi | OnPython | OnWindow;
inline constexpr unsigned OnCommandLines = OnCommandLine | OnMpi;

// The commands an option belongs to.
enum Command : unsigned {
    ForSigma = 1u << 0,     // measuring structures (kestrane-cli sigma, kestrane-mpi, Python)
    ForAtoms = 1u << 1,     // kestrane-cli atoms
    ForMobility = 1u << 2,  // kestrane-cli mobility, Python mobility()
};

// The functions of the Python module that take an option as a keyword.
enum PythonFunction : unsigned {
    InRead = 1u << 0,          // read()
    InCrossSection = 1u << 1,  // cross_section()
    InMobility = 1u << 2,      // mobility()
    InSummarize = 1u << 3,     // summarize()
};

struct OptionRow {
    std::string_view Name;  // the long name without dashes: "boltzmann-temperature"
    OptionKind Kind = OptionKind::Text;
    std::string_view Default;  // as text; empty: none, or one that depends (Help says which)
    std::optional<double> Lowest, Highest;
    bool LowestExcluded = false;  // "above 0"
    std::string_view Unit;        // after a range in messages: "K", "(percent)"
    std::vector<std::string_view> Choices;
    std::string_view ValueName;  // what --help shows for the value: "N", "K"
    std::string_view Help;
    std::string_view HelpGroup;  // where --help shows it: "Input"; empty: among no group
    unsigned PythonFunctions = 0;
    unsigned FrontEnds = 0;
    unsigned Commands = ForSigma;
    bool ZeroRefused = false;  // 0 lies in the range but means nothing (a charge state)
};

std::span<const OptionRow> OptionTable();

// The row of that long name; throws std::logic_error for a name no row has (a fault of the
// program, not of the user).
const OptionRow& OptionNamed(std::string_view name);

// "1 to 10000", "above 0 to 1000000 K", "0.001 to 100 (percent)", with the decimal separator of
// the front end that says it; empty for no range.
std::string RangeText(const OptionRow& row, char decimalSeparator = '.');

// "grid, sphere"
std::string ChoicesText(const OptionRow& row);

// The name as a Python keyword: '-' becomes '_'.
std::string KeywordName(std::string_view name);

}  // namespace kestrane
