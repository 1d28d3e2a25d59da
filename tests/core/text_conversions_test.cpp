/*
 * Checks the conversions between text and numbers: reading reals and integers, writing the fixed,
 * general and log-field forms, and ending an error message with a full stop. The larger checks are
 * tables: a row goes through an empty parameterised fixture to one test body, so a new text needs
 * a row and no new code. The reading tests come in pairs, with accepted texts compared by value
 * and refused ones by the exact ConversionError message. The locale test changes process-wide
 * state, and puts the C locale back before it asserts.
 */
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "text/TextConversions.h"

using namespace kestrane;

namespace {

struct RealCase {
    const char* text;
    char separator;
    double expected;
};

class AcceptedReal : public testing::TestWithParam<RealCase> {};

TEST_P(AcceptedReal, ReadsTheValue) {
    const RealCase& c = GetParam();
    const double value = ParseReal(c.text, c.separator);
    // EXPECT_DOUBLE_EQ allows four units in the last place, and the largest finite double is one
    // unit from infinity, so it would pass for Inf. Infinite results are therefore compared
    // exactly.
    if (std::isinf(c.expected)) {
        EXPECT_EQ(value, c.expected);
    } else {
        EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
        // Zero and negative zero compare equal above; the sign bit is what shows that "-." gives
        // -0.0.
        EXPECT_EQ(std::signbit(value), std::signbit(c.expected)) << c.text;
    }
}

const double Inf = std::numeric_limits<double>::infinity();

// The separator alone is enough of a mantissa, so "." reads as 0, and an exponent mark without
// digits counts as exponent 0, as in "1E" and "1e+". A number too large for a double but within
// the extended range, such as 1e400 or -1e4931, becomes an infinity of its sign, and 1e-400
// becomes 0; neither is an error.
INSTANTIATE_TEST_SUITE_P(Texts, AcceptedReal,
                         testing::Values(RealCase{"1.2", '.', 1.2}, RealCase{"  1.2  ", '.', 1.2},
                                         RealCase{"+3", '.', 3.0}, RealCase{"-0.5", '.', -0.5},
                                         RealCase{".046732", '.', 0.046732},
                                         RealCase{"-.756509", '.', -0.756509},
                                         RealCase{"5.", '.', 5.0}, RealCase{".", '.', 0.0},
                                         RealCase{"-.", '.', -0.0}, RealCase{"1E", '.', 1.0},
                                         RealCase{"1e+", '.', 1.0}, RealCase{"3e2", '.', 300.0},
                                         RealCase{"2.5E-3", '.', 0.0025}, RealCase{"1,2", ',', 1.2},
                                         RealCase{"1e0500", '.', Inf}, RealCase{"1e400", '.', Inf},
                                         RealCase{"-1e4931", '.', -Inf},
                                         RealCase{"1e-400", '.', 0.0},
                                         RealCase{"000000000000000000000000000001", '.', 1.0}));

struct RejectedCase {
    const char* text;
    char separator;
};

class RejectedReal : public testing::TestWithParam<RejectedCase> {};

TEST_P(RejectedReal, RaisesTheMessageWithTheWholeText) {
    const RejectedCase& c = GetParam();
    try {
        ParseReal(c.text, c.separator);
        FAIL() << "accepted '" << c.text << "'";
    } catch (const ConversionError& error) {
        // The message quotes the text as it was passed in, untrimmed, so three spaces appear as
        // three spaces between the quotes.
        EXPECT_EQ(std::string(error.what()),
                  "'" + std::string(c.text) + "' is not a valid floating point value");
    }
}

// The range limit is that of the 80-bit extended type, whose largest value is about 1.19e4932:
// 1e4933 is refused here, while -1e4931 is accepted above. Spaces may surround a number but tabs
// may not, and a point is refused when the separator is a comma.
INSTANTIATE_TEST_SUITE_P(Texts, RejectedReal,
                         testing::Values(RejectedCase{"", '.'}, RejectedCase{"   ", '.'},
                                         RejectedCase{"-", '.'}, RejectedCase{"E5", '.'},
                                         RejectedCase{"1.2", ','}, RejectedCase{"1,2", '.'},
                                         RejectedCase{"1.2.3", '.'}, RejectedCase{"\t1.2", '.'},
                                         RejectedCase{"1.2\t", '.'}, RejectedCase{"1 000", '.'},
                                         RejectedCase{"INF", '.'}, RejectedCase{"NaN", '.'},
                                         RejectedCase{"0x10", '.'}, RejectedCase{"1e5000", '.'},
                                         RejectedCase{"1e-5000", '.'}, RejectedCase{"1e4933", '.'},
                                         RejectedCase{"1d5", '.'}, RejectedCase{"+-1", '.'},
                                         RejectedCase{"1e--1", '.'}));

TEST(ExtendedReal, KeepsMoreThanDoublePrecisionUntilStored) {
    // 1 + 2^-60 is exact in the 64-bit significand but not in a double.
    const long double value =
        ParseExtended("1.000000000000000000867361737988403547205962240695953369140625", '.');
    // Reading through a double would lose the 2^-60 term, since doubles just above 1 are 2^-52
    // apart, and would leave exactly 1.
    EXPECT_EQ(value, 1.0L + std::ldexp(1.0L, -60));
    // The product is Inf because ParseReal returns a double; in extended precision 1e309 would
    // still be finite.
    EXPECT_EQ(ParseReal("1e308", '.') * 10, Inf);
    EXPECT_GT(ParseExtended("1e4000", '.'), 1e308L);
}

struct IntegerCase {
    const char* text;
    std::int32_t expected;
};

class AcceptedInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(AcceptedInteger, ReadsTheValue) {
    EXPECT_EQ(ParseInteger(GetParam().text), GetParam().expected);
}

// A "$", "x" or "0x" prefix in either case marks hexadecimal, and the sign stands before it, so
// "-$80000000" is the lowest value. That value is written -2147483647 - 1 because 2147483648 alone
// does not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Texts, AcceptedInteger,
    testing::Values(IntegerCase{"12", 12}, IntegerCase{"   7", 7}, IntegerCase{"+5", 5},
                    IntegerCase{"-5", -5}, IntegerCase{"007", 7}, IntegerCase{"$1F", 31},
                    IntegerCase{"x1f", 31}, IntegerCase{"X10", 16}, IntegerCase{"0x10", 16},
                    IntegerCase{"0X7fffffff", 2147483647},
                    IntegerCase{"-$80000000", -2147483647 - 1},
                    IntegerCase{"2147483647", 2147483647},
                    IntegerCase{"-2147483648", -2147483647 - 1}, IntegerCase{"0", 0}));

class RejectedInteger : public testing::TestWithParam<const char*> {};

TEST_P(RejectedInteger, RaisesTheMessageWithTheWholeText) {
    try {
        ParseInteger(GetParam());
        FAIL() << "accepted '" << GetParam() << "'";
    } catch (const ConversionError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "'" + std::string(GetParam()) + "' is not a valid integer value");
    }
}

// Unlike reals, integers allow no trailing space. The range is checked after the sign is applied:
// "$80000000" is one too large, although its negative is accepted above. "C" is refused because
// hexadecimal digits need a prefix.
INSTANTIATE_TEST_SUITE_P(Texts, RejectedInteger,
                         testing::Values("", " ", "-", "12 ", "1.0", "1e3", "$", "0x", "$G",
                                         "2147483648", "-2147483649", "$80000000", "C", "\t1",
                                         "99999999999999999999"));

struct FormatCase {
    double value;
    const char* fixed2;
    const char* fixed3;
    const char* general;
    // At least ten characters wide with five decimals, padded on the left; longer numbers overrun
    // the width instead of being cut.
    const char* logField;
};

class NumberForms : public testing::TestWithParam<FormatCase> {};

TEST_P(NumberForms, ShowTheValue) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatFixed(c.value, 2, '.'), c.fixed2);
    EXPECT_EQ(FormatFixed(c.value, 3, '.'), c.fixed3);
    EXPECT_EQ(FormatGeneral(c.value, '.'), c.general);
    EXPECT_EQ(FormatLogField(c.value), c.logField);
}

const double NaN = std::numeric_limits<double>::quiet_NaN();

// Exact ties round away from zero, so 0.125 gives 0.13, but 2.675 is stored slightly below the tie
// and gives 2.67. The fixed and general forms drop the minus sign when the digits shown are all
// zero, while the log field keeps it: -1e-6 gives 0.00 and -0.00000. Large values leave the fixed
// form for an exponent, at 1e20 in FormatFixed but later in the log field, which still writes 1e20
// out in full.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberForms,
    testing::Values(
        FormatCase{0.0, "0.00", "0.000", "0", "   0.00000"},
        FormatCase{-0.0, "0.00", "0.000", "0", "  -0.00000"},
        FormatCase{0.125, "0.13", "0.125", "0.125", "   0.12500"},
        FormatCase{2.675, "2.67", "2.675", "2.675", "   2.67500"},
        FormatCase{-0.001, "0.00", "-0.001", "-0.001", "  -0.00100"},
        FormatCase{-1e-6, "0.00", "0.000", "-1E-6", "  -0.00000"},
        FormatCase{0.005, "0.01", "0.005", "0.005", "   0.00500"},
        FormatCase{-0.005, "-0.01", "-0.005", "-0.005", "  -0.00500"},
        FormatCase{300.0, "300.00", "300.000", "300", " 300.00000"},
        FormatCase{0.5, "0.50", "0.500", "0.5", "   0.50000"},
        FormatCase{1e-4, "0.00", "0.000", "0.0001", "   0.00010"},
        FormatCase{1.5e-7, "0.00", "0.000", "1.5E-7", "   0.00000"},
        FormatCase{99.995, "100.00", "99.995", "99.995", "  99.99500"},
        FormatCase{1e20, "1E20", "1E20", "1E20", "100000000000000000000.00000"},
        FormatCase{1e15, "1000000000000000.00", "1000000000000000.000", "1E15",
                   "1000000000000000.00000"},
        // The double nearest 123456789012345.6 is 123456789012345.59375; 18 digits keep ...594.
        FormatCase{123456789012345.6, "123456789012345.59", "123456789012345.594",
                   "123456789012346", "123456789012345.59400"},
        FormatCase{1e40, "1E40", "1E40", "1E40", " 1.0E+0040"},
        FormatCase{-2.55e-50, "0.00", "0.000", "-2.55E-50", "  -0.00000"},
        FormatCase{-0x1p124, "-2.12676479325587E37", "-2.12676479325587E37", "-2.12676479325587E37",
                   "-2.1E+0037"},
        FormatCase{9.96e37, "9.96E37", "9.96E37", "9.96E37", " 1.0E+0038"},
        FormatCase{HUGE_VAL, "INF", "INF", "INF", "      +Inf"},
        FormatCase{-HUGE_VAL, "-INF", "-INF", "-INF", "      -Inf"},
        FormatCase{NaN, "NAN", "NAN", "NAN", "       Nan"}));

TEST(NumberForms, UseTheGivenDecimalSeparator) {
    EXPECT_EQ(FormatFixed(25.1189, 2, ','), "25,12");
    EXPECT_EQ(FormatGeneral(0.5, ','), "0,5");
    EXPECT_EQ(FormatGeneral(1.5e-7, ','), "1,5E-7");
    EXPECT_EQ(FormatGeneral(1.29791562912753e22, '.'), "1.29791562912753E22");
}

// The desktop program's toolkit hands the user's locale to the C library; the conversions must
// not take that locale's separator from there.
TEST(NumberForms, DoNotDependOnTheCLibraryLocale) {
    const char* comma = nullptr;
    // The first installed locale stays active: setlocale returns null and changes nothing for a
    // missing one, and once comma is set the later names are not tried.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "nl_NL.UTF-8"})
        if (!comma && std::setlocale(LC_NUMERIC, name)) comma = name;
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
    const std::string fixed = FormatFixed(25.1189, 2, '.');
    const std::string general = FormatGeneral(1.5e-7, ',');
    const std::string logField = FormatLogField(-2.5);
    const double value = ParseReal("1.25", '.');
    // The results are held in locals so that the locale can be reset before any check, and later
    // tests do not inherit the decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(fixed, "25.12");
    EXPECT_EQ(general, "1,5E-7");
    EXPECT_EQ(logField, "  -2.50000");
    EXPECT_EQ(value, 1.25);
}

TEST(NumberForms, GeneralFormRoundsTo15SignificantDigits) {
    EXPECT_EQ(FormatGeneral(0.1 + 0.2, '.'), "0.3");
    // Rounding to 15 digits carries into a sixteenth integer digit, and the exponent form is
    // chosen from the rounded value.
    EXPECT_EQ(FormatGeneral(999999999999999.9, '.'), "1E15");
    EXPECT_EQ(FormatGeneral(1.0 / 3.0, '.'), "0.333333333333333");
}

// Only the last character decides, so a closing bracket gets no full stop, and an empty message,
// which has no last character, stays empty.
TEST(ErrorBox, AppendsAFullStopAfterALetterOrDigitOnly) {
    EXPECT_EQ(WithFullStop("'x' is not a valid integer value"),
              "'x' is not a valid integer value.");
    EXPECT_EQ(WithFullStop("ends in 7"), "ends in 7.");
    EXPECT_EQ(WithFullStop("done."), "done.");
    EXPECT_EQ(WithFullStop("stop!"), "stop!");
    EXPECT_EQ(WithFullStop("(x)"), "(x)");
    EXPECT_EQ(WithFullStop(""), "");
}

}  // namespace
