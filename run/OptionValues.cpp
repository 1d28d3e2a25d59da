/*
 * Turns the options a front end was given into checked numbers, choices, texts and flags. Each
 * reader finds the option's row, takes the given value or else the row's default, and tests it for
 * kind and, where the row sets them, for range or choices. The checks word their messages without
 * the option's name; Named adds it on the way out, in the spelling the front end chose. No state
 * is kept between calls.
 */
#include "run/OptionValues.h"

#include <charconv>
#include <cmath>

#include "text/TextConversions.h"

namespace kestrane {

namespace {

std::string DashedName(std::string_view option) {
    return "--" + std::string(option);
}

std::string DashedSetting(std::string_view option, std::string_view value) {
    return "--" + std::string(option) + " " + std::string(value);
}

std::string Keyword(std::string_view option) {
    return KeywordName(option);
}

// The value stands in quotes as in a Python call, gas='n2', where the command line has --gas n2.
// Quotes inside the value are not escaped, so the text is for reading only.
std::string KeywordSetting(std::string_view option, std::string_view value) {
    return KeywordName(option) + "='" + std::string(value) + "'";
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A whole number by ParseInteger's rules (leading spaces, a sign, decimal digits or hexadecimal
// after '$', 'x', 'X', '0x', '0X', nothing after) of any length, so that one beyond 32 bits can be
// called out of range rather than malformed.
bool IsWholeNumber(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return false;
    if (text[i] == '+' || text[i] == '-') ++i;
    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // A sign or a hexadecimal prefix with no digit after it, such as "-" or "0x", is malformed and
    // not a number out of range.
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (!(hex ? IsHexDigit(text[i]) : text[i] >= '0' && text[i] <= '9')) return false;
    return true;
}

[[noreturn]] void FailRange(const OptionRow& row, const std::string& shown, char decimal = '.') {
    throw OptionError(shown + " is outside the range " + RangeText(row, decimal));
}

const char* KindWord(OptionKind kind) {
    switch (kind) {
        case OptionKind::Integer:
            return "a whole number";
        case OptionKind::Real:
            return "a number";
        case OptionKind::Choice:
        case OptionKind::Text:
            return "a text";
        case OptionKind::Flag:
            return "true or false";
    }
    return "a value";
}

[[noreturn]] void FailKind(const OptionRow& row) {
    throw OptionError(std::string("expected ") + KindWord(row.Kind));
}

// The value given, or the row's default as text; none for neither.
std::optional<OptionValue> ValueOf(const GivenOptions& given, const OptionRow& row) {
    // A given value wins over the default even when it is an empty text. None is returned only
    // when the option was not given and its row has no default, as for threads.
    const auto found = given.Values.find(row.Name);
    if (found != given.Values.end()) return found->second;
    if (row.Default.empty()) return std::nullopt;
    return OptionValue::Text(std::string(row.Default));
}

// Runs check with the row's name put before its message.
template <typename Check>
auto Named(const GivenOptions& given, std::string_view name, Check&& check) {
    // Only an OptionError gets the name put before it; other exceptions pass unchanged. FailOption
    // does not return, so the handler needs no return value.
    try {
        return check();
    } catch (const OptionError& error) {
        FailOption(given, name, error.what());
    }
}

// Defaults are written with '.', whatever the separator of what the user types.
char DecimalOf(const GivenOptions& given, const OptionRow& row) {
    return given.Has(row.Name) ? given.Decimal : '.';
}

}  // namespace

OptionSpelling CommandLineSpelling() {
    return {&DashedName, &DashedSetting};
}

OptionSpelling KeywordSpelling() {
    return {&Keyword, &KeywordSetting};
}

void FailOption(const GivenOptions& given, std::string_view name, const std::string& message) {
    throw OptionError(given.Spelling.Name(name) + ": " + message);
}

long long CheckedInteger(const OptionRow& row, const OptionValue& value, char /*decimal*/) {
    long long number = 0;
    std::string shown = value.Shown;
    if (const auto* text = std::get_if<std::string>(&value.Value)) {
        try {
            number = ParseInteger(*text);
        } catch (const ConversionError& error) {
            // For --angles, 99999999999 is told that it is outside 1 to 10000, while "12a" keeps
            // the message of ParseInteger. A row without a lowest value has no range to name and
            // keeps that message too.
            if (IsWholeNumber(*text) && row.Lowest) FailRange(row, *text);
            throw OptionError(error.what());
        }
        // A later range message shows the number as it was read, so "0x2711" for --angles is
        // reported as 10001.
        shown = std::to_string(number);
    } else if (const auto* whole = std::get_if<long long>(&value.Value)) {
        number = *whole;
    } else {
        FailKind(row);
    }
    // The bounds are doubles, so the number is compared as a double. The largest whole-number
    // bound in the table is 2147483647, far below where doubles begin to skip whole numbers.
    if ((row.Lowest && number < *row.Lowest) || (row.Highest && number > *row.Highest))
        FailRange(row, shown);
    if (row.ZeroRefused && number == 0)
        throw OptionError("0 is not allowed: give a whole number from " + RangeText(row) +
                          " other than 0");
    return number;
}

double CheckedReal(const OptionRow& row, const OptionValue& value, char decimal) {
    double number = 0.0;
    if (const auto* text = std::get_if<std::string>(&value.Value)) {
        try {
            number = ParseReal(*text, decimal);
        } catch (const ConversionError& error) {
            throw OptionError(error.what());
        }
    } else if (const auto* real = std::get_if<double>(&value.Value)) {
        // This test cannot be left to the range check: a row without bounds, such as gas-radius,
        // would let an infinity through.
        number = *real;
        // What the command line says of "inf" or "nan".
        if (!std::isfinite(number))
            throw OptionError("'" + value.Shown + "' is not a valid floating point value");
    } else if (const auto* whole = std::get_if<long long>(&value.Value)) {
        number = static_cast<double>(*whole);
    } else {
        FailKind(row);
    }
    // The comparisons are negated so that a NaN, which fails every comparison, counts as outside.
    // With 0 excluded, 0 itself is refused; the 0.001 of precision is included and passes.
    const bool belowLowest =
        row.Lowest && (row.LowestExcluded ? !(number > *row.Lowest) : !(number >= *row.Lowest));
    const bool aboveHighest = row.Highest && !(number <= *row.Highest);
    if (belowLowest || aboveHighest) FailRange(row, value.Shown, decimal);
    return number;
}

std::optional<long long> IntegerValue(const GivenOptions& given, std::string_view name) {
    const OptionRow& row = OptionNamed(name);
    const std::optional<OptionValue> value = ValueOf(given, row);
    if (!value) return std::nullopt;
    return Named(given, name, [&] { return CheckedInteger(row, *value, DecimalOf(given, row)); });
}

std::optional<double> RealValue(const GivenOptions& given, std::string_view name) {
    const OptionRow& row = OptionNamed(name);
    const std::optional<OptionValue> value = ValueOf(given, row);
    if (!value) return std::nullopt;
    return Named(given, name, [&] { return CheckedReal(row, *value, DecimalOf(given, row)); });
}

// An empty result means neither a value nor a default, as for area and potential, whose default
// depends on other options.
std::string ChoiceValue(const GivenOptions& given, std::string_view name) {
    const OptionRow& row = OptionNamed(name);
    const std::optional<OptionValue> value = ValueOf(given, row);
    if (!value) return {};
    return Named(given, name, [&] {
        const auto* text = std::get_if<std::string>(&value->Value);
        if (!text) throw OptionError("expected one of " + ChoicesText(row));
        // The comparison is exact, so "Grid" is refused where "grid" is a choice.
        for (const std::string_view choice : row.Choices)
            if (*text == choice) return *text;
        throw OptionError("'" + *text + "' is not one of " + ChoicesText(row));
    });
}

std::optional<std::string> TextValue(const GivenOptions& given, std::string_view name) {
    const OptionRow& row = OptionNamed(name);
    const std::optional<OptionValue> value = ValueOf(given, row);
    if (!value) return std::nullopt;
    return Named(given, name, [&] {
        const auto* text = std::get_if<std::string>(&value->Value);
        if (!text) FailKind(row);
        return *text;
    });
}

// Nothing is checked here, so no OptionError comes from a flag. Only a bool can switch a given
// flag off; a value of another kind counts as true, even the text "false".
bool FlagValue(const GivenOptions& given, std::string_view name) {
    const OptionRow& row = OptionNamed(name);
    const std::optional<OptionValue> value = ValueOf(given, row);
    if (!value) return false;
    if (const auto* flag = std::get_if<bool>(&value->Value)) return *flag;
    return true;  // a command line's flag is given without a value
}

}  // namespace kestrane
