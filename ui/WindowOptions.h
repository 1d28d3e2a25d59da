#pragma once
// The window's fields by the option table: the labels that name them in messages, and their
// ranges and defaults taken from the rows, so that a field refuses what kestrane-cli refuses and
// says it in the same words ("Precision (%): 200 is outside the range 0.001 to 100 (percent)").

#include <QString>
#include <string>
#include <string_view>

#include "run/OptionValues.h"
#include "transport/Mobility.h"

namespace kestrane {

// The label of the field that sets an option: "Precision (%)"; the option's own name for one the
// window has no field for.
std::string FieldLabel(std::string_view option);
QString FieldLabelText(std::string_view option);

// Messages name an option by its field's label, and a choice as the label and the value.
OptionSpelling WindowSpelling();

// Options read from the window's fields: its decimal separator and its spelling.
GivenOptions WindowGivenOptions(char decimalSeparator);

// A field's text as an option's value.
OptionValue FieldValue(const QString& text);
// A whole number a widget holds (a slider's position, a spin box's value).
OptionValue WholeValue(long long value);

// "Calculate mobility "'s inputs from its fields, each read by its row. The classic fields take any
// number, as they always have (the rows' ranges are the command lines', which refuse what the
// mobility cannot divide by); a text that does not convert is refused in the classic words: "'abc'
// is not a valid floating point value". A charge of 0 is refused as the row refuses it. Throws
// OptionError.
MobilityInputs WindowMobilityInputs(const QString& ionMass, const QString& gasMass,
                                    const QString& temperature, const QString& pressure, int charge,
                                    char decimalSeparator);

// The bounds and default of an integer row, as a widget takes them.
int LowestOf(const OptionRow& row);
int HighestOf(const OptionRow& row);
int DefaultIntegerOf(const OptionRow& row);
// A real row's default as a field shows it, with the window's decimal separator.
QString DefaultTextOf(const OptionRow& row, char decimalSeparator);

}  // namespace kestrane
