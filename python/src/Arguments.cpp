#include "Arguments.h"

#include "text/TextConversions.h"

namespace py = pybind11;

namespace kestrane::python {

namespace {

[[noreturn]] void FailType(std::string_view name, std::string_view expected, py::handle value) {
    throw py::value_error(
        Prefixed(name, "expected " + std::string(expected) + ", not " + TypeName(value)));
}

// A Python int as the table takes it. One beyond 64 bits goes on as its digits, which the
// command line would call out of range just the same.
OptionValue WholeNumber(py::handle value) {
    const std::string shown = py::str(value);
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow != 0) return OptionValue::Text(shown);
    return {number, shown};
}

// A Python int where a real is expected; one beyond a double goes on as its digits.
OptionValue RealOfWholeNumber(py::handle value) {
    const std::string shown = py::str(value);
    const double number = PyLong_AsDouble(value.ptr());
    if (number == -1.0 && PyErr_Occurred()) {
        PyErr_Clear();
        return OptionValue::Text(shown);
    }
    return {number, shown};
}

}  // namespace

std::string Prefixed(std::string_view name, std::string_view message) {
    return std::string(name) + ": " + std::string(message);
}

std::string TypeName(py::handle value) {
    return py::str(py::type::handle_of(value).attr("__name__"));
}

GivenOptions KeywordOptions() {
    GivenOptions given;
    given.Spelling = KeywordSpelling();
    return given;
}

OptionValue KeywordValue(const OptionRow& row, std::string_view keyword, py::handle value) {
    // bool is an int to Python, but True angles is a slip, not a number.
    const bool flag = PyBool_Check(value.ptr());
    const bool whole = !flag && PyLong_Check(value.ptr());
    if (py::isinstance<py::str>(value) && row.Kind != OptionKind::Flag)
        return OptionValue::Text(value.cast<std::string>());
    switch (row.Kind) {
        case OptionKind::Integer:
            if (!whole) FailType(keyword, "a whole number", value);
            return WholeNumber(value);
        case OptionKind::Real:
            if (whole) return RealOfWholeNumber(value);
            if (flag || !PyFloat_Check(value.ptr())) FailType(keyword, "a number", value);
            return {PyFloat_AsDouble(value.ptr()), py::str(value)};
        case OptionKind::Choice:
            FailType(keyword, "one of " + ChoicesText(row), value);
        case OptionKind::Text:
            return OptionValue::Text(PathArgument(keyword, value));
        case OptionKind::Flag:
            if (!flag) FailType(keyword, "True or False", value);
            return {value.ptr() == Py_True, py::str(value)};
    }
    FailType(keyword, "a value", value);
}

void GiveKeyword(GivenOptions& given, std::string_view option, py::handle value) {
    if (value.is_none()) return;
    given.Set(option, KeywordValue(OptionNamed(option), KeywordName(option), value));
}

long long LongArgument(std::string_view name, py::handle value, long long lowest,
                       long long highest) {
    if (PyBool_Check(value.ptr()) || !PyLong_Check(value.ptr()))
        FailType(name, "a whole number", value);
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow != 0 || number < lowest || number > highest)
        throw py::value_error(Prefixed(name, std::string(py::str(value)) +
                                                 " is outside the range " + std::to_string(lowest) +
                                                 " to " + std::to_string(highest)));
    return number;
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
        FailType(name, "a number", value);
    return value.cast<double>();
}

std::string PathArgument(std::string_view name, py::handle value) {
    if (py::isinstance<py::str>(value)) return value.cast<std::string>();
    const py::object fspath = py::module_::import("os").attr("fspath");
    try {
        const py::object path = fspath(value);
        if (py::isinstance<py::str>(path)) return path.cast<std::string>();
        return path.cast<py::bytes>();
    } catch (const py::error_already_set&) {
        FailType(name, "a path", value);
    }
}

}  // namespace kestrane::python
