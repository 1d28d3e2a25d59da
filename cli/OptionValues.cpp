#include "cli/OptionValues.h"

#include "cli/ExitStatus.h"
#include "text/TextConversions.h"

namespace kestrane::cli {

namespace {

std::string Prefixed(std::string_view name, const std::string& message) {
    return std::string(name) + ": " + message;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A whole number by ParseInteger's rules (leading spaces, a sign, decimal digits or hexadecimal
// after '$', 'x', 'X', '0x', '0X', nothing after) of any length, so that one beyond 32 bits
// can be called out of range rather than malformed.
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
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
        if (!(hex ? IsHexDigit(text[i]) : text[i] >= '0' && text[i] <= '9')) return false;
    }
    return true;
}

[[noreturn]] void FailRange(std::string_view name, const std::string& value, int lowest,
                            int highest) {
    throw UsageError(Prefixed(name, value + " is outside the range " + std::to_string(lowest) +
                                        " to " + std::to_string(highest)));
}

}  // namespace

double RealOption(std::string_view name, const std::string& text) {
    try {
        return ParseReal(text, '.');
    } catch (const ConversionError& error) {
        throw UsageError(Prefixed(name, error.what()));
    }
}

int IntegerOption(std::string_view name, const std::string& text, int lowest, int highest) {
    int value = 0;
    try {
        value = ParseInteger(text);
    } catch (const ConversionError& error) {
        if (IsWholeNumber(text)) FailRange(name, text, lowest, highest);
        throw UsageError(Prefixed(name, error.what()));
    }
    if (value < lowest || value > highest) FailRange(name, std::to_string(value), lowest, highest);
    return value;
}

std::optional<XyzVariant> XyzFormatOption(const std::string& text) {
    if (text == "symbol") return XyzVariant::SymbolXYZ;
    if (text == "number") return XyzVariant::NumberXYZ;
    if (text == "abalone") return XyzVariant::Abalone;
    return std::nullopt;  // "auto"; CLI11 has already refused anything else
}

}  // namespace kestrane::cli
