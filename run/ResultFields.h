#pragma once
// A measured structure's result, described once. ResultMembers() lists what the record holds, so
// that it can travel whole (kestrane-mpi's records); ResultFields() lists what the front ends show
// of it, each quantity with its JSON key, its CSV column and its attribute of Python's Result.
// kestrane-cli's JSON and CSV, kestrane-mpi's codec and Python's Result walk these rows, so a
// quantity added here appears everywhere, under names that agree.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "run/MeasureStructure.h"

namespace kestrane {

// Every member of SigmaResult, by the name it travels under.
using ResultMemberPointer =
    std::variant<std::string SigmaResult::*, int SigmaResult::*, long long SigmaResult::*,
                 double SigmaResult::*, bool SigmaResult::*, std::optional<double> SigmaResult::*,
                 Averaging SigmaResult::*, MethodKind SigmaResult::*, Composition SigmaResult::*,
                 std::optional<MobilityResult> SigmaResult::*, MobilityInputs SigmaResult::*,
                 std::vector<std::string> SigmaResult::*, std::vector<double> SigmaResult::*>;

struct ResultMember {
    std::string_view Name;
    ResultMemberPointer Member;
};

std::span<const ResultMember> ResultMembers();

// What a field holds, so that a surface can say so even when a result has none of it (Python's
// warnings are then an empty list, its other attributes None).
enum class ResultType {
    Flag,
    Integer,
    Real,
    Name,    // one of the program's own words ("pa", "grid"), as it stands in a CSV cell
    Text,    // a file's or the program's text, quoted in a CSV cell
    Path,    // a path, as its bytes were given
    Texts,   // lines
    Reals,   // one per orientation
    Counts,  // the atoms by element, in the order the structure first names them
};

using ElementCounts = std::vector<std::pair<std::string, long long>>;
using ResultValue = std::variant<std::monostate, bool, long long, double, std::string,
                                 std::vector<std::string>, std::vector<double>, ElementCounts>;

struct ResultField {
    std::string_view Json;    // the JSON object's key; empty: not in it
    std::string_view Csv;     // the CSV row's column; empty: not in it
    std::string_view Python;  // the attribute of Python's Result; empty: none
    ResultType Type = ResultType::Real;
    std::string_view Unit;  // "A^2", "K", "u", "cm^2/(V s)"; empty for none
    std::string_view Help;  // what it is, as Python's help() says it
    // The value; none where the result has no such figure (the grid has no standard error).
    ResultValue (*Value)(const SigmaResult& result) = nullptr;
    // JSON: only in the records of a file of several structures, after the file's name.
    bool AmongSeveral = false;
    // An empty text is none in the JSON object and to Python, and an empty quoted cell in the CSV.
    bool EmptyIsNone = false;
};

// In the order of the JSON object.
std::span<const ResultField> ResultFields();

// The field of that CSV column; none for a column no field fills (the ensemble's).
const ResultField* FieldOfColumn(std::string_view column);

}  // namespace kestrane
