/*
 * Turns doubles into the text of logs and messages, with the same digits whatever the process
 * locale is. The formatters expand a finite value into a string of decimal digits and a point
 * position, round that string, and lay it out around the separator. Rounding therefore works on
 * decimal digits, not on binary fractions. The sign is left out of the expansion and put back by
 * each formatter from the original value, as they differ on negative zero. MessageNumber stands
 * apart and relies on std::to_chars alone.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/TextConversions.h"

namespace kestrane {
namespace {

// A finite value's decimal expansion: value = 0.Digits x 10^PointPosition, without sign.
struct DecimalDigits {
    // 12.5 is held as "125" and zeros with PointPosition 2, and 0.05 as "5" and further digits
    // with PointPosition -1.
    std::string Digits;
    int PointPosition = 0;
};

// The expansion to 18 significant digits, as every shown number is derived from.
DecimalDigits ExpandTo18Digits(double value) {
    // The value must be finite: the loop below runs to the 'e', which "inf" and "nan" do not have.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
    DecimalDigits result;
    const char* p = buffer;
    // Only the digits: the C library writes the process locale's separator between them.
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') result.Digits += *p;
    // The C library puts one digit before the point and the expansion none, hence the one added:
    // 12.5 is printed as 1.25...e+01 and gets 2.
    result.PointPosition = std::atoi(p + 1) + 1;
    return result;
}

// Keeps the first `keep` digits, rounding halves away from zero; a carry out of the first digit
// moves the decimal point. Fewer than zero digits kept leaves nothing (zero).
DecimalDigits RoundDigits(DecimalDigits number, int keep) {
    if (keep >= static_cast<int>(number.Digits.size())) return number;
    // The value is then below a tenth of the last place kept, too small to round up. With keep at
    // 0 it still can: 0.05 to one decimal has '5' as its first dropped digit and becomes 0.1.
    if (keep < 0) return {"", number.PointPosition};
    const bool roundUp = number.Digits[keep] >= '5';
    number.Digits.resize(keep);
    if (roundUp) {
        // Nines turn to zeros until a digit can take the carry. 9.96 to one decimal keeps "99",
        // which becomes "00", then "100" with the point moved from 1 to 2: 10.0.
        int k = keep - 1;
        while (k >= 0 && number.Digits[k] == '9') number.Digits[k--] = '0';
        if (k >= 0) {
            ++number.Digits[k];
        } else {
            number.Digits.insert(number.Digits.begin(), '1');
            ++number.PointPosition;
        }
    }
    return number;
}

// Places outside the stored digits read as '0', which supplies both the zeros after the point in
// 0.05 and the padding at the end.
char DigitAt(const DecimalDigits& number, int index) {
    return index >= 0 && index < static_cast<int>(number.Digits.size()) ? number.Digits[index]
                                                                        : '0';
}

// No digits at all, as RoundDigits may leave, also count as zero.
bool IsZero(const DecimalDigits& number) {
    return number.Digits.find_first_not_of('0') == std::string::npos;
}

// Integer digits (at least one), then the separator and exactly `decimals` digits.
std::string RenderFixed(const DecimalDigits& number, int decimals, char decimalSeparator) {
    std::string text;
    // Below one the single integer digit lies left of the digits, where DigitAt gives '0'.
    for (int k = std::min(0, number.PointPosition - 1); k < number.PointPosition; ++k)
        text += DigitAt(number, k);
    if (decimals > 0) {
        text += decimalSeparator;
        for (int k = 0; k < decimals; ++k) text += DigitAt(number, number.PointPosition + k);
    }
    return text;
}

std::string NonFiniteGeneral(double value) {
    // NaN is tested first because it compares false with everything and would come out as "INF".
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

}  // namespace

// Up to 15 significant digits without trailing zeros, so that 0.1 + 0.2 gives "0.3".
std::string FormatGeneral(double value, char decimalSeparator) {
    if (!std::isfinite(value)) return NonFiniteGeneral(value);
    DecimalDigits number = RoundDigits(ExpandTo18Digits(value), 15);
    const auto lastNonZero = number.Digits.find_last_not_of('0');
    // Returning before the sign is added gives negative zero as a plain "0".
    if (lastNonZero == std::string::npos) return "0";
    number.Digits.resize(lastNonZero + 1);

    std::string text = value < 0 ? "-" : "";
    const int exponent = number.PointPosition - 1;
    const int digitCount = static_cast<int>(number.Digits.size());
    // Plain notation covers 0.0001 up to 15 integer digits; beyond that 1e15 gives "1E15" and
    // 0.00001 gives "1E-5".
    if (exponent >= -4 && exponent < 15) {
        text += RenderFixed(number, 0, decimalSeparator);
        if (digitCount > number.PointPosition) {
            text += decimalSeparator;
            // For 0.0001 the index starts at -3, and the negative places give the three zeros
            // before the 1.
            for (int k = number.PointPosition; k < digitCount; ++k) text += DigitAt(number, k);
        }
        return text;
    }
    text += number.Digits[0];
    if (digitCount > 1) text += decimalSeparator + number.Digits.substr(1);
    text += 'E';
    if (exponent < 0) text += '-';
    text += std::to_string(std::abs(exponent));
    return text;
}

std::string FormatFixed(double value, int decimals, char decimalSeparator) {
    // From 1e18 on, the integer part has more digits than the 18 of the expansion.
    if (!std::isfinite(value) || std::fabs(value) >= 1e18)
        return FormatGeneral(value, decimalSeparator);
    const DecimalDigits expansion = ExpandTo18Digits(value);
    const DecimalDigits number = RoundDigits(expansion, expansion.PointPosition + decimals);
    const std::string digits = RenderFixed(number, decimals, decimalSeparator);
    // The sign depends on the rounded digits: -0.004 to two decimals is "0.00", not "-0.00".
    return value < 0 && !IsZero(number) ? "-" + digits : digits;
}

// Right-aligned in at least 10 characters, with '.' in every locale: 1.5 becomes three spaces and
// "1.50000". Longer text is not cut.
std::string FormatLogField(double value) {
    constexpr std::size_t Width = 10;
    std::string text;
    if (std::isnan(value)) {
        text = "Nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-Inf" : "+Inf";
    } else if (std::fabs(value) >= 1e36) {
        const DecimalDigits number = RoundDigits(ExpandTo18Digits(value), 2);
        // Taken after rounding, so a carry counts: 9.96e39 gives " 1.0E+0040", which fills the 10
        // characters exactly.
        const int exponent = number.PointPosition - 1;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%c%c.%cE%c%04d", value < 0 ? '-' : ' ',
                      DigitAt(number, 0), DigitAt(number, 1), exponent < 0 ? '-' : '+',
                      std::abs(exponent));
        text = buffer;
    } else {
        const DecimalDigits expansion = ExpandTo18Digits(value);
        text = RenderFixed(RoundDigits(expansion, expansion.PointPosition + 5), 5, '.');
        // Unlike FormatFixed, this keeps the minus of negative zero and of values that round to
        // zero: "-0.00000".
        if (std::signbit(value)) text = "-" + text;
    }
    if (text.size() < Width) text.insert(0, Width - text.size(), ' ');
    return text;
}

std::string WithFullStop(std::string message) {
    // Letters and digits lie above '.' in ASCII and get the stop; '.', '!' and ')' do not. The
    // cast makes the last byte of a UTF-8 letter count as above too, where char is signed.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message;
}

// A positive `digits` is the number of significant digits; otherwise the shortest text that reads
// back as the same value is written.
std::string MessageNumber(double value, int digits) {
    char text[48];
    const std::to_chars_result written =
        digits > 0
            ? std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits)
            : std::to_chars(text, text + sizeof text, value);
    // std::to_chars writes no terminating null, so the end comes from its result.
    return std::string(text, written.ptr);
}

}  // namespace kestrane
