#include "Arguments.h"

#include <charconv>
#include <cmath>

#include "text/TextConversions.h"

namespace py = pybind11;

namespace kestrane::python {

namespace {

[[noreturn]] void FailRange(std::string_view name, const std::string& value, long long lowest,
                            long long highest) {
    throw py::value_error(Prefixed(name, value + " is outside the range " + std::to_string(lowest) +
                                             " to " + std::to_string(highest)));
}

std::string TypeName(py::handle value) {
    return py::str(py::type::handle_of(value).attr("__name__"));
}

}  // namespace

std::string Prefixed(std::string_view name, std::string_view message) {
    return std::string(name) + ": " + std::string(message);
}

long long LongArgument(std::string_view name, py::handle value, long long lowest,
                       long long highest) {
    // bool is an int to Python, but True angles is a slip, not a number.
    if (PyBool_Check(value.ptr()) || !PyLong_Check(value.ptr()))
        throw py::value_error(Prefixed(name, "expected a whole number, not " + TypeName(value)));
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow != 0 || number < lowest || number > highest)
        FailRange(name, py::str(value), lowest, highest);
    return number;
}

int IntegerArgument(std::string_view name, py::handle value, int lowest, int highest) {
    return static_cast<int>(LongArgument(name, value, lowest, highest));
}

double RealArgument(std::string_view name, py::handle value) {
    if (py::isinstance<py::str>(value)) {
        try {
            return ParseReal(value.cast<std::string>(), '.');
        } catch (const ConversionError& error) {
            throw py::value_error(Prefixed(name, error.what()));
        }
    }
    if (PyBool_Check(value.ptr()) || !(PyLong_Check(value.ptr()) || PyFloat_Check(value.ptr())))
        throw py::value_error(Prefixed(name, "expected a number, not " + TypeName(value)));
    return value.cast<double>();
}

std::string RealText(std::string_view name, py::handle value) {
    if (py::isinstance<py::str>(value)) {
        RealArgument(name, value);  // refuses what PrepareAtoms would
        return value.cast<std::string>();
    }
    const double number = RealArgument(name, value);
    // ParseReal reads through long double; the shortest form nearly always comes back unchanged,
    // and the full seventeen digits serve where it does not.
    for (const int digits : {0, 17}) {
        char buffer[64];
        const auto end = digits == 0 ? std::to_chars(buffer, buffer + sizeof buffer, number)
                                     : std::to_chars(buffer, buffer + sizeof buffer, number,
                                                     std::chars_format::general, digits);
        const std::string text(buffer, end.ptr);
        try {
            const double back = ParseReal(text, '.');
            if (back == number || (std::isnan(back) && std::isnan(number))) return text;
        } catch (const ConversionError& error) {
            // Infinity or NaN: the complaint the command line gives for "inf".
            throw py::value_error(Prefixed(name, error.what()));
        }
    }
    throw py::value_error(Prefixed(name, "give this value as text, e.g. \"1.2\""));
}

std::string PathArgument(std::string_view name, py::handle value) {
    if (py::isinstance<py::str>(value)) return value.cast<std::string>();
    const py::object fspath = py::module_::import("os").attr("fspath");
    try {
        const py::object path = fspath(value);
        if (py::isinstance<py::str>(path)) return path.cast<std::string>();
        return path.cast<py::bytes>();
    } catch (const py::error_already_set&) {
        throw py::value_error(Prefixed(name, "expected a path, not " + TypeName(value)));
    }
}

std::string ChoiceArgument(std::string_view name, py::handle value,
                           std::initializer_list<std::string_view> allowed) {
    std::string list;
    for (const std::string_view word : allowed)
        list += (list.empty() ? "" : ", ") + std::string(word);
    if (!py::isinstance<py::str>(value))
        throw py::value_error(
            Prefixed(name, "expected one of " + list + ", not " + TypeName(value)));
    const std::string word = value.cast<std::string>();
    for (const std::string_view choice : allowed)
        if (word == choice) return word;
    throw py::value_error(Prefixed(name, "'" + word + "' is not one of " + list));
}

}  // namespace kestrane::python
