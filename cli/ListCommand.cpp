/*
 * Checks a list request and prints the records of its kind as text or JSON. ToListRequest
 * validates the kind and format, then RunListCommand fetches the ListValue tree and hands it to
 * ListText or ListJson. Both walk the tree by Kind: Inline and RecordInline call each other to put
 * a value on one line, and JsonOf calls itself for items. In a record, Items[i] is the value of
 * Keys[i].
 */
#include "cli/ListCommand.h"

#include <algorithm>
#include <cmath>

#include "cli/ExitStatus.h"
#include "cli/JsonLine.h"
#include "cli/RealText.h"
#include "cli/StandardOutput.h"

namespace kestrane::cli {

namespace {

using Type = ListValue::Type;

// Long lines (the default radii, the sources) wrap at a space, indented under their field.
constexpr std::size_t Width = 100;

std::string Wrapped(const std::string& line, const std::string& indent) {
    std::string text, rest = line;
    while (rest.size() > Width) {
        // The last space at index 100 or before, so the piece cut off has at most 100 bytes; the
        // space itself is dropped.
        const std::size_t space = rest.rfind(' ', Width);
        // Cutting inside the indent would not shorten rest, and the loop would not end. A rest
        // that begins with an overlong word is therefore left unbroken.
        if (space == std::string::npos || space <= indent.size()) break;
        text += rest.substr(0, space) + "\n";
        rest = indent + rest.substr(space + 1);
    }
    return text + rest + "\n";
}

std::string Inline(const ListValue& value, bool nested = false);

std::string KeyText(std::string key) {
    std::replace(key.begin(), key.end(), '_', ' ');
    return key;
}

// Whole figures as people write them ("100000", not "1e+05"); others in the shortest form that
// reads back to the same double.
std::string RealText(double value) {
    // Below 1e15 a whole double fits a long long exactly. NaN fails the first test and infinity
    // the second, so both go to ShortestReal, as 0.5 does.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    return ShortestReal(value);
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// A record with a name is said by its name and label; any other by its fields.
std::string RecordInline(const ListValue& record, bool nested) {
    if (const ListValue* name = record.Field("name")) {
        const ListValue* label = record.Field("label");
        return Inline(*name) + (label ? " (" + Inline(*label) + ")" : "");
    }
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < record.Keys.size(); ++i)
        parts.push_back(KeyText(record.Keys[i]) + " " + Inline(record.Items[i], true));
    const std::string text = Joined(parts);
    // The parentheses keep the commas between a nested record's fields apart from those of the
    // list around it.
    return nested ? "(" + text + ")" : text;
}

std::string Inline(const ListValue& value, bool nested) {
    switch (value.Kind) {
        case Type::Null:
            return "none";
        case Type::Bool:
            return value.Flag ? "yes" : "no";
        case Type::Integer:
            return std::to_string(value.Integer);
        case Type::Real:
            return RealText(value.Real);
        case Type::Text:
            return value.Text;
        case Type::Array: {
            if (value.Items.empty()) return "none";
            std::vector<std::string> parts;
            for (const ListValue& item : value.Items) parts.push_back(Inline(item, true));
            const std::string text = Joined(parts);
            // A nested array of 1 and 2 gives "(1, 2)"; with a single item there is no comma to
            // set apart, so 1 alone stays "1".
            return nested && value.Items.size() > 1 ? "(" + text + ")" : text;
        }
        case Type::Record:
            return RecordInline(value, nested);
    }
    return {};
}

Json JsonOf(const ListValue& value) {
    switch (value.Kind) {
        case Type::Null:
            return nullptr;
        case Type::Bool:
            return value.Flag;
        case Type::Integer:
            return value.Integer;
        case Type::Real:
            return value.Real;
        case Type::Text:
            return value.Text;
        case Type::Array: {
            // Created as an array, so that a list without items is written as [] and not null; the
            // record case does the same for {}.
            Json array = Json::array();
            for (const ListValue& item : value.Items) array.push_back(JsonOf(item));
            return array;
        }
        case Type::Record: {
            Json object = Json::object();
            for (std::size_t i = 0; i < value.Keys.size(); ++i)
                object[value.Keys[i]] = JsonOf(value.Items[i]);
            return object;
        }
    }
    return nullptr;
}

}  // namespace

ListRequest ToListRequest(const std::string& kind, const std::string& format) {
    // RunListCommand relies on this check, as it dereferences ListOf for the same kind untested.
    if (!ListOf(kind))
        throw UsageError("list: '" + kind + "' is not a kind; use " + ListKindsText());
    if (format != "text" && format != "json")
        throw UsageError("--format: '" + format + "' is not one of text, json");
    return {kind, format == "json"};
}

std::string ListText(const ListValue& list) {
    std::string text;
    for (const ListValue& record : list.Items) {
        if (!text.empty()) text += "\n";
        const ListValue* label = record.Field("label");
        // Each record of the list must have a "name" field, which is dereferenced untested;
        // "label" may be absent.
        text += Wrapped(Inline(*record.Field("name")) + (label ? ": " + Inline(*label) : ""), "  ");
        for (std::size_t i = 0; i < record.Keys.size(); ++i) {
            // Both are already in the paragraph's first line.
            if (record.Keys[i] == "name" || record.Keys[i] == "label") continue;
            text +=
                Wrapped("  " + KeyText(record.Keys[i]) + ": " + Inline(record.Items[i]), "    ");
        }
    }
    return text;
}

std::string ListJson(const ListValue& list) {
    return JsonLine(JsonOf(list));
}

int RunListCommand(const ListRequest& request) {
    const ListValue list = *ListOf(request.Kind);
    WriteOutput(request.Json ? ListJson(list) : ListText(list));
    return ExitOk;
}

}  // namespace kestrane::cli
