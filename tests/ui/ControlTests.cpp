// The integer spin edits, the open dialog's filters and the JPEG decoder.

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "FileFilters.h"
#include "IntSpinEdit.h"
#include "JpegImage.h"
#include "UiTestSupport.h"

namespace kestrane::testing {
namespace {

// sendEvent delivers at once and does not take ownership, so the event can live on the stack and
// the widget need not be shown or hold the focus.
void LoseFocus(QWidget* widget) {
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &event);
}

struct SpinCase {
    const char* Name;
    const char* Typed;
    int Read;           // the value as read
    const char* Shown;  // the text after the field lost the focus
};

class NumberOfAngles : public ::testing::TestWithParam<SpinCase> {};

TEST_P(NumberOfAngles, ReadsWithinTheRangeAndClampsOnlyNumbersOnLeaving) {
    // The arguments are minimum, maximum, step, starting value and decimal separator.
    IntSpinEdit spin(1, 10000, 100, 100, '.');
    spin.SetText(GetParam().Typed);
    // The value is clamped as soon as it is read, while the text still shows what was typed:
    // "20000" reads as 10000 before the focus leaves.
    EXPECT_EQ(spin.Value(), GetParam().Read);
    LoseFocus(&spin);
    EXPECT_EQ(spin.text(), GetParam().Shown);
    EXPECT_EQ(spin.Value(), GetParam().Read);
}

// Text that is no whole number of 32 bits reads as the minimum and stays in the field, so "1.5"
// gives 1 and remains "1.5"; only a readable number out of range is rewritten.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberOfAngles,
    ::testing::Values(SpinCase{"InRange", "250", 250, "250"}, SpinCase{"Letters", "abc", 1, "abc"},
                      SpinCase{"Empty", "", 1, ""},
                      SpinCase{"AboveMaximum", "20000", 10000, "10000"},
                      SpinCase{"BelowMinimum", "0", 1, "1"}, SpinCase{"Negative", "-5", 1, "1"},
                      SpinCase{"Decimal", "1.5", 1, "1.5"},
                      SpinCase{"BeyondInt32", "99999999999", 1, "99999999999"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(IntSpinEdit, ArrowsStepFromTheValueReadAndClamp) {
    IntSpinEdit spin(1, 10000, 100, 100, '.');
    spin.stepBy(1);
    EXPECT_EQ(spin.text(), "200");
    spin.SetText("9950");
    // 9950 + 100 would be 10050, so the step ends at the maximum.
    spin.stepBy(1);
    EXPECT_EQ(spin.text(), "10000");
    spin.stepBy(1);
    EXPECT_EQ(spin.text(), "10000");
    spin.SetText("abc");  // reads as the minimum, so the up arrow gives 101
    spin.stepBy(1);
    EXPECT_EQ(spin.text(), "101");
    spin.SetText("1");
    // 1 - 100 falls below the range and stays at 1.
    spin.stepBy(-1);
    EXPECT_EQ(spin.text(), "1");
}

TEST(IntSpinEdit, TypingAcceptsDigitsSignsAndTheLocaleSeparatorOnly) {
    IntSpinEdit spin(100, 1000, 50, 300, ',');
    // Typed after the starting 300: x, a and the point are refused, the point because this field's
    // separator is the comma, and 5 , + - are appended.
    QTest::keyClicks(spin.findChild<QLineEdit*>(), "x5a,+-.");
    EXPECT_EQ(spin.text(), "3005,+-");
    // Arabic-Indic and full-width digits are digits, but not ones the field reads.
    for (const char16_t digit : {u'\u0663', u'\uFF17'}) {
        QString typed = "30" + QString(QChar(digit));
        // validate takes the text and the position by reference, so both need to be variables.
        int position = typed.size();
        EXPECT_EQ(spin.validate(typed, position), QValidator::Invalid);
    }
}

TEST(FileFilters, TurnTheListOfPairsIntoQtFilters) {
    const QStringList expected = {
#ifdef Q_OS_WIN
        "Any file (*.*)",
#else
        "Any file (*)",
#endif
        "Gaussian output file (*.log *.out)", "Spartan export file (*.txt)",
        "Cartesian file (*.xyz)"};
    // The order counts too, as the comparison is between whole lists.
    EXPECT_EQ(QtNameFilters(GeometryFileFilter), expected);
}

TEST(DecodeJpeg, GivesANullImageForDataThatIsNoJpeg) {
    EXPECT_TRUE(DecodeJpeg(QByteArray()).isNull());
    EXPECT_TRUE(DecodeJpeg(QByteArray("\xFF\xD8\xFF\xE0 cut short", 16)).isNull());
    EXPECT_TRUE(DecodeJpeg(QByteArray("plain text, no picture")).isNull());
}

}  // namespace
}  // namespace kestrane::testing
