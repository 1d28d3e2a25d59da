/*
 * Connects the window's fields with the option table: a label lookup names options in messages,
 * and small converters turn widget contents into option values and table rows into widget bounds
 * and defaults. WindowMobilityInputs combines these to read the mobility fields, the four real
 * ones with their ranges lifted and the charge under its row's rules.
 */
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
    {"ion-mass", "Ion mass (u)"},
    {"gas-mass", "Neutral mass (u)"},
    {"temperature", "Temperature (K)"},
    {"pressure", "Pressure (Torr)"},
    {"charge", "Charge"},
    {"boltzmann-temperature", "Boltzmann T (K)"},
    {"energy-unit", "Energy unit"},
};

// Gives text such as Method "tm": the label, then the value in quotes.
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

// Carries the number and its decimal text together, so 3 is held both as 3 and as "3".
OptionValue WholeValue(long long value) {
    return {value, std::to_string(value)};
}

// A row without a bound gives 0, and a fractional bound goes to the nearest whole number, halves
// away from zero: 2.5 becomes 3.
int LowestOf(const OptionRow& row) {
    return static_cast<int>(std::lround(row.Lowest.value_or(0)));
}

int HighestOf(const OptionRow& row) {
    return static_cast<int>(std::lround(row.Highest.value_or(0)));
}

int DefaultIntegerOf(const OptionRow& row) {
    return ParseInteger(row.Default);
}

MobilityInputs WindowMobilityInputs(const QString& ionMass, const QString& gasMass,
                                    const QString& temperature, const QString& pressure, int charge,
                                    char decimalSeparator) {
    const auto classic = [decimalSeparator](std::string_view option, const QString& text) {
        // A copy of the row, so lifting its bounds leaves the table as it is.
        OptionRow unbounded = OptionNamed(option);
        unbounded.Lowest.reset();
        unbounded.Highest.reset();
        return CheckedReal(unbounded, FieldValue(text), decimalSeparator);
    };
    MobilityInputs inputs;
    inputs.IonMass = classic("ion-mass", ionMass);
    inputs.GasMass = classic("gas-mass", gasMass);
    inputs.Temperature = classic("temperature", temperature);
    inputs.Pressure = classic("pressure", pressure);
    // The spin box holds the row's range; 0 lies in it but is no charge state.
    GivenOptions given = WindowGivenOptions(decimalSeparator);
    // The charge is set as a given option so that IntegerValue reads it by its row.
    given.Set("charge", WholeValue(charge));
    inputs.Charge = static_cast<int>(*IntegerValue(given, "charge"));
    return inputs;
}

// The row's default is written with a point whatever the window's separator is: 0.5 is parsed with
// '.' and shown as 0,5 where the separator is a comma.
QString DefaultTextOf(const OptionRow& row, char decimalSeparator) {
    return QString::fromStdString(FormatGeneral(ParseReal(row.Default, '.'), decimalSeparator));
}

}  // namespace kestrane
