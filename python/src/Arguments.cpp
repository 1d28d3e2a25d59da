/*
 * Turns Python objects into the C++ values the option table takes, and C++ errors into Python
 * exceptions. A keyword goes through GiveKeyword, which drops None, to KeywordValue, which
 * converts by the row's kind; numbers try WholeNumberOf first and RealOf after it, and both turn
 * flags away. LongArgument and RealArgument do the same for arguments outside the table and check
 * the value themselves. The other way, the translator that DeclareKestraneError registers rebuilds
 * thrown errors around one shared type pointer, so that function has to run before such an error
 * reaches Python.
 */
#include "Arguments.h"

#include <cmath>
#include <optional>

namespace py = pybind11;

namespace kestrane::python {

namespace {

// kestrane.KestraneError; the module holds it for the life of the process.
PyObject* KestraneErrorType = nullptr;

// Declared noreturn, so a switch case or a branch may end in this call without a return or a fall
// into the next case. A float given for angles yields "angles: expected a whole number, not
// float".
[[noreturn]] void FailType(std::string_view name, std::string_view expected, py::handle value) {
    throw py::value_error(
        Prefixed(name, "expected " + std::string(expected) + ", not " + TypeName(value)));
}

// True or False, Python's or NumPy's (whose bool_ has __index__ and __float__): a flag is no
// number.
bool IsFlag(py::handle value) {
    // Has to come before the int test below: Python's bool is a subclass of int and would leave
    // there as a plain number.
    if (PyBool_Check(value.ptr())) return true;
    // Ints and floats, subclasses included, are settled here without the slower look at the type's
    // module and name.
    if (PyLong_Check(value.ptr()) || PyFloat_Check(value.ptr())) return false;
    const py::handle type = py::type::handle_of(value);
    if (std::string(py::str(type.attr("__module__"))) != "numpy") return false;
    const std::string name = TypeName(value);
    // NumPy names the type bool_ before its version 2 and bool from then on.
    return name == "bool_" || name == "bool";
}

// A real that is no whole number: a float, or what has __float__ (NumPy's floats, Fraction,
// Decimal); none for a bool or anything else.
std::optional<double> RealOf(py::handle value) {
    if (IsFlag(value)) return std::nullopt;
    if (PyFloat_Check(value.ptr())) return PyFloat_AsDouble(value.ptr());
    // Both tests are needed: a type may have no number table at all, or one without a float slot,
    // as str has for its % operator.
    const PyNumberMethods* number = Py_TYPE(value.ptr())->tp_as_number;
    if (number == nullptr || number->nb_float == nullptr) return std::nullopt;
    const double real = PyFloat_AsDouble(value.ptr());
    // -1.0 is a possible value as well as the sign of a failure, so only a pending Python error
    // tells the two apart.
    if (real == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    return real;
}

// A Python int as the table takes it. One beyond 64 bits goes on as its digits, which the
// command line would call out of range just the same.
OptionValue WholeNumber(const py::int_& value) {
    const std::string shown = py::str(value.ptr());
    int overflow = 0;
    // Beyond 64 bits this sets overflow to 1 or -1 and raises nothing, so there is no Python error
    // to clear. 9223372036854775807 still fits; one more sets overflow to 1 and goes on as text.
    const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow != 0) return OptionValue::Text(shown);
    return {number, shown};
}

// A Python int where a real is expected; one beyond a double goes on as its digits.
OptionValue RealOfWholeNumber(const py::int_& value) {
    const std::string shown = py::str(value.ptr());
    const double number = PyLong_AsDouble(value.ptr());
    if (number == -1.0 && PyErr_Occurred()) {
        // 10**400 raises OverflowError here. It has to be cleared, because the function goes on to
        // return normally and a pending error would surface at some later, unrelated call.
        PyErr_Clear();
        return OptionValue::Text(shown);
    }
    return {number, shown};
}

}  // namespace

// The base class is built before the members, so where and message are read for the prefixed text
// before they are moved from.
KestraneFailure::KestraneFailure(std::string where, std::string message)
    : Error(Prefixed(where, message), ErrorPlace{where, std::nullopt, std::nullopt}),
      where_(std::move(where)),
      message_(std::move(message)) {}

// Takes only line and frame from the error's place; the file becomes where. message_ keeps the
// text without the prefix, so that the translator can decode path and message separately.
KestraneFailure::KestraneFailure(std::string where, const Error& error)
    : Error(Prefixed(where, error.what()),
            ErrorPlace{where, error.Place().Line, error.Place().Frame}),
      where_(std::move(where)),
      message_(error.what()) {}

namespace {

// A KestraneError with its text and where the failure lies.
void RaiseKestraneError(const py::str& text, const ErrorPlace& place) {
    // Calls the Python type with the text to make an instance, whose attributes then hide the None
    // defaults set on the class.
    py::object error = py::reinterpret_borrow<py::object>(KestraneErrorType)(text);
    error.attr("file") = place.File.empty() ? py::object(py::none()) : DecodedPath(place.File);
    error.attr("line") = place.Line ? py::object(py::int_(*place.Line)) : py::none();
    error.attr("frame") = place.Frame ? py::object(py::int_(*place.Frame)) : py::none();
    PyErr_SetObject(KestraneErrorType, error.ptr());
}

}  // namespace

void DeclareKestraneError(py::module_& module) {
    // release() gives up ownership without dropping the reference, so the type stays alive for as
    // long as the pointer is used.
    KestraneErrorType = py::exception<KestraneFailure>(module, "KestraneError").release().ptr();
    // None unless the failure says where it lies.
    for (const char* name : {"file", "line", "frame"})
        py::handle(KestraneErrorType).attr(name) = py::none();
    // pybind11 takes a plain function here, so the lambda captures nothing and reaches the type
    // through the global pointer. An exception that no handler below matches leaves the lambda,
    // and pybind11 offers it to the next translator.
    py::register_exception_translator([](std::exception_ptr raised) {
        try {
            // The order of the handlers matters: a KestraneFailure is also an Error, and caught as
            // one it would lose the separate decoding of its path.
            if (raised) std::rethrow_exception(raised);
        } catch (const KestraneFailure& failure) {
            RaiseKestraneError(FailureText(failure.Where(), failure.Message()), failure.Place());
        } catch (const OptionError& error) {
            PyErr_SetObject(PyExc_ValueError, DecodedText(error.what()).ptr());
        } catch (const Error& error) {
            RaiseKestraneError(DecodedText(error.what()), error.Place());
        }
    });
}

std::string Prefixed(std::string_view name, std::string_view message) {
    return std::string(name) + ": " + std::string(message);
}

py::str DecodedPath(std::string_view path) {
    PyObject* text =
        PyUnicode_DecodeFSDefaultAndSize(path.data(), static_cast<Py_ssize_t>(path.size()));
    // Null means that Python has already set an error; it is carried on as a C++ exception.
    if (text == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(text);
}

py::str DecodedText(std::string_view text) {
    PyObject* decoded =
        PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
    if (decoded == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(decoded);
}

py::str FailureText(std::string_view where, std::string_view message) {
    // Joined by Python's str.format, not in a std::string, since the two parts are decoded by
    // different rules. Braces inside a path or a message stay as they are, because only the
    // template is parsed for fields.
    return py::str("{}: {}").format(DecodedPath(where), DecodedText(message));
}

void RaiseValueError(std::string_view message) {
    PyErr_SetObject(PyExc_ValueError, DecodedPath(message).ptr());
    // The constructor of error_already_set picks up the error set just above, so the two lines
    // have to stay in this order.
    throw py::error_already_set();
}

std::optional<py::int_> WholeNumberOf(py::handle value) {
    // Flags are turned away first because True would pass the int test below as 1.
    if (IsFlag(value)) return std::nullopt;
    if (PyLong_Check(value.ptr())) return py::reinterpret_borrow<py::int_>(value);
    if (!PyIndex_Check(value.ptr())) return std::nullopt;
    // Returns a new reference, hence the steal below, while the int case above borrows. NumPy's
    // int64(7) becomes the int 7; the float 7.0 has no __index__ and was already answered with
    // none.
    PyObject* index = PyNumber_Index(value.ptr());
    if (index == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::int_>(index);
}

std::string TextArgument(py::handle text) {
    const py::object bytes = py::reinterpret_steal<py::object>(
        PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogateescape"));
    // Fails for a lone surrogate that stands for no byte, such as U+D800; U+DCFF, by contrast,
    // becomes the single byte 0xFF.
    if (!bytes) throw py::error_already_set();
    return bytes.cast<std::string>();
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
    // A number written as text is a slip (a value read from a file and never converted), which
    // would otherwise go through quietly; a choice is given as its name.
    if (py::isinstance<py::str>(value) && row.Kind == OptionKind::Choice)
        return OptionValue::Text(TextArgument(value));
    switch (row.Kind) {
        case OptionKind::Integer:
            if (const std::optional<py::int_> whole = WholeNumberOf(value))
                return WholeNumber(*whole);
            FailType(keyword, "a whole number", value);
        case OptionKind::Real:
            // Whole numbers come first because an int has __float__ too: by way of RealOf, 5 would
            // be shown in messages as 5.0.
            if (const std::optional<py::int_> whole = WholeNumberOf(value))
                return RealOfWholeNumber(*whole);
            if (const std::optional<double> real = RealOf(value)) return {*real, py::str(value)};
            FailType(keyword, "a number", value);
        case OptionKind::Choice:
            // A str has already returned above the switch, so what arrives here is of another
            // type.
            FailType(keyword, "one of " + ChoicesText(row), value);
        case OptionKind::Text:
            return OptionValue::Text(PathArgument(keyword, value));
        case OptionKind::Flag:
            // bool is an int to Python, but True angles is a slip, not a number.
            if (!PyBool_Check(value.ptr())) FailType(keyword, "True or False", value);
            return {value.ptr() == Py_True, py::str(value)};
    }
    // Reached only if Kind holds none of the enumerators above.
    FailType(keyword, "a value", value);
}

void GiveKeyword(GivenOptions& given, std::string_view option, py::handle value) {
    // None leaves the option unset, so given.Has stays false for it and the default applies.
    if (value.is_none()) return;
    given.Set(option, KeywordValue(OptionNamed(option), KeywordName(option), value));
}

long long LongArgument(std::string_view name, py::handle value, long long lowest,
                       long long highest) {
    const std::optional<py::int_> whole = WholeNumberOf(value);
    if (!whole) FailType(name, "a whole number", value);
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(whole->ptr(), &overflow);
    // Overflow has to be tested as well as the bounds: for 2**64 number is -1, which a range that
    // includes -1 would accept. Both bounds are themselves allowed.
    if (overflow != 0 || number < lowest || number > highest)
        throw py::value_error(Prefixed(name, std::string(py::str(whole->ptr())) +
                                                 " is outside the range " + std::to_string(lowest) +
                                                 " to " + std::to_string(highest)));
    return number;
}

double RealArgument(std::string_view name, py::handle value) {
    double number = 0.0;
    std::string shown;
    if (const std::optional<py::int_> whole = WholeNumberOf(value)) {
        number = PyLong_AsDouble(whole->ptr());  // beyond a double: an error, taken as infinite
        if (number == -1.0 && PyErr_Occurred()) {
            PyErr_Clear();
            // The sign does not matter: -10**400 becomes infinite too, fails the finite test
            // below, and is quoted with its own digits from shown.
            number = HUGE_VAL;
        }
        shown = py::str(whole->ptr());
    } else if (const std::optional<double> real = RealOf(value)) {
        number = *real;
        shown = py::str(py::float_(number));
    } else {
        FailType(name, "a number", value);
    }
    if (!std::isfinite(number)) RaiseValueError(Prefixed(name, shown + " is not a finite number"));
    return number;
}

std::string PathArgument(std::string_view name, py::handle value) {
    const py::object fsencode = py::module_::import("os").attr("fsencode");
    std::string path;
    try {
        path = fsencode(value).cast<std::string>();
    } catch (const py::error_already_set& error) {
        // os.fsencode raises TypeError for what is no path. Other errors, such as one raised
        // inside an object's __fspath__, go on unchanged.
        if (!error.matches(PyExc_TypeError)) throw;
        FailType(name, "a path", value);
    }
    // C file functions stop at the first NUL, so "a\0b" would otherwise name the file "a".
    if (path.find('\0') != std::string::npos)
        throw py::value_error(Prefixed(name, "embedded null byte"));
    return path;
}

}  // namespace kestrane::python
