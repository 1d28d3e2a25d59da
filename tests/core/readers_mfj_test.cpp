// MOBCAL input files: the real ones read in place, fixtures of each layout rule, and the exact
// message of each fault; and the first coordinate set as the molecule of "Open...".

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TestData.h"
#include "readers/FormatTable.h"
#include "readers/LoadGeometry.h"
#include "readers/MfjReader.h"
#include "readers/StructureStream.h"
#include "readers_support.h"

namespace kestrane {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

// Counts atoms per atomic number: operator[] starts a new element at 0 before the increment. The
// order of the atoms does not matter to a comparison, since the map is sorted by key. Ten carbons
// and eight hydrogens give {{1, 8}, {6, 10}}.
std::map<int, int> Composition(const Geometry& atoms) {
    std::map<int, int> composition;
    for (const AtomRecord& atom : atoms) ++composition[atom.AtomicNumber];
    return composition;
}

struct RealInput {
    const char* path;
    const char* title;
    MfjChargeType chargeType;
    std::size_t count;
    std::map<int, int> composition;  // atomic number -> atoms, from the masses
    AtomRecord first, last;          // as the file's text writes them
    double firstCharge;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RealInput. Without it a failing parameter would be printed as the raw bytes of the struct.
void PrintTo(const RealInput& file, std::ostream* out) {
    *out << file.path;
}

// TEST_P and INSTANTIATE_TEST_SUITE_P are tied together by this name. With its prefix the suite is
// registered as Shared/RealMfjFiles, which is why the plain TEST further down can use RealMfjFiles
// as its own suite name without a clash.
class RealMfjFiles : public ::testing::TestWithParam<RealInput> {};

TEST_P(RealMfjFiles, ReadExactly) {
    const RealInput& file = GetParam();
    KESTRANE_REQUIRE_SHARED_DATA(file.path);
    const std::string path = test::SharedDataPath(file.path);
    const std::vector<MfjStructure> sets = ReadMfjFile(path);
    ASSERT_EQ(sets.size(), 1u);
    const MfjStructure& set = sets[0];
    EXPECT_EQ(set.Title, file.title);
    EXPECT_EQ(set.Units, MfjUnits::Angstrom);
    EXPECT_EQ(set.ChargeType, file.chargeType);
    EXPECT_EQ(set.ScaleFactor, 1.0);
    ASSERT_EQ(set.Atoms.size(), file.count);
    EXPECT_EQ(set.Masses.size(), file.count);
    EXPECT_EQ(set.Charges.size(), file.count);
    EXPECT_EQ(Composition(set.Atoms), file.composition);
    // Exact comparison is possible because the units are Angstrom and the scale factor is 1.0:
    // multiplying by 1.0 changes no coordinate, and the literals in the table repeat the decimals
    // of the file, which convert to the same doubles.
    EXPECT_EQ(set.Atoms.front(), file.first);
    EXPECT_EQ(set.Atoms.back(), file.last);
    EXPECT_EQ(set.Charges.front(), file.firstCharge);
    // "Open..." takes the same atoms.
    EXPECT_EQ(ReadGeometryFixture(path, GeometryFormat::Mfj), set.Atoms);
}

INSTANTIATE_TEST_SUITE_P(
    Shared, RealMfjFiles,
    ::testing::Values(RealInput{"mobcal/naph.mjf",
                                "naphthalene",
                                MfjChargeType::Calc,
                                18,
                                {{1, 8}, {6, 10}},
                                {6, -1.22922420114188, -1.40420721744858, 0.00042610203981},
                                {1, 1.23644953628207, -2.49445988199284, 0.00050972563274},
                                -0.037191},
                      RealInput{"mobcal/n2o.mjf",
                                "n2o",
                                MfjChargeType::Calc,
                                3,
                                {{7, 2}, {8, 1}},
                                {7, 0.00000018830833, 0.00000136248621, -0.14623679588216},
                                {8, 0.00000019257576, 0.00000138473192, 2.16372674173254},
                                0.171277},
                      // Charges written without a leading zero: "-.021059".
                      RealInput{"mobcal/Choline.mfj",
                                "Choline_631G++dp_pop",
                                MfjChargeType::Calc,
                                21,
                                {{1, 14}, {6, 5}, {7, 1}, {8, 1}},
                                {7, -0.878, 0.022, 0.0},
                                {1, 3.633, -0.154, 0.0},
                                -0.021059},
                      // "equal" and four fields per line.
                      RealInput{"bench/melittin.mfj",
                                "melittin",
                                MfjChargeType::Equal,
                                201,
                                {{6, 131}, {7, 39}, {8, 31}},
                                {7, 42.375, -12.18, 24.78},
                                {7, 13.279, 5.297, 18.956},
                                0.0}));

TEST(RealMfjFiles, ScaleFactorMultipliesEveryCoordinate) {
    KESTRANE_REQUIRE_SHARED_DATA("mobcal/naph.mjf");
    const std::string text = test::ReadBytes(test::SharedDataPath("mobcal/naph.mjf"));
    std::string halved = text;
    // The line ends on both sides make this match a whole line, not the tail of a longer number
    // such as 21.000. The 7 characters replaced below are the two line ends and the five of 1.000.
    // The search has to succeed first, as replace() at npos would throw std::out_of_range.
    const std::size_t at = halved.find("\n1.000\n");
    ASSERT_NE(at, std::string::npos);
    halved.replace(at, 7, "\n0.5\n");
    const Geometry original = ReadMfjText(text).front().Atoms;
    const MfjStructure scaled = ReadMfjText(halved).front();
    EXPECT_EQ(scaled.ScaleFactor, 0.5);
    ASSERT_EQ(scaled.Atoms.size(), original.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
        const AtomRecord& a = original[i];
        // Dividing by 2 and multiplying by 0.5 both only lower the binary exponent, so they give
        // the same double and an exact comparison is right here; a factor such as 0.1 would call
        // for a tolerance. The index streamed at the end names the atom that fails.
        EXPECT_EQ(scaled.Atoms[i], (AtomRecord{a.AtomicNumber, a.X / 2, a.Y / 2, a.Z / 2})) << i;
    }
}

// MobCal-MPI's layout (written here after its examples, Examples_and_Archive of MobCal-MPI 2.0.3):
// line 6 its correction switch, line 7 its run parameters, nine fields per atom.
TEST(MfjFixtures, MobcalMpiLayoutGivesTheMmffParameters) {
    const std::vector<MfjStructure> sets =
        ReadMfjFile(test::TestDataPath("mfj/methylammonium-mobcalmpi.mfj"));
    ASSERT_EQ(sets.size(), 1u);
    const MfjStructure& set = sets[0];
    EXPECT_TRUE(set.MobcalMpiRunLine);
    EXPECT_EQ(set.ScaleFactor, 1.0);  // line 6 is "0": no scale factor here
    EXPECT_EQ(set.Title, "methylammonium, MobCal-MPI layout");
    ASSERT_EQ(set.Atoms.size(), 8u);
    EXPECT_EQ(set.Atoms[0], (AtomRecord{6, 0.0, 0.0, 0.0}));
    EXPECT_EQ(set.Atoms[7], (AtomRecord{1, 0.4856, -0.841, 1.8433}));
    EXPECT_THAT(set.Masses, ElementsAre(12.011, 1.008, 1.008, 1.008, 14.007, 1.008, 1.008, 1.008));
    // Pointwise demands equal lengths and lets each pair differ by at most 4 units in the last
    // place. The expected charges add up to the ion's +1: -0.2 + 3 x 0.15 = 0.25 and -0.3 + 3 x
    // 0.35 = 0.75.
    EXPECT_THAT(set.Charges, ::testing::Pointwise(::testing::DoubleEq(),
                                                  std::vector<double>{-0.2, 0.15, 0.15, 0.15, -0.3,
                                                                      0.35, 0.35, 0.35}));
    ASSERT_EQ(set.Mmff.size(), 8u);
    // The four values are alpha, N, A and G, in the order of the atom line. Atoms 1 and 7 are both
    // hydrogen but differ in alpha, 0.25 against 0.15, so parameters assigned by element instead
    // of by line would be caught.
    EXPECT_EQ(set.Mmff[0], (MmffParameters{1.05, 2.49, 3.89, 1.282}));
    EXPECT_EQ(set.Mmff[1], (MmffParameters{0.25, 0.8, 4.2, 1.209}));
    EXPECT_EQ(set.Mmff[4], (MmffParameters{1.0, 2.82, 3.89, 1.282}));
    EXPECT_EQ(set.Mmff[7], (MmffParameters{0.15, 0.8, 4.2, 1.209}));
    // The structure carries them as it carries the charges.
    const auto stream = OpenStructures(test::TestDataPath("mfj/methylammonium-mobcalmpi.mfj"), {});
    const std::vector<Structure> structures = ReadAllStructures(*stream);
    ASSERT_EQ(structures.size(), 1u);
    EXPECT_EQ(structures[0].Mmff, set.Mmff);
    EXPECT_EQ(structures[0].PartialCharges, set.Charges);
}

TEST(MfjFixtures, NineFieldsWithoutTheRunLineAndTwoSets) {
    const std::string text =
        "two\n2\n1\nang\ncalc\n1.0\n0 0 0 12 0.1 1.35 2.49 3.89 1.282\n1\n"
        "1 1 1 12 0.2 1.05 2.49 3.89 1.282\n";
    const std::vector<MfjStructure> sets = ReadMfjText(text);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_FALSE(sets[0].MobcalMpiRunLine);
    EXPECT_THAT(sets[0].Mmff, ElementsAre(MmffParameters{1.35, 2.49, 3.89, 1.282}));
    EXPECT_THAT(sets[1].Mmff, ElementsAre(MmffParameters{1.05, 2.49, 3.89, 1.282}));
    EXPECT_EQ(sets[1].Atoms, (Geometry{{6, 1.0, 1.0, 1.0}}));
}

TEST(MfjFixtures, FourAndFiveFieldsGiveNoMmffParameters) {
    for (const MfjStructure& set : ReadMfjFile(test::TestDataPath("mfj/two-sets.mfj"))) {
        EXPECT_TRUE(set.Mmff.empty());
        EXPECT_FALSE(set.MobcalMpiRunLine);
    }
    const auto stream = OpenStructures(test::TestDataPath("mfj/two-sets.mfj"), {});
    for (const Structure& structure : ReadAllStructures(*stream))
        EXPECT_TRUE(structure.Mmff.empty());
    // A line 7 of six fields that is no run line is still an atom line refused.
    EXPECT_FORMAT_ERROR(ReadMfjText("t\n1\n1\nang\nnone\n1.0\n10 40 500 3 -5 300\n"),
                        "line 7: expected x y z mass [charge] or MobCal-MPI's x y z mass charge "
                        "alpha N A G, found 6 fields");
}

TEST(MfjFixtures, TwoCoordinateSets) {
    const std::vector<MfjStructure> sets = ReadMfjFile(test::TestDataPath("mfj/two-sets.mfj"));
    ASSERT_EQ(sets.size(), 2u);
    // CoordinateSet counts from 1 and the vector from 0, hence k + 1. The title and the charge
    // type stand once in the header and are repeated in each structure.
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(sets[k].Title, "water, two conformers");
        EXPECT_EQ(sets[k].CoordinateSet, k + 1);
        EXPECT_EQ(sets[k].CoordinateSetCount, 2);
        EXPECT_EQ(sets[k].ChargeType, MfjChargeType::Calc);
        EXPECT_THAT(sets[k].Masses, ElementsAre(16.0, 1.0, 1.0));
    }
    // The oxygen's z, 0.119262 here and 0.125 in the second set, tells the sets apart. Each set
    // also takes the charges of its own atom lines: -0.834 + 2 x 0.417 = 0 here, -0.8 + 2 x 0.4 =
    // 0 there.
    EXPECT_THAT(sets[0].Atoms, ElementsAre(AtomRecord{8, 0.0, 0.0, 0.119262},
                                           AtomRecord{1, 0.0, 0.763239, -0.477047},
                                           AtomRecord{1, 0.0, -0.763239, -0.477047}));
    EXPECT_THAT(sets[0].Charges, ElementsAre(-0.834, 0.417, 0.417));
    EXPECT_THAT(sets[1].Atoms,
                ElementsAre(AtomRecord{8, 0.0, 0.0, 0.125}, AtomRecord{1, 0.0, 0.79, -0.5},
                            AtomRecord{1, 0.0, -0.79, -0.5}));
    EXPECT_THAT(sets[1].Charges, ElementsAre(-0.8, 0.4, 0.4));
}

TEST(MfjFixtures, BohrAreConvertedAndNoneNeedsNoCharges) {
    const MfjStructure set = ReadMfjFile(test::TestDataPath("mfj/bohr.mjf")).front();
    EXPECT_EQ(set.Units, MfjUnits::Bohr);
    EXPECT_EQ(set.ChargeType, MfjChargeType::None);
    ASSERT_EQ(set.Atoms.size(), 2u);
    EXPECT_EQ(set.Atoms[0], (AtomRecord{1, 0.0, 0.0, 0.0}));
    EXPECT_EQ(set.Atoms[1].AtomicNumber, 1);
    // Coordinates come out in Angstrom even when Units says Bohr: 1.4 x 0.529177210903 =
    // 0.7408480952642. The product is rounded, so the comparison allows 4 units in the last place,
    // while the atom at the origin can be compared exactly.
    EXPECT_DOUBLE_EQ(set.Atoms[1].Z, 0.7408480952642);  // 1.4 bohr
    EXPECT_THAT(set.Charges, Each(0.0));
}

TEST(MfjFixtures, ScaleFactorAndEqualWithoutCharges) {
    const MfjStructure set = ReadMfjFile(test::TestDataPath("mfj/scaled.mfj")).front();
    EXPECT_EQ(set.ScaleFactor, 0.5);
    EXPECT_EQ(set.ChargeType, MfjChargeType::Equal);
    EXPECT_THAT(set.Atoms,
                ElementsAre(AtomRecord{6, 0.0, 0.0, -0.5}, AtomRecord{8, 0.0, 1.5, 0.628}));
    EXPECT_THAT(set.Masses, ElementsAre(12.0, 16.0));
}

// A text and what must come of it: the atoms of its sets, or the message of its refusal. An empty
// error is what marks a case as accepted, so a refused case has to carry its message; its sets,
// left as {}, are not compared.
struct MfjCase {
    // Used as the suffix of the test's name, so it has to be unique within its instantiation and
    // made of letters, digits and underscores, or GoogleTest rejects it.
    const char* name;
    // A std::string, so that a text can hold a zero byte: BinaryAfterTheHeader builds its last
    // line from 10 characters given by length, eight of text, the zero and the line end, where a
    // plain literal would be cut at the zero.
    std::string text;
    std::vector<Geometry> sets;
    std::string error;  // the message, when the text is refused
};

void PrintTo(const MfjCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadMfj : public ::testing::TestWithParam<MfjCase> {};

TEST_P(ReadMfj, GivesItsSetsOrItsError) {
    const MfjCase& c = GetParam();
    if (!c.error.empty()) {
        EXPECT_FORMAT_ERROR(ReadMfjText(c.text), c.error);
        // Without this return a refused text would go on to the parsing below, where nothing
        // expects the error.
        return;
    }
    std::vector<Geometry> sets;
    for (const MfjStructure& set : ReadMfjText(c.text)) sets.push_back(set.Atoms);
    EXPECT_EQ(sets, c.sets);
}

// The header of one carbon-only set of the given atom count, charges "none".
std::string Header(int sets, int atoms) {
    return "title\n" + std::to_string(sets) + "\n" + std::to_string(atoms) + "\nang\nnone\n1.0\n";
}

const Geometry OneCarbon = {{6, 0.0, 0.0, 0.0}};
const Geometry OtherCarbon = {{6, 1.0, 1.0, 1.0}};

INSTANTIATE_TEST_SUITE_P(
    Layout, ReadMfj,
    ::testing::Values(
        MfjCase{"SeparatorHoldingANumber",
                Header(2, 1) + "0 0 0 12\n2\n1 1 1 12\n",
                {OneCarbon, OtherCarbon},
                ""},
        MfjCase{"NoSeparator", Header(2, 1) + "0 0 0 12\n1 1 1 12\n", {OneCarbon, OtherCarbon}, ""},
        MfjCase{"SeveralSeparatorLines",
                Header(2, 1) + "0 0 0 12\n\nconformer 2\n\n1 1 1 12\n",
                {OneCarbon, OtherCarbon},
                ""},
        MfjCase{"TrailingLinesIgnored",
                Header(1, 1) + "0 0 0 12\n1\nnot an atom at all\n",
                {OneCarbon},
                ""},
        MfjCase{"CtrlZEndsTheText", Header(1, 1) + "0 0 0 12\n\x1A\x01\x02", {OneCarbon}, ""},
        MfjCase{"TabsCrlfKeywordCaseAndNumberForms",
                "t\r\n 1 \r\n2\r\n ANG \r\nCalc\r\n 1.0000 \r\n0.0\t0.0\t0.0\t12\t-.1\r\n"
                "+1.5 -.5 1E-1 1.008 .1\r\n",
                {{{6, 0.0, 0.0, 0.0}, {1, 1.5, -0.5, 0.1}}},
                ""},
        MfjCase{"CrOnly",
                "t\r2\r1\rang\rnone\r1.0\r0 0 0 12\r1\r1 1 1 12\r",
                {OneCarbon, OtherCarbon},
                ""},
        MfjCase{"MixedLineEnds",
                "t\r\n2\r1\nang\rnone\r\n1.0\r0 0 0 12\r\n\r\n1 1 1 12",
                {OneCarbon, OtherCarbon},
                ""},
        MfjCase{"ChargeFieldOptionalUnlessCalc",
                "t\n1\n2\nang\nequal\n1\n0 0 0 12\n1 1 1 12 0.5\n",
                {{{6, 0.0, 0.0, 0.0}, {6, 1.0, 1.0, 1.0}}},
                ""},
        // MOBCAL's table, then the nearest whole standard mass; nint rounds halves away from 0.
        MfjCase{"MassesToElements",
                Header(1, 10) + "0 0 0 1\n0 0 0 12.4\n0 0 0 19\n0 0 0 23\n0 0 0 55.845\n"
                                "0 0 0 238\n0 0 0 98\n0 0 0 35\n0 0 0 3.5\n0 0 0 7\n",
                {{{1, 0, 0, 0},
                  {6, 0, 0, 0},
                  {9, 0, 0, 0},
                  {11, 0, 0, 0},
                  {26, 0, 0, 0},
                  {92, 0, 0, 0},
                  {43, 0, 0, 0},
                  {17, 0, 0, 0},
                  {2, 0, 0, 0},
                  {3, 0, 0, 0}}},
                ""}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Faults, ReadMfj,
    ::testing::Values(
        MfjCase{"CrOnlyBadCoordinate",
                "t\r1\r2\rang\rnone\r1.0\r0 0 0 12\r0 1.2.3 0 12\r",
                {},
                "line 8: y '1.2.3' is not a number"},
        // MOBCAL would take the next line's x for the charge.
        MfjCase{"CalcWithoutCharge",
                "t\n1\n2\nang\ncalc\n1\n0 0 0 12 -0.5\n1 1 1 12\n",
                {},
                "line 8: expected x y z mass charge (the charge type is calc), found 4 fields"},
        MfjCase{
            "ThreeFields",
            Header(1, 1) + "0 0 0\n",
            {},
            "line 7: expected x y z mass [charge] or MobCal-MPI's x y z mass charge alpha N A G, "
            "found 3 fields"},
        MfjCase{
            "SixFields",
            Header(1, 1) + "0 0 0 12 0 0\n",
            {},
            "line 7: expected x y z mass [charge] or MobCal-MPI's x y z mass charge alpha N A G, "
            "found 6 fields"},
        MfjCase{"EightFields",
                Header(1, 1) + "0 0 0 12 0.1 1.35 2.49 3.89\n",
                {},
                "line 7: expected x y z mass [charge] or MobCal-MPI's x y z mass charge alpha N A "
                "G, found 8 fields"},
        MfjCase{"MmffFieldNotANumber",
                Header(1, 2) + "0 0 0 12 0.1 1.35 2.49 3.89 1.282\n1 0 0 1 0.2 0.25 0.8 4.2 x\n",
                {},
                "line 8: G 'x' is not a number"},
        MfjCase{"MmffFieldZero",
                Header(1, 1) + "0 0 0 12 0.1 1.35 0 3.89 1.282\n",
                {},
                "line 7: N '0' is not a positive number"},
        MfjCase{"MmffFieldNegative",
                Header(1, 1) + "0 0 0 12 0.1 -1.35 2.49 3.89 1.282\n",
                {},
                "line 7: alpha '-1.35' is not a positive number"},
        MfjCase{"NineFieldsThenFive",
                Header(1, 2) + "0 0 0 12 0.1 1.35 2.49 3.89 1.282\n1 0 0 1 0.2\n",
                {},
                "line 8: expected x y z mass charge alpha N A G as on line 7, found 5 fields"},
        MfjCase{"FourFieldsThenNine",
                Header(2, 1) + "0 0 0 12\n\n0 0 0 12 0.1 1.35 2.49 3.89 1.282\n",
                {},
                "line 9: expected x y z mass [charge] as on line 7, found 9 fields"},
        MfjCase{"MobcalMpiSwitchNotANumber",
                "t\n1\n1\nang\ncalc\nyes\n10 40 500 1 -5 300\n0 0 0 12 0.1 1.35 2.49 3.89 1.282\n",
                {},
                "line 6: MobCal-MPI's correction switch 'yes' is not a number"},
        MfjCase{"EmptyLineInsideASet",
                Header(1, 2) + "0 0 0 12\n\n0 0 1 12\n",
                {},
                "line 8: expected x y z mass [charge], found an empty line"},
        MfjCase{"BadCoordinate",
                Header(1, 1) + "0 1.2.3 0 12\n",
                {},
                "line 7: y '1.2.3' is not a number"},
        MfjCase{"FortranExponent",
                Header(1, 1) + "0 0 1.0D-1 12\n",
                {},
                "line 7: z '1.0D-1' is not a number"},
        MfjCase{"BadCharge",
                Header(1, 1) + "0 0 0 12 abc\n",
                {},
                "line 7: charge 'abc' is not a number"},
        MfjCase{"MassAsSymbol", Header(1, 1) + "0 0 0 C\n", {}, "line 7: mass 'C' is not a number"},
        MfjCase{"AmbiguousMass",
                Header(1, 2) + "0 0 0 12\n0 0 0 40\n",
                {},
                "line 8: mass 40 is ambiguous (Ar or Ca)"},
        MfjCase{"AmbiguousHeavyMass",
                Header(1, 1) + "0 0 0 294\n",
                {},
                "line 7: mass 294 is ambiguous (Ts or Og)"},
        MfjCase{"HalfRoundsAwayFromZero",
                Header(1, 1) + "0 0 0 12.5\n",
                {},
                "line 7: mass 12.5 matches no element"},
        MfjCase{"ZeroMass", Header(1, 1) + "0 0 0 0\n", {}, "line 7: mass 0 matches no element"},
        MfjCase{"NegativeMass",
                Header(1, 1) + "0 0 0 -12\n",
                {},
                "line 7: mass -12 matches no element"},
        MfjCase{"HugeMass",
                Header(1, 1) + "0 0 0 1e300\n",
                {},
                "line 7: mass 1e300 matches no element"},
        MfjCase{"CoordinateBeyondRangeOnceScaled",
                "t\n1\n1\nang\nnone\n10\n1e308 0 0 12\n",
                {},
                "line 7: x '1e308' is out of range"},
        MfjCase{"SeparatorOfFourFields",
                Header(2, 1) + "0 0 0 12\nset two of two\n1 1 1 12\n",
                {},
                "line 8: x 'set' is not a number"},
        MfjCase{"SetCountZero",
                Header(0, 1),
                {},
                "line 2: the number of coordinate sets '0' is not a positive whole number"},
        MfjCase{"SetCountHexadecimal",
                "t\n0x2\n1\nang\nnone\n1\n",
                {},
                "line 2: the number of coordinate sets '0x2' is not a positive whole number"},
        MfjCase{"AtomCountNegative",
                "t\n1\n-2\nang\nnone\n1\n",
                {},
                "line 3: the atom count '-2' is not a positive whole number"},
        MfjCase{"AtomCountReal",
                "t\n1\n3.0\nang\nnone\n1\n",
                {},
                "line 3: the atom count '3.0' is not a positive whole number"},
        MfjCase{"AtomCountBeyondInt",
                "t\n1\n2147483648\nang\nnone\n1\n",
                {},
                "line 3: the atom count '2147483648' is not a positive whole number"},
        MfjCase{"UnknownChargeType",
                "t\n1\n1\nang\nmulliken\n1\n",
                {},
                "line 5: the charge type must be calc, equal or none, found 'mulliken'"},
        MfjCase{"ScaleFactorZero",
                "t\n1\n1\nang\nnone\n0\n",
                {},
                "line 6: the scale factor '0' is not a positive number"},
        MfjCase{"ScaleFactorNegative",
                "t\n1\n1\nang\nnone\n-1.0\n",
                {},
                "line 6: the scale factor '-1.0' is not a positive number"},
        MfjCase{"ScaleFactorNotANumber",
                "t\n1\n1\nang\nnone\none\n",
                {},
                "line 6: the scale factor 'one' is not a positive number"},
        MfjCase{"EndsBeforeTheSecondSet",
                Header(2, 1) + "0 0 0 12\n\n",
                {},
                "the file ends at line 8 before coordinate set 2 of 2 (expected 1 atom)"},
        MfjCase{"EndsRightAfterTheHeader",
                Header(1, 2),
                {},
                "the file ends at line 6 before coordinate set 1 of 1 (expected 2 atoms)"},
        MfjCase{"OnlyABlankLine",
                " \n",
                {},
                "the file ends at line 1 inside the header (expected the number of coordinate "
                "sets on line 2)"},
        MfjCase{"BinaryAfterTheHeader",
                Header(1, 1) + std::string("0 0 0 12\0\n", 10),
                {},
                "line 7: the file is not text (byte 0x00)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MfjFixtures, BadFilesGiveTheirMessages) {
    const std::pair<const char*, const char*> cases[] = {
        {"empty.mfj", "the file is empty"},
        {"header-cut-short.mfj",
         "the file ends at line 3 inside the header (expected the units on line 4)"},
        {"bad-units.mfj", "line 4: units must be ang or au, found 'nm'"},
        {"atom-count-not-number.mfj",
         "line 3: the atom count 'three' is not a positive whole number"},
        {"fewer-atoms.mfj",
         "the file ends at line 9 inside coordinate set 1 of 1 (expected 4 atoms, found 3)"},
        {"truncated.mfj",
         "the file ends at line 11 inside coordinate set 2 of 2 (expected 3 atoms, found 1)"},
        {"unknown-mass.mfj", "line 7: mass 2 matches no element"},
        {"calc-without-charge.mfj",
         "line 8: expected x y z mass charge (the charge type is calc), found 4 fields"},
        {"garbage.mfj", "line 1: the file is not text (byte 0x19)"},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        const std::string path = test::TestDataPath(std::string("mfj/bad/") + file);
        EXPECT_FORMAT_ERROR(ReadMfjFile(path), message);
        EXPECT_FORMAT_ERROR(ReadGeometryFixture(path, GeometryFormat::Mfj), message);
    }
}

TEST(ReadMfjFile, UnreadableFileNamesThePathAndTheReason) {
    const std::string missing = (test::ScratchFolder() / "absent.mfj").string();
    EXPECT_FORMAT_ERROR(ReadMfjFile(missing),
                        "cannot open '" + missing + "': No such file or directory");
}

TEST(FormatOfPath, MfjAndMjfInAnyCaseWhateverTheXyzVariant) {
    // The variant tells XYZ layouts apart and must have no influence on these extensions, so each
    // path is tried with three of them. In a.b.Mjf the last dot decides.
    for (const char* path : {"a.mfj", "dir/a.MFJ", "a.b.Mjf", "C:\\x\\naph.mjf"})
        for (const XyzVariant variant :
             {XyzVariant::SymbolXYZ, XyzVariant::NumberXYZ, XyzVariant::Abalone})
            EXPECT_EQ(FormatOfPath(path, variant), GeometryFormat::Mfj) << path;
    // The whole extension has to match, from the last dot to the end: mf is too short, mfjx too
    // long, mfj without a dot has no extension, and a.mfj.bak ends in bak.
    for (const char* path : {"a.mf", "a.mfjx", "mfj", "a.mfj.bak"})
        EXPECT_EQ(FormatOfPath(path, XyzVariant::SymbolXYZ), std::nullopt) << path;
}

TEST(LoadGeometryFile, FirstCoordinateSetBecomesTheMolecule) {
    const auto folder = test::ScratchFolder();
    const std::string path = (folder / "WATER.MJF").string();
    // The copy has an upper-case extension, so the load succeeds only if the format is chosen
    // regardless of case and the XYZ variant passed below is ignored.
    std::filesystem::copy_file(test::TestDataPath("mfj/two-sets.mfj"), path);
    MoleculeState state;
    std::vector<std::string> log;
    EXPECT_EQ(LoadGeometryFile(state, path, XyzVariant::Abalone,
                               [&log](const std::string& line) { log.push_back(line); })
                  .Outcome,
              LoadOutcome::Read);
    EXPECT_THAT(log, ElementsAre(path));
    EXPECT_EQ(state.AtomCount, 3);
    EXPECT_THAT(state.AtomicNumber, ElementsAre(8, 1, 1));
    // The z values show that set 1 was taken: set 2 would give 0.125, -0.5 and -0.5. An AtomCount
    // of 3 and not 6 shows that the sets are not joined.
    EXPECT_THAT(state.Z, ElementsAre(0.119262, -0.477047, -0.477047));
    // The atom lines hold no radius; the load fills them in by element, 1.52 for oxygen and 1.2
    // for hydrogen.
    EXPECT_THAT(state.VdwRadius, ElementsAre(1.52, 1.2, 1.2));
}

TEST(LoadGeometryFile, BadMfjLeavesTheMoleculeHeld) {
    const auto folder = test::ScratchFolder();
    const std::string path = (folder / "deuterium.mfj").string();
    std::filesystem::copy_file(test::TestDataPath("mfj/bad/unknown-mass.mfj"), path);
    MoleculeState state;
    // The molecule has to be in place before the failing load. Afterwards it must be unchanged, so
    // LoadGeometryFile may write to state only once the file has been accepted; clearing it first
    // would leave an AtomCount of 0.
    CommitGeometry(state, {{6, 1.0, 2.0, 3.0}});
    EXPECT_FORMAT_ERROR(LoadGeometryFile(state, path, XyzVariant::Abalone, nullptr),
                        "line 7: mass 2 matches no element");
    EXPECT_EQ(state.AtomCount, 1);
    EXPECT_THAT(state.X, ElementsAre(1.0));
}

}  // namespace
}  // namespace kestrane
