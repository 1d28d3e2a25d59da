// Reduced mobility and diffusion coefficient from the mean cross-section.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "text/TextConversions.h"
#include "transport/Mobility.h"

namespace kestrane {
namespace {

TEST(ComputeMobility, GivesTheWorkedValues) {
    struct Case {
        double Sigma;
        MobilityInputs Inputs;
        double Omega, K0, D;
        const char* KoText;
        const char* DText;
    };
    // The second row changes only the pressure: D falls to 129.79 / 760 = 0.17, while K0, being
    // reduced to 1 atm, stays the same. In the third, K0 falls by the factor by which Omega grows,
    // about 2.496 and not 2.5, so the effective cross-section is not simply proportional to Sigma.
    const Case cases[] = {
        {100, {19, 4, 300, 1}, 9.766524225e-23, 6.6001303286, 129.7915629128, "6.60", "129.79"},
        {100, {19, 4, 300, 760}, 9.766524225e-23, 6.6001303286, 0.1707783723, "6.60", "0.17"},
        {250, {19, 4, 300, 1}, 2.4377643876e-22, 2.6442396595, 51.9989729047, "2.64", "52.00"},
    };
    for (const Case& test : cases) {
        const MobilityResult result = ComputeMobility(test.Sigma, test.Inputs);
        // The tolerances are absolute and just over half a unit in the last digit of the expected
        // figures: Omega is given to 1e-32, K0 and D to 1e-10.
        EXPECT_NEAR(result.EffectiveCrossSection, test.Omega, 6e-33);
        EXPECT_NEAR(result.K0, test.K0, 6e-11);
        EXPECT_NEAR(result.D, test.D, 6e-11);
        const std::array<std::string, 3> lines = MobilityLines(result, test.Inputs, '.');
        EXPECT_EQ(lines[0], "=========================");
        EXPECT_EQ(lines[1], "Ko = " + std::string(test.KoText) +
                                "  -  reduced mobility (at 300K and 1atm), cm^2/Vs");
        EXPECT_EQ(lines[2], "D = " + std::string(test.DText) +
                                "  -  diffusion coefficient at 300K  and " +
                                (test.Inputs.Pressure == 1 ? "1" : "760") + "Torr, cm^2/s");
    }
}

// The Mason-Schamp mobility is proportional to the charge state; the Einstein relation divides it
// out again. A singly charged ion keeps its figures bit for bit, and so does the sign of a charge.
TEST(ComputeMobility, ScalesTheMobilityWithTheChargeState) {
    MobilityInputs single{104.17, 4, 300, 1};
    const MobilityResult one = ComputeMobility(61.075, single);
    const MobilityResult unset = ComputeMobility(61.075, {104.17, 4, 300, 1});
    EXPECT_EQ(one, unset);
    for (const int charge : {2, 3, -1, -2, 40}) {
        MobilityInputs inputs = single;
        inputs.Charge = charge;
        const MobilityResult result = ComputeMobility(61.075, inputs);
        // The magnitude alone counts, so charges 2 and -2 both double K0.
        EXPECT_DOUBLE_EQ(result.K0, std::abs(charge) * one.K0) << charge;
        // Multiplying by the charge and dividing it out again may round, so D is allowed a few
        // units in the last place, while the cross-section, which does not involve the charge,
        // must match exactly.
        EXPECT_DOUBLE_EQ(result.D, one.D) << charge;
        EXPECT_EQ(result.EffectiveCrossSection, one.EffectiveCrossSection) << charge;
    }
}

TEST(MobilityLines, ShowInfinitiesNaNAndLargeValuesAsTheGeneralForm) {
    struct Case {
        double Sigma;
        const char *IonMass, *GasMass, *Temperature, *Pressure;
        char Separator;
        const char *Ko, *D;
    };
    // The mass rows follow (ion + gas) / (ion * gas) under a square root: masses -1 and 4 give
    // -0.75 and so NAN, -19 and 4 give 15/76 and a finite 5.33, 0 and 4 give INF, and 0 and 0 give
    // 0/0. D grows with temperature and falls with pressure, so INF at 0 K becomes NAN, and
    // halving the pressure to 0,5 doubles 129.79 to 259,58. The inputs are printed from their
    // values, so "3e2" appears as 300K.
    const Case cases[] = {
        {0, "19", "4", "300", "1", '.', "Ko = 0.00  ",
         "D = 0.00  -  diffusion coefficient at 300K  and 1Torr"},
        {0, "19", "4", "300", "0", '.', "Ko = 0.00  ", "D = NAN  -"},
        {100, "0", "4", "300", "1", '.', "Ko = INF  ", "D = INF  -"},
        {100, "0", "4", "0", "1", '.', "Ko = INF  ", "D = NAN  -"},
        {100, "0", "0", "300", "1", '.', "Ko = NAN  ", "D = NAN  -"},
        {100, "-1", "4", "300", "1", '.', "Ko = NAN  ", "D = NAN  -"},
        {100, "-1", "-4", "300", "1", '.', "Ko = NAN  ", "D = NAN  -"},
        {100, "-19", "4", "300", "1", '.', "Ko = 5.33  ", "D = 104.82  -"},
        {100, "19", "4", "300", "0", '.', "Ko = 6.60  ", "D = INF  -"},
        {100, "19", "4", "0", "1", '.', "Ko = 6.60  ", "D = 0.00  -"},
        {100, "19", "4", "300", "-1", '.', "Ko = 6.60  ", "D = -129.79  -"},
        {100, "19", "4", "3e2", "0,5", ',', "Ko = 6,60  ",
         "D = 259,58  -  diffusion coefficient at 300K  and 0,5Torr, cm^2/s"},
        {100, "19", "4", "300", "1e-20", '.', "Ko = 6.60  ",
         "D = 1.29791562912753E22  -  diffusion coefficient at 300K  and 1E-20Torr, cm^2/s"},
    };
    for (const Case& test : cases) {
        const MobilityInputs inputs = ParseMobilityInputs(
            test.IonMass, test.GasMass, test.Temperature, test.Pressure, test.Separator);
        const auto lines =
            MobilityLines(ComputeMobility(test.Sigma, inputs), inputs, test.Separator);
        const std::string what = std::string(test.IonMass) + " " + test.GasMass + " " +
                                 test.Temperature + " " + test.Pressure;
        // rfind from position 0 can match only at the start, which makes this a prefix test. The
        // spaces after the number in Ko keep a longer number from passing.
        EXPECT_EQ(lines[1].rfind(test.Ko, 0), 0u) << what << ": " << lines[1];
        EXPECT_EQ(lines[2].rfind(test.D, 0), 0u) << what << ": " << lines[2];
    }
}

TEST(ParseMobilityInputs, ReportsTheFirstFieldThatDoesNotConvert) {
    try {
        // Both the second and the third field are invalid, so naming 'x' shows that the fields are
        // converted in argument order and the first failure ends the work.
        ParseMobilityInputs("19", "x", "", "1", '.');
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'x' is not a valid floating point value");
    }
    try {
        // The first three texts hold no separator and pass with a comma; only the pressure,
        // written with a point, fails, which shows that the last field is also read with the given
        // separator.
        ParseMobilityInputs("19", "4", "300", "1.0", ',');
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'1.0' is not a valid floating point value");
    }
}

}  // namespace
}  // namespace kestrane
