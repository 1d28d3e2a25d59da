#pragma once
// Keyword arguments at the edge of the module. A keyword that is an option of the option table is
// handed on as the value the user gave, and the request layer checks it by the table's row, so
// that its message is the command line's with the keyword in place of the option ("angles: 0 is
// outside the range 1 to 10000"). What only Python can get wrong (a bool for a number, an object
// of another type) is refused here. A bad argument raises ValueError; a file or a structure that
// fails raises kestrane.KestraneError.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <pybind11/pybind11.h>

#include "run/OptionValues.h"
#include "text/Error.h"

namespace kestrane::python {

// Thrown for a file, a conversion or a structure that fails; Python sees kestrane.KestraneError
// "where: message", where being the file's path (or "structure" for one built from arrays).
class KestraneFailure : public Error {
  public:
    KestraneFailure(std::string where, std::string message);
    // The error of the request layer, under where it happened; its line and frame go with it.
    KestraneFailure(std::string where, const Error& error);
    const std::string& Where() const { return where_; }
    const std::string& Message() const { return message_; }

  private:
    std::string where_, message_;
};

// Declares kestrane.KestraneError on the module and raises it for every kestrane::Error that
// reaches Python: a KestraneFailure as "where: message", any other as its message, with the
// attributes file, line and frame (None where unknown). A refused option (OptionError) is a bad
// argument: ValueError, as the keywords' own checks raise it.
void DeclareKestraneError(pybind11::module_& module);

// "name: message", as the command line prefixes an option's or a file's complaint.
std::string Prefixed(std::string_view name, std::string_view message);

// Texts from C++ as Python takes them. A path, as os.fsdecode gives it: bytes that are not UTF-8
// come back as the surrogates os.fsencode turns into the same bytes. A file's text (a title, an
// element token), with what is not UTF-8 replaced by U+FFFD, as open() reads it with
// errors="replace". A complaint of a file, "where: message", the one a path and the other text.
pybind11::str DecodedPath(std::string_view path);
pybind11::str DecodedText(std::string_view text);
pybind11::str FailureText(std::string_view where, std::string_view message);

// Raises ValueError with a message that may quote a path or a text given to C++ as bytes: what is
// not UTF-8 comes back as os.fsdecode gives it.
[[noreturn]] void RaiseValueError(std::string_view message);

// Options spelt as keywords: "gas_radius: ...", "applies only to average='grid'".
GivenOptions KeywordOptions();

// A keyword's value as the option's row takes it. Python's types map onto the table's: str as a
// choice's name, int as a whole number, float as a real, bool as a flag; str, bytes or
// os.PathLike as a path for a text option. A number given as a str is refused, as a slip. Whatever
// has
// __index__ is a whole number and whatever has __float__ a real, as NumPy's scalars; a bool,
// Python's or NumPy's, is no number. Raises ValueError ("keyword: expected a whole number, not
// bool") for a type the option cannot take.
OptionValue KeywordValue(const OptionRow& row, std::string_view keyword, pybind11::handle value);

// Puts the value of the option's keyword under its long name, unless it is None.
void GiveKeyword(GivenOptions& given, std::string_view option, pybind11::handle value);

// Runs build, turning a value the request layer refuses (OptionError) into ValueError.
template <typename Build>
auto CheckedOptions(Build&& build) {
    try {
        return build();
    } catch (const OptionError& error) {
        RaiseValueError(error.what());
    }
}

// A str's text as the request layer takes it: UTF-8, with the surrogates of os.fsdecode turned
// back into their bytes, so that a message quoting it decodes to what was given.
std::string TextArgument(pybind11::handle text);

// An int, or what has __index__ (NumPy's integers), as a Python int; none for a bool, Python's or
// NumPy's, and anything else.
std::optional<pybind11::int_> WholeNumberOf(pybind11::handle value);

// The name of a value's type, as the messages give it: "float", "bool".
std::string TypeName(pybind11::handle value);

// A whole number of any size (an int or what has __index__); anything else (bool included) is
// "name: expected a whole number, not T". Outside [lowest, highest]: "name: N is outside the range
// lowest to highest".
long long LongArgument(std::string_view name, pybind11::handle value, long long lowest,
                       long long highest);

// A finite real number that is no option of the table (an ensemble's cross-sections and energies,
// a structure's energy): an int, a float or what has __float__ as it is; a str is "name: expected
// a number, not str". NaN and infinities are "name: nan is not a finite number".
double RealArgument(std::string_view name, pybind11::handle value);

// A str, bytes or os.PathLike as a path: its bytes, as os.fsencode gives them. One with a NUL is
// "name: embedded null byte", as open() says.
std::string PathArgument(std::string_view name, pybind11::handle value);

}  // namespace kestrane::python
