/*
 * Converts a finished result to text, JSON or CSV cells. Text is built from ready-made lines,
 * while JSON and CSV are driven by the result table: each ResultField says how to fetch its value,
 * what it is called and what type it has. A value that the result lacks is left out of the JSON
 * object but gives an empty CSV cell, since a row must keep its columns.
 */
#include "cli/SigmaOutput.h"

#include <type_traits>
#include <variant>

#include "cli/CsvCell.h"
#include "cli/EscapedText.h"
#include "cli/JsonLine.h"
#include "cli/RealText.h"
#include "run/ResultFields.h"

namespace kestrane::cli {

namespace {

// Picks the conversion by the type held: no value becomes null, element counts become an object
// with one key per symbol, so 6 C and 6 H give {"C":6,"H":6}, and other types convert directly.
Json JsonOf(const ResultValue& value) {
    return std::visit(
        [](const auto& held) -> Json {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<Held, ElementCounts>) {
                Json counts = Json::object();
                for (const auto& [symbol, count] : held) counts[symbol] = count;
                return counts;
            } else {
                return held;
            }
        },
        value);
}

bool IsNone(const ResultField& field, const ResultValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return true;
    // EmptyIsNone may be set only on fields that hold a string; std::get throws for another type.
    return field.EmptyIsNone && std::get<std::string>(value).empty();
}

}  // namespace

std::string SigmaText(const SigmaResult& result) {
    // A newline or an escape sequence in the path would break the two lines or act on the terminal.
    std::string text = EscapedText(result.File) + "\n" + ResultSummary(result) + "\n";
    if (result.Mobility) {
        for (const std::string& line : ResultMobilityLines(result)) text += line + "\n";
        text += ResultDriftMobilityLine(result) + "\n";
    }
    return text;
}

std::string SigmaJson(const SigmaResult& result) {
    return JsonLine(SigmaObject(result));
}

Json SigmaObject(const SigmaResult& result, std::optional<double> weight, bool amongSeveral) {
    Json object;
    bool afterSeveral = false;
    for (const ResultField& field : ResultFields()) {
        if (field.Json.empty() || (field.AmongSeveral && !amongSeveral)) continue;
        // The Boltzmann weight is the ensemble's, not the structure's: it follows the fields
        // that say which structure this is.
        if (amongSeveral && !field.AmongSeveral && field.Json != "file" && !afterSeveral) {
            afterSeveral = true;
            if (weight) object["weight"] = *weight;
        }
        const ResultValue value = field.Value(result);
        if (IsNone(field, value)) continue;
        // A path that is not UTF-8 also goes as its bytes.
        if (field.Json == "file")
            AddFileName(object, std::get<std::string>(value));
        else
            object[std::string(field.Json)] = JsonOf(value);
    }
    return object;
}

// The field's Type must match what its Value returns, because std::get throws bad_variant_access
// otherwise. Names are written as they are, while texts and paths go through CsvCell.
std::string CsvValue(const ResultField& field, const SigmaResult& result) {
    const ResultValue value = field.Value(result);
    if (std::holds_alternative<std::monostate>(value)) return {};
    switch (field.Type) {
        case ResultType::Flag:
            return std::get<bool>(value) ? "true" : "false";
        case ResultType::Integer:
            return std::to_string(std::get<long long>(value));
        case ResultType::Real:
            return ShortestReal(std::get<double>(value));
        case ResultType::Name:
            return std::get<std::string>(value);
        case ResultType::Text:
        case ResultType::Path:
            return CsvCell(std::get<std::string>(value));
        case ResultType::Texts:
        case ResultType::Reals:
        case ResultType::Counts:
            break;  // no CSV cell holds a list
    }
    return {};
}

}  // namespace kestrane::cli
