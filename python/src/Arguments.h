#pragma once
// Keyword arguments at the edge of the module. A keyword that is an option of the option table is
// handed on as the value the user gave, and the request layer checks it by the table's row, so
// that its message is the command line's with the keyword in place of the option ("angles: 0 is
// outside the range 1 to 10000"). What only Python can get wrong (a bool for a number, an object
// of another type) is refused here. A bad argument raises ValueError; a file or a structure that
// fails raises kestrane.KestraneError.

#include <stdexcept>
#include <string>
#include <string_view>

#include <pybind11/pybind11.h>

#include "run/OptionValues.h"

namespace kestrane::python {

// Thrown for a file, a conversion or a structure that fails; Python sees kestrane.KestraneError.
class KestraneFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "name: message", as the command line prefixes an option's or a file's complaint.
std::string Prefixed(std::string_view name, std::string_view message);

// Options spelt as keywords: "gas_radius: ...", "applies only to average='grid'".
GivenOptions KeywordOptions();

// A keyword's value as the option's row takes it. Python's types map onto the table's: str as
// text (read by the system's rules, as the command line reads it), int as a whole number, float as
// a real, bool as a flag; os.PathLike as text for a text option. Raises ValueError ("keyword:
// expected a whole number, not bool") for a type the option cannot take.
OptionValue KeywordValue(const OptionRow& row, std::string_view keyword, pybind11::handle value);

// Puts the value of the option's keyword under its long name, unless it is None.
void GiveKeyword(GivenOptions& given, std::string_view option, pybind11::handle value);

// Runs build, turning a value the request layer refuses (OptionError) into ValueError.
template <typename Build>
auto CheckedOptions(Build&& build) {
    try {
        return build();
    } catch (const OptionError& error) {
        throw pybind11::value_error(error.what());
    }
}

// The name of a value's type, as the messages give it: "float", "bool".
std::string TypeName(pybind11::handle value);

// A whole number of any size; anything else (bool included) is "name: expected a whole number,
// not T". Outside [lowest, highest]: "name: N is outside the range lowest to highest".
long long LongArgument(std::string_view name, pybind11::handle value, long long lowest,
                       long long highest);

// A real number that is no option of the table (an ensemble's cross-sections and energies): a
// Python int or float as it is, a str by the system's number rules with '.' as the decimal
// separator.
double RealArgument(std::string_view name, pybind11::handle value);

// A str, or os.PathLike, as a path.
std::string PathArgument(std::string_view name, pybind11::handle value);

}  // namespace kestrane::python
