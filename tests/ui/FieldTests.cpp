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

struct Bounds {
    int Lowest, Highest, Value;
};

TEST_F(WindowTest, WholeNumberFieldsTakeTheirRangeAndValueFromTheTable) {
    const struct {
        const char* Option;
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
        ASSERT_TRUE(row.Lowest && row.Highest);
        EXPECT_EQ(widget.Lowest, *row.Lowest);
        EXPECT_EQ(widget.Highest, *row.Highest);
        EXPECT_EQ(std::to_string(widget.Value), row.Default);
    }
}

TEST_F(WindowTest, NumberFieldsStartAtTheTablesDefaultsInTheWindowsForm) {
    for (const char decimal : {'.', ','}) {
        SCOPED_TRACE(decimal);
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
    EXPECT_EQ(offered, choices);
    EXPECT_EQ(Form->cbEnergyUnit->currentText().toStdString(), row.Default);
}

// The mobility is proportional to |z|; the diffusion coefficient does not depend on it.
TEST_F(WindowTest, TheChargeScalesTheMobilityOnly) {
    Open(UiData("water.log"));
    Form->State.MeanSigma = 100;
    const auto linesFor = [this](int charge) {
        Form->seCharge->setValue(charge);
        const int before = MemoLines().size();
        Form->Button4->click();
        return MemoLines().mid(before);
    };
    // Charge 1 gives the figures of the window without a charge field.
    const MobilityInputs single = ParseMobilityInputs("19", "4", "300", "1", '.');
    const MobilityResult once = ComputeMobility(100, single);
    QStringList expected;
    for (const std::string& line : MobilityLines(once, single, '.'))
        expected << QString::fromStdString(line);
    ASSERT_EQ(linesFor(1), expected);

    const struct {
        int Charge;
        double Factor;  // of K0; powers of two keep the product exact
    } cases[] = {{2, 2}, {-2, 2}, {-1, 1}, {4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Charge);
        const QStringList lines = linesFor(c.Charge);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[1].toStdString(), "Ko = " + FormatFixed(c.Factor * once.K0, 2, '.') +
                                              "  -  reduced mobility (at 300K and 1atm), cm^2/Vs");
        EXPECT_EQ(lines[2], expected[2]);
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join("; ").toStdString();
}

TEST_F(WindowTest, AChargeOfZeroIsRefusedWithTheTablesMessage) {
    Open(UiData("water.log"));
    const int before = MemoLines().size();
    Form->seCharge->setValue(0);
    Form->Button4->click();
    const std::string body = CommandLineRefusal("charge", "0");
    EXPECT_EQ(Errors, QStringList{QString::fromStdString(WithFullStop("Charge: " + body))});
    EXPECT_EQ(MemoLines().size(), before);
}

}  // namespace
}  // namespace kestrane::testing
