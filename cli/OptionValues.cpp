#include "cli/OptionValues.h"

#include "cli/ExitStatus.h"
#include "text/TextConversions.h"

namespace kestrane::cli {

namespace {

std::string Prefixed(std::string_view name, const std::string& message) {
    return std::string(name) + ": " + message;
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
        throw UsageError(Prefixed(name, error.what()));
    }
    if (value < lowest || value > highest) {
        throw UsageError(Prefixed(name, std::to_string(value) + " is outside the range " +
                                            std::to_string(lowest) + " to " +
                                            std::to_string(highest)));
    }
    return value;
}

std::optional<XyzVariant> XyzFormatOption(const std::string& text) {
    if (text == "symbol") return XyzVariant::SymbolXYZ;
    if (text == "number") return XyzVariant::NumberXYZ;
    if (text == "abalone") return XyzVariant::Abalone;
    return std::nullopt;  // "auto"; CLI11 has already refused anything else
}

}  // namespace kestrane::cli
