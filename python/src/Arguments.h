#pragma once
// Keyword arguments checked by the command line's rules and worded as its messages are, with the
// keyword in place of the option ("angles: 0 is outside the range 1 to 10000"). A bad argument
// raises ValueError; a file or a structure that fails raises kestrane.KestraneError.

#include <stdexcept>
#include <string>
#include <string_view>

#include <pybind11/pybind11.h>

namespace kestrane::python {

// Thrown for a file, a conversion or a structure that fails; Python sees kestrane.KestraneError.
class KestraneFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "name: message", as the command line prefixes an option's or a file's complaint.
std::string Prefixed(std::string_view name, std::string_view message);

// A whole number within [lowest, highest]; any other int is "N is outside the range ...".
int IntegerArgument(std::string_view name, pybind11::handle value, int lowest, int highest);
long long LongArgument(std::string_view name, pybind11::handle value, long long lowest,
                       long long highest);

// A real number: a Python int or float as it is, a str by the system's number rules with '.' as
// the decimal separator (so that "1,2" is refused exactly as the command line refuses it).
double RealArgument(std::string_view name, pybind11::handle value);

// The text of a real number that ParseReal turns back into the same double: a str as given (after
// checking it), a number in the fewest digits that round-trip.
std::string RealText(std::string_view name, pybind11::handle value);

// A str, or os.PathLike, as a path.
std::string PathArgument(std::string_view name, pybind11::handle value);

// One of the words allowed, else "name: 'x' is not one of a, b, c".
std::string ChoiceArgument(std::string_view name, pybind11::handle value,
                           std::initializer_list<std::string_view> allowed);

}  // namespace kestrane::python
