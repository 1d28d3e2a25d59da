// The window's fields against the option table's rows: their ranges and initial values, and the
// charge state of "Calculate mobility ".

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "IntSpinEdit.h"
#include "UiTestSupport.h"
#include "run/OptionTable.h"
#include "text/TextConversions.h"
#include "transport/Mobility.h"

namespace kestrane::testing {
namespace {

// Checks the window's input fields against the option table and the mobility functions, so that
// expected values are looked up or computed from the same sources. The range and default tests
// pair a widget with the row of the same option name. The mobility tests open a file, set
// State.MeanSigma by hand, click Button4 and look at the memo lines added since a saved count. A
// refusal is expected in Errors, with the memo no longer than before.
struct Bounds {
    int Lowest, Highest, Value;
};

TEST_F(WindowTest, WholeNumberFieldsTakeTheirRangeAndValueFromTheTable) {
    const struct {
        const char* Option;
        // The spin edits spell their accessors Minimum() and Value(), the Qt widgets minimum() and
        // value(), so each entry brings its own reader to turn them into the same Bounds.
        std::function<Bounds(TForm1&)> Read;
    } fields[] = {
        {"angles",
         [](TForm1& form) {
             return Bounds{form.seNumAngles->Minimum(), form.seNumAngles->Maximum(),
                           form.seNumAngles->Value()};
         }},
        {"steps",
         [](TForm1& form) {
             return Bounds{form.NumberStep->Minimum(), form.NumberStep->Maximum(),
                           form.NumberStep->Value()};
         }},
        {"alpha",
         [](TForm1& form) {
             return Bounds{form.TrackBar2->minimum(), form.TrackBar2->maximum(),
                           form.TrackBar2->value()};
         }},
        {"beta",
         [](TForm1& form) {
             return Bounds{form.TrackBar1->minimum(), form.TrackBar1->maximum(),
                           form.TrackBar1->value()};
         }},
        {"charge",
         [](TForm1& form) {
             return Bounds{form.seCharge->minimum(), form.seCharge->maximum(),
                           form.seCharge->value()};
         }},
    };
    for (const auto& field : fields) {
        SCOPED_TRACE(field.Option);
        const OptionRow& row = OptionNamed(field.Option);
        EXPECT_TRUE(row.FrontEnds & OnWindow);
        const Bounds widget = field.Read(*Form);
        // Both limits are dereferenced below, so a row without a range has to end the test here.
        ASSERT_TRUE(row.Lowest && row.Highest);
        EXPECT_EQ(widget.Lowest, *row.Lowest);
        EXPECT_EQ(widget.Highest, *row.Highest);
        // The table keeps the default as text, so the form counts as well as the value: a widget
        // at 7 matches "7" but not "7.0".
        EXPECT_EQ(std::to_string(widget.Value), row.Default);
    }
}

TEST_F(WindowTest, NumberFieldsStartAtTheTablesDefaultsInTheWindowsForm) {
    for (const char decimal : {'.', ','}) {
        SCOPED_TRACE(decimal);
        // The field pointers are taken from Form after this call, inside the loop, so that they
        // belong to the window made for this separator.
        MakeWindow(decimal);
        const std::pair<const char*, QLineEdit*> fields[] = {
            {"gas-radius", Form->edAtomRadius},
            {"precision", Form->edPrecision},
            {"ion-mass", Form->edIonMass},
            {"gas-mass", Form->edGasMass},
            {"temperature", Form->edTemperature},
            {"pressure", Form->edPressure},
            {"boltzmann-temperature", Form->edBoltzmann}};
        for (const auto& [option, field] : fields) {
            SCOPED_TRACE(option);
            // Each side is parsed with its own separator, so "1,2" in a comma window equals the
            // table's "1.2". Comparing the texts would fail there.
            EXPECT_EQ(ParseReal(field->text().toStdString(), decimal),
                      ParseReal(OptionNamed(option).Default, '.'));
        }
    }
}

TEST_F(WindowTest, TheEnergyUnitsAreTheTablesChoices) {
    const OptionRow& row = OptionNamed("energy-unit");
    QStringList choices;
    for (const std::string_view choice : row.Choices)
        choices << QString::fromStdString(std::string(choice));
    QStringList offered;
    for (int i = 0; i < Form->cbEnergyUnit->count(); ++i)
        offered << Form->cbEnergyUnit->itemText(i);
    // Comparing the lists whole checks the order of the units as well as their names.
    EXPECT_EQ(offered, choices);
    EXPECT_EQ(Form->cbEnergyUnit->currentText().toStdString(), row.Default);
}

// The mobility is proportional to |z|; the diffusion coefficient does not depend on it.
TEST_F(WindowTest, TheChargeScalesTheMobilityOnly) {
    Open(UiData("water.log"));
    Form->State.MeanSigma = 100;
    // Returns just the memo lines this click added, by cutting the memo at its earlier length, so
    // results of earlier charges do not mix in.
    const auto linesFor = [this](int charge) {
        Form->seCharge->setValue(charge);
        const int before = MemoLines().size();
        Form->Button4->click();
        return MemoLines().mid(before);
    };
    // Charge 1 gives the figures of the window without a charge field.
    const MobilityInputs single = ParseMobilityInputs("19", "4", "300", "1", '.');
    // The 100 repeats the State.MeanSigma set above; the two must be changed together.
    const MobilityResult once = ComputeMobility(100, single);
    QStringList expected;
    for (const std::string& line : MobilityLines(once, single, '.'))
        expected << QString::fromStdString(line);
    ASSERT_EQ(linesFor(1), expected);

    // The factor is the charge without its sign: -2 must double K0 just as 2 does, and -1 must
    // leave it as it is.
    const struct {
        int Charge;
        double Factor;  // of K0; powers of two keep the product exact
    } cases[] = {{2, 2}, {-2, 2}, {-1, 1}, {4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Charge);
        const QStringList lines = linesFor(c.Charge);
        ASSERT_EQ(lines.size(), 3);
        // The factor is applied before rounding. With K0 = 1.006, charge 2 must print 2.01;
        // doubling the printed 1.01 would give 2.02.
        EXPECT_EQ(lines[1].toStdString(), "Ko = " + FormatFixed(c.Factor * once.K0, 2, '.') +
                                              "  -  reduced mobility (at 300K and 1atm), cm^2/Vs");
        EXPECT_EQ(lines[2], expected[2]);
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
}

// "Calculate mobility " reads its fields by the option rows, but the classic fields keep taking
// what the command lines refuse (their ranges are the command lines'): the lines are the classic
// formula's for the texts as typed, and of several texts that do not convert the first is named.
TEST_F(WindowTest, TheClassicMobilityFieldsTakeAnyNumberAndNameTheFirstBadText) {
    Open(UiData("water.log"));
    // The same 61.25 is passed to ComputeMobility below, where the expected lines are made.
    Form->State.MeanSigma = 61.25;
    const struct {
        const char *IonMass, *GasMass, *Temperature, *Pressure;
        const char* Error;                             // none: the classic formula's lines
    } cases[] = {{"2e12", "4", "300", "1", nullptr},   // above the ion mass's range
                 {"19", "1500", "300", "1", nullptr},  // above the gas mass's range
                 {"19", "4", "2e6", "0.5", nullptr},   // above the temperature's range
                 {"-19", "4", "300", "1", nullptr},    // below every mass's range
                 {"19", "4", "300", "0", nullptr},     // no pressure at all
                 {"abc", "x", "300", "1", "'abc' is not a valid floating point value."},
                 {"19", "4", "300", "1 Torr", "'1 Torr' is not a valid floating point value."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.IonMass) + " " + c.GasMass + " " + c.Temperature + " " +
                     c.Pressure);
        // Errors keeps growing over the cases. Without this, the message about 'abc' would still
        // be in the list when the "1 Torr" case is compared.
        Errors.clear();
        Form->edIonMass->setText(c.IonMass);
        Form->edGasMass->setText(c.GasMass);
        Form->edTemperature->setText(c.Temperature);
        Form->edPressure->setText(c.Pressure);
        const int before = MemoLines().size();
        Form->Button4->click();
        if (c.Error) {
            // The whole list is compared, so a second message would fail: 'abc' and 'x' are both
            // bad, but one message is expected.
            EXPECT_EQ(Errors, QStringList{c.Error});
            EXPECT_EQ(MemoLines().size(), before);
            continue;
        }
        const MobilityInputs inputs =
            ParseMobilityInputs(c.IonMass, c.GasMass, c.Temperature, c.Pressure, '.');
        QStringList expected;
        for (const std::string& line : MobilityLines(ComputeMobility(61.25, inputs), inputs, '.'))
            expected << QString::fromStdString(line);
        // The figures are compared as printed lines, not as numbers, so the zero pressure case can
        // match even if a figure is not finite.
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
        EXPECT_EQ(MemoLines().mid(before), expected);
    }
}

TEST_F(WindowTest, AChargeOfZeroIsRefusedWithTheTablesMessage) {
    Open(UiData("water.log"));
    const int before = MemoLines().size();
    // Charges from -2 to 4 are set in the test above, so zero lies inside the spin box's range and
    // the box cannot keep it out. The refusal has to come from the click.
    Form->seCharge->setValue(0);
    Form->Button4->click();
    const std::string body = CommandLineRefusal("charge", "0");
    // The expected message is the field's label followed by the command line's own wording, so a
    // changed range in the table needs no change here.
    EXPECT_EQ(Errors, QStringList{QString::fromStdString(WithFullStop("Charge: " + body))});
    EXPECT_EQ(MemoLines().size(), before);
}

}  // namespace
}  // namespace kestrane::testing
