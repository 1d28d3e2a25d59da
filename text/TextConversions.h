#pragma once
// Conversions between numbers and text, as every field, label, log and reader of Kestrane uses
// them. The decimal separator is always an argument: the desktop program passes the user's, files
// and the command-line tool pass '.'.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/Error.h"

namespace kestrane {

// A text that should have been a number. Its message is the text the user sees.
class ConversionError : public Error {
  public:
    using Error::Error;
};

// "'%s' is not a valid floating point value" / "'%s' is not a valid integer value".
[[noreturn]] void FailReal(std::string_view text);
[[noreturn]] void FailInteger(std::string_view text);

// Reads a real: leading spaces, optional sign, digits with at most one separator, optional exponent
// (E or e, optional sign, digits while the exponent stays below 500), trailing spaces. The value is
// built at extended precision; beyond the extended range the text is invalid.
bool TryParseExtended(std::string_view text, char decimalSeparator, long double& value);
long double ParseExtended(std::string_view text, char decimalSeparator);  // throws ConversionError
// The same value rounded to double, as a stored field holds it (beyond the double range: +-inf).
double ParseReal(std::string_view text, char decimalSeparator);  // throws ConversionError

// Reads a whole number: leading spaces, optional sign, decimal digits or hexadecimal digits after
// '$', 'x', 'X', '0x' or '0X'; nothing after; within the 32-bit signed range.
bool TryParseInteger(std::string_view text, std::int32_t& value);
std::int32_t ParseInteger(std::string_view text);  // throws ConversionError

// Fixed form with the given number of decimals (the patterns "0.00" and "0.000"): digits from the
// 18-significant-digit expansion, halves away from zero, no sign on a value that becomes zero.
// Magnitudes of 1e18 or more, infinities and NaN fall back to the general form.
std::string FormatFixed(double value, int decimals, char decimalSeparator);

// General form: at most 15 significant digits, trailing zeros dropped, an exponent outside
// 0.0001 <= |x| < 1e15 ("1E20", "1.5E-7"); "INF", "-INF", "NAN".
std::string FormatGeneral(double value, char decimalSeparator);

// Orientation-log form: five decimals, '.', right-aligned in 10 characters (wider when needed),
// '-' whenever the sign bit is set; scientific " 1.0E+0040" from 1e36 on; "Nan", "+Inf", "-Inf".
std::string FormatLogField(double value);

// A number as a message quotes it, in C's notation whatever the locale: the shortest text that
// reads back as the same double ("1e+300", "20", "0.5"), or with digits > 0 at most that many
// significant digits.
std::string MessageNumber(double value, int digits = 0);

// The error box's rule: a full stop is appended when the message is not empty and its last
// character's code is above that of '.'.
std::string WithFullStop(std::string message);

}  // namespace kestrane
