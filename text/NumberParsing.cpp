/*
 * Turns typed text into numbers without relying on the process locale. The TryParse functions scan
 * the text once from left to right and return false at the first thing they cannot take, leaving
 * the caller's value untouched. The Parse functions wrap them and turn that false into a
 * ConversionError quoting the whole text. Reals are first rewritten into C syntax and then handed
 * to strtold_l, while integers are accumulated digit by digit.
 */
#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/TextConversions.h"

namespace kestrane {
namespace {

// Exponent digits are taken only while the exponent is below this; a longer exponent leaves a
// digit over and the text is invalid.
constexpr int ExponentDigitLimit = 500;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The C locale, so that the conversion of the normalised text never depends on the process locale.
locale_t ClassicLocale() {
    // Created on the first call and kept for the life of the process, so callers must not free it.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void FailReal(std::string_view text) {
    throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
}

void FailInteger(std::string_view text) {
    throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
}

bool TryParseExtended(std::string_view text, char decimalSeparator, long double& value) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;

    std::string normalised;  // sign, digits and '.', then the exponent: the C syntax of strtold
    // The sign is copied rather than applied, so that "-0" comes out as negative zero.
    if (i < n && (text[i] == '+' || text[i] == '-')) normalised += text[i++];

    bool anyDigit = false, seenSeparator = false;
    for (; i < n; ++i) {
        if (IsDigit(text[i])) {
            anyDigit = true;
            normalised += text[i];
        } else if (text[i] == decimalSeparator && !seenSeparator) {
            seenSeparator = true;
            normalised += '.';
        } else {
            break;
        }
    }
    // A separator alone passes here, but empty text, spaces or a bare sign do not.
    if (!anyDigit && !seenSeparator) return false;

    int exponent = 0;
    bool negativeExponent = false;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        // The limit is tested before a digit is added, so the exponent can reach 4999 and never
        // overflows an int. "1E4000" is read whole; "1E5000" stops at 500 and its last 0 fails the
        // end test below.
        while (i < n && IsDigit(text[i]) && exponent < ExponentDigitLimit)
            exponent = exponent * 10 + (text[i++] - '0');
    }
    while (i < n && text[i] == ' ') ++i;
    if (i != n) return false;

    if (!anyDigit) {  // a lone separator reads as zero
        // The separator has put at least '.' into the string, so index 0 exists.
        value = normalised[0] == '-' ? -0.0L : 0.0L;
        return true;
    }
    normalised += 'e';
    if (negativeExponent) normalised += '-';
    normalised += std::to_string(exponent);
    const long double parsed = strtold_l(normalised.c_str(), nullptr, ClassicLocale());
    if (std::isinf(parsed)) return false;  // beyond the extended range
    value = parsed;
    return true;
}

long double ParseExtended(std::string_view text, char decimalSeparator) {
    long double value = 0.0L;
    if (!TryParseExtended(text, decimalSeparator, value)) FailReal(text);
    return value;
}

double ParseReal(std::string_view text, char decimalSeparator) {
    return static_cast<double>(ParseExtended(text, decimalSeparator));
}

bool TryParseInteger(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    int base = 10;
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Rejects empty text and a prefix without digits, such as "$" or "0x".
    if (i == n) return false;

    // The negative side reaches one further, so "-2147483648" is accepted and "2147483648" is not.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        const int digit = base == 16 ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
        if (digit < 0) return false;
        magnitude = magnitude * base + digit;
        // Tested after each digit, which keeps the 64-bit magnitude from overflowing however long
        // the text is.
        if (magnitude > limit) return false;
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

std::int32_t ParseInteger(std::string_view text) {
    std::int32_t value = 0;
    if (!TryParseInteger(text, value)) FailInteger(text);
    return value;
}

}  // namespace kestrane
