#include "WindowOptions.h"

#include <cmath>

#include "text/TextConversions.h"

namespace kestrane {
namespace {

struct Field {
    std::string_view Option;
    const char* Label;
};

// The window's labels of the options it offers.
constexpr Field Fields[] = {
    {"method", "Method"},
    {"gas", "Gas"},
    {"potential", "Potential"},
    {"average", "Average over"},
    {"radii", "Radii"},
    {"precision", "Precision (%)"},
    {"angles", "Number of angles"},
    {"steps", "Number of steps"},
    {"gas-radius", "Gas atom radius"},
    {"alpha", "Alpha"},
    {"beta", "Beta"},
    {"temperature", "Temperature (K)"},
    {"charge", "Charge"},
    {"boltzmann-temperature", "Boltzmann T (K)"},
    {"energy-unit", "Energy unit"},
};

std::string LabelSetting(std::string_view option, std::string_view value) {
    return FieldLabel(option) + " \"" + std::string(value) + "\"";
}

}  // namespace

std::string FieldLabel(std::string_view option) {
    for (const Field& field : Fields)
        if (field.Option == option) return field.Label;
    return std::string(option);
}

QString FieldLabelText(std::string_view option) {
    return QString::fromStdString(FieldLabel(option));
}

OptionSpelling WindowSpelling() {
    return {&FieldLabel, &LabelSetting};
}

GivenOptions WindowGivenOptions(char decimalSeparator) {
    GivenOptions given;
    given.Decimal = decimalSeparator;
    given.Spelling = WindowSpelling();
    return given;
}

OptionValue FieldValue(const QString& text) {
    return OptionValue::Text(text.toStdString());
}

OptionValue WholeValue(long long value) {
    return {value, std::to_string(value)};
}

int LowestOf(const OptionRow& row) {
    return static_cast<int>(std::lround(row.Lowest.value_or(0)));
}

int HighestOf(const OptionRow& row) {
    return static_cast<int>(std::lround(row.Highest.value_or(0)));
}

int DefaultIntegerOf(const OptionRow& row) {
    return ParseInteger(row.Default);
}

QString DefaultTextOf(const OptionRow& row, char decimalSeparator) {
    return QString::fromStdString(FormatGeneral(ParseReal(row.Default, '.'), decimalSeparator));
}

}  // namespace kestrane
