// One net charge per structure: where the trajectory method's charges and the mobility's charge
// state come from, and the charges refused as no ion's.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/RadiusSet.h"
#include "run/IonCharge.h"
#include "run/MeasureStructure.h"
#include "run/RequestBuilder.h"
#include "run/RunErrors.h"

namespace kestrane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks how one charge state is settled for a structure and handed to the trajectory method and
// the mobility. Charged builds a row of carbon atoms with given partial charges and their source,
// and RequestOf turns option pairs into a request. One table feeds both to ResolveIonCharge and
// compares the charges used, the net charge, its source and the warning; a second table expects a
// FileError instead. The last test goes through MeasureStructure to see the same charge arrive in
// the figures.
Structure Charged(std::vector<double> charges, ChargeSource source) {
    Structure structure;
    // One atom per charge, so an empty list gives a structure without atoms. The loop has to come
    // before the move below, which leaves charges in an unspecified state.
    for (std::size_t i = 0; i < charges.size(); ++i)
        structure.Atoms.Atoms.push_back({6, 1.5 * static_cast<double>(i), 0.0, 0.0});
    structure.PartialCharges = std::move(charges);
    structure.ChargesFrom = source;
    return structure;
}

// options: name and value pairs as a front end gives them; "mobility" is the flag.
SigmaRequest RequestOf(std::vector<std::pair<std::string, std::string>> options) {
    GivenOptions given;
    for (const auto& [name, value] : options) {
        if (name == "mobility")
            given.Set(name, OptionValue{true, ""});
        else
            given.Set(name, OptionValue::Text(value));
    }
    return BuildSigmaRequest(given);
}

// Used and Net are separate results: a run of the mobility alone has a Net but an empty Used,
// since no trajectory method takes the charges. Source is what the structure states for its
// charges and From is what the result reports, which turns to "equal" when the charge is spread.
struct ChargeCase {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Options;
    std::vector<double> Charges;
    ChargeSource Source;
    std::vector<double> Used;  // what the trajectory method takes
    int Net;
    const char* From;
    const char* Warning;  // empty: none
};

class IonCharges : public ::testing::TestWithParam<ChargeCase> {};

TEST_P(IonCharges, OneChargeStateForTheTrajectoryMethodAndTheMobility) {
    const ChargeCase& c = GetParam();
    const IonCharge ion = ResolveIonCharge(Charged(c.Charges, c.Source), RequestOf(c.Options));
    EXPECT_EQ(ion.Charges, c.Used);
    EXPECT_EQ(ion.Net, c.Net);
    EXPECT_EQ(ion.Source, c.From);
    // An empty string stands for no warning, so the test looks at its first character; Warning
    // must therefore not be null.
    if (*c.Warning)
        EXPECT_THAT(ion.Warnings, ElementsAre(c.Warning));
    else
        EXPECT_THAT(ion.Warnings, IsEmpty());
}

const std::pair<std::string, std::string> Tm = {"method", "tm"};
// The value is a filler: RequestOf goes by the name and sets the flag instead.
const std::pair<std::string, std::string> Mobility = {"mobility", ""};

INSTANTIATE_TEST_SUITE_P(
    Sources, IonCharges,
    ::testing::Values(
        // The charges' sum is the charge state, for the mobility too (not the default 1).
        ChargeCase{"FileSumIsTheChargeState",
                   {Tm, Mobility},
                   {1.5, 2.5},
                   ChargeSource::File,
                   {1.5, 2.5},
                   4,
                   "file",
                   ""},
        ChargeCase{"AgreeingChargeGiven",
                   {Tm, {"charge", "4"}},
                   {1.98, 2.04},
                   ChargeSource::Pqr,
                   {1.98, 2.04},
                   4,
                   "pqr",
                   ""},
        ChargeCase{
            "NegativeIon", {Tm}, {-0.6, -0.4}, ChargeSource::Esp, {-0.6, -0.4}, -1, "esp", ""},
        ChargeCase{
            "CallersOwnCharges", {Mobility}, {1.0, 1.0}, ChargeSource::None, {}, 2, "given", ""},
        // The charge state given spreads over the atoms, a MOBCAL equal input's too.
        ChargeCase{"EqualOption",
                   {Tm, {"charge-distribution", "equal"}, {"charge", "2"}},
                   {0.3, 0.7},
                   ChargeSource::File,
                   {1.0, 1.0},
                   2,
                   "equal",
                   ""},
        ChargeCase{"MobcalEqualTakesTheChargeGiven",
                   {Tm, {"charge", "2"}},
                   {0.5, 0.5},
                   ChargeSource::MfjEqual,
                   {1.0, 1.0},
                   2,
                   "equal",
                   ""},
        ChargeCase{"MobcalNoneIsMeasuredNeutral",
                   {Tm, Mobility},
                   {0.0, 0.0},
                   ChargeSource::MfjNone,
                   {0.0, 0.0},
                   1,
                   "mfj none",
                   "the file's charge type is none: the ion is measured as neutral, by its "
                   "Lennard-Jones terms alone"},
        ChargeCase{"NeutralSaysSo",
                   {Tm},
                   {0.4, -0.4},
                   ChargeSource::Pqr,
                   {0.4, -0.4},
                   0,
                   "pqr",
                   "the ion is neutral (its charges sum to 0): no net charge draws the gas, so "
                   "only its Lennard-Jones terms and its partial charges' near field act"},
        // Without charges the mobility takes the charge state given.
        ChargeCase{"NoChargesMobility",
                   {Mobility, {"charge", "3"}},
                   {},
                   ChargeSource::None,
                   {},
                   3,
                   "option",
                   ""},
        // Nothing takes the charges: nothing is checked or said.
        ChargeCase{
            "ProjectionWithoutMobility", {}, {12.011, 1.008}, ChargeSource::File, {}, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

struct RefusedCase {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Options;
    std::vector<double> Charges;
    ChargeSource Source;
    const char* Message;
};

class RefusedCharges : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCharges, NameWhatIsWrong) {
    const RefusedCase& c = GetParam();
    try {
        ResolveIonCharge(Charged(c.Charges, c.Source), RequestOf(c.Options));
        // Reached when nothing was thrown. Another exception type is not caught here and fails the
        // test through GoogleTest.
        ADD_FAILURE() << "taken";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), c.Message);
    }
}

// The limits at work: a partial charge is refused above 3 e in size, of either sign, with atoms
// numbered from 1, and a sum must lie within 0.1 e of a whole number, so 0.75, which is 0.25 from
// 1, fails. A sum of 0 is refused for the mobility, while the trajectory method alone takes it
// with a warning.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedCharges,
    ::testing::Values(
        RefusedCase{"ChargeGivenDisagrees",
                    {Tm, {"charge", "2"}},
                    {1.5, 2.5},
                    ChargeSource::File,
                    "--charge 2 disagrees with the structure's charges (file), which sum to 4: "
                    "give --charge 4 or leave it out"},
        RefusedCase{"ChargeGivenDisagreesForTheMobility",
                    {Mobility, {"charge", "1"}},
                    {1.0, 1.0},
                    ChargeSource::Mulliken,
                    "--charge 1 disagrees with the structure's charges (mulliken), which sum to "
                    "2: give --charge 2 or leave it out"},
        // A column of masses.
        RefusedCase{"AtomBeyondChemistry",
                    {Tm},
                    {1.008, 12.011},
                    ChargeSource::File,
                    "atom 2 (C) has a partial charge of 12.011 e (file), beyond any chemistry: at "
                    "most 3 e on one atom"},
        RefusedCase{"AtomBeyondChemistryNegative",
                    {Mobility},
                    {-3.5, 0.5},
                    ChargeSource::Pqr,
                    "atom 1 (C) has a partial charge of -3.5 e (pqr), beyond any chemistry: at "
                    "most 3 e on one atom"},
        RefusedCase{"NoWholeCharge",
                    {Tm},
                    {0.5, 0.25},
                    ChargeSource::MfjCalc,
                    "the charges (mfj calc) sum to 0.75, which is no whole charge: an ion's "
                    "charges sum to its charge state within 0.1 e"},
        RefusedCase{"NeutralMobility",
                    {Mobility},
                    {0.4, -0.4},
                    ChargeSource::Pqr,
                    "the structure's charges (pqr) sum to 0: a neutral molecule drifts in no field "
                    "and has no mobility"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The figures made with them: the mobility's charge state is the charges' sum, and a MOBCAL equal
// input spreads the charge state given (its figure changes with it).
TEST(IonCharges, ReachTheFiguresAndTheRecord) {
    const RadiusSet radii = *BuiltInRadiusSet("default");
    const SigmaRequest pa = RequestOf({Mobility, {"directions", "16"}});
    const SigmaResult two =
        MeasureStructure(pa, radii, "two.xyz", Charged({1.0, 1.0}, ChargeSource::File), 1);
    ASSERT_TRUE(two.Mobility);
    EXPECT_EQ(two.ChargeSource, "file");
    EXPECT_EQ(two.NetCharge, 2);
    // The same transport inputs with charge 1. K0 is proportional to the charge, so the measured
    // figure must be twice this one; the ion mass is copied from the result so that nothing but
    // the charge differs.
    MobilityInputs single = pa.Transport;
    single.IonMass = two.Transport.IonMass;
    single.Charge = 1;
    EXPECT_DOUBLE_EQ(two.Mobility->K0, 2.0 * ComputeMobility(two.MeanSigma, single).K0);

    // The two runs differ in the charge option alone: 1 puts 0.5 on each of the two atoms and 2
    // puts 1.0 on each.
    const auto tm = [&](const char* charge) {
        const SigmaRequest request = RequestOf({Tm, {"directions", "8"}, {"charge", charge}});
        return MeasureStructure(request, radii, "equal.mfj",
                                Charged({0.5, 0.5}, ChargeSource::MfjEqual), 1);
    };
    const SigmaResult once = tm("1"), twice = tm("2");
    EXPECT_EQ(twice.NetCharge, 2);
    EXPECT_EQ(twice.ChargeSource, "equal");
    // A changed cross section shows that the spread charges reach the computation and not just the
    // record.
    EXPECT_NE(once.MeanSigma, twice.MeanSigma);
}

}  // namespace
}  // namespace kestrane
