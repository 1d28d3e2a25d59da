// Partial charges from the files that carry them: a Gaussian output's population analyses (on
// request), MOBCAL's three charge types, and the charge column of MassCCS's XYZ files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "TestData.h"
#include "readers/GaussianCharges.h"
#include "readers/StructureStream.h"
#include "readers_support.h"

namespace kestrane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reads structures with their partial charges from three families of files and compares the
// charges atom by atom, or the exact message when there are none to give. Files are opened by path
// and written texts are parsed directly, and ReadAllStructures collects the result of both.
// Gaussian charges come only on request through the options, while MOBCAL and XYZ files give
// theirs with default options. Trouble shows in two ways: an orientation without usable charges
// keeps its atoms and carries a Failure text, whereas a malformed number or an analysis found
// nowhere in the file fails the whole read. This enum tells which of two data directories a path
// belongs to.
enum class Source { Fixture, Shared };

// For a Shared path the tests call KESTRANE_REQUIRE_SHARED_DATA before they read the file this
// names.
std::string PathOf(Source source, const std::string& relative) {
    return source == Source::Fixture ? test::TestDataPath(relative)
                                     : test::SharedDataPath(relative);
}

// With allTables false a reading gives the last orientation only; with true it gives one structure
// for each orientation. Tests that want no charges pass {} instead of calling this.
StructureOptions ChargesFrom(GaussianCharges kind, bool allTables = false) {
    StructureOptions options;
    options.Charges = kind;
    options.AllGaussianTables = allTables;
    return options;
}

// Every structure of a text in a Gaussian output's five-column layout (rows of six tokens are
// read with their atomic type column either way).
std::vector<Structure> GaussianText(const std::string& text, const StructureOptions& options) {
    // The format is stated, not detected, so the short texts written below need only the tables
    // under test, not the rest of an output.
    return ReadAllStructures(*StructuresOfText(text, GeometryFormat::GaussianOut, options));
}

// ---- Gaussian outputs written by Gaussian ----

struct RealAnalysis {
    Source source;
    const char* path;
    GaussianCharges kind;
    // The number of atoms and of charges alike; both are checked against it.
    std::size_t count;
    double first, last;  // as the last analysis of the file prints them
};

// GoogleTest finds this overload through the type's namespace, so it has to stay beside the
// struct. The kind is printed as well because one path can stand in two rows, as g94-tms.gal does.
void PrintTo(const RealAnalysis& file, std::ostream* out) {
    *out << file.path << " " << GaussianChargesName(file.kind);
}

class RealGaussianCharges : public ::testing::TestWithParam<RealAnalysis> {};

// The last orientation takes the last analysis, which follows it; its atoms are those read
// without charges.
TEST_P(RealGaussianCharges, LastOrientationTakesTheLastAnalysis) {
    const RealAnalysis& file = GetParam();
    // Has to come before the file is read.
    if (file.source == Source::Shared) KESTRANE_REQUIRE_SHARED_DATA(file.path);
    const std::string text = test::ReadBytes(PathOf(file.source, file.path));
    ASSERT_FALSE(text.empty());
    // The same text is read twice, and the reading without charges is the reference: asking for
    // charges must not change which orientation or which atoms are taken.
    const std::vector<Structure> plain = GaussianText(text, {});
    const std::vector<Structure> charged = GaussianText(text, ChargesFrom(file.kind));
    ASSERT_EQ(charged.size(), 1u);
    EXPECT_EQ(charged[0].Failure, "");
    EXPECT_EQ(charged[0].Atoms.Atoms, plain[0].Atoms.Atoms);
    // Stops the test on a wrong count, since front() and back() of an empty vector are undefined.
    ASSERT_EQ(charged[0].PartialCharges.size(), file.count);
    EXPECT_EQ(charged[0].Atoms.Atoms.size(), file.count);
    // Compared exactly: the text has to parse to the same double as the literal.
    EXPECT_EQ(charged[0].PartialCharges.front(), file.first);
    EXPECT_EQ(charged[0].PartialCharges.back(), file.last);
    EXPECT_THAT(plain[0].PartialCharges, IsEmpty());
}

// A row gives only the first and last charge. With the count they show that the table was read
// from its first atom to its last, and from the right analysis. The rows differ in heading, line
// ends, number format and number of analyses.
INSTANTIATE_TEST_SUITE_P(
    Files, RealGaussianCharges,
    ::testing::Values(
        // Gaussian 09 D: "Mulliken charges:", then the table with hydrogens summed.
        RealAnalysis{Source::Fixture, "real/g09-dvb_gopt.out", GaussianCharges::Mulliken, 20,
                     -0.004513, 0.077691},
        // Gaussian 03, CRLF: "Mulliken atomic charges:".
        RealAnalysis{Source::Fixture, "real/g03-dvb_gopt.out", GaussianCharges::Mulliken, 20,
                     -0.004513, 0.077691},
        // An optimisation, then a frequency job (--Link1--) whose analysis is the last.
        RealAnalysis{Source::Fixture, "real/g09-MeOH.log", GaussianCharges::Mulliken, 6, -0.135819,
                     0.164145},
        // symmetry=none: the input orientation is the molecule.
        RealAnalysis{Source::Fixture, "real/g09-Trp_polar.log", GaussianCharges::Mulliken, 27,
                     -0.405350, 0.234025},
        // Gaussian 98: "Total atomic charges:", nine analyses over sixteen orientations.
        RealAnalysis{Source::Shared, "gaussian/g98-NIST_CCCBDB_1himidaz_m21b0.out",
                     GaussianCharges::Mulliken, 9, -0.418390, -0.179739},
        // Gaussian 92 writes no leading zero: "-.582948".
        RealAnalysis{Source::Shared, "gaussian/g92-methanol.log", GaussianCharges::Mulliken, 6,
                     -0.582948, 0.118007},
        RealAnalysis{Source::Shared, "gaussian/g94-tms.gal", GaussianCharges::Mulliken, 17,
                     -0.915215, 0.134433},
        // NBO's natural charges, in the summary's second column.
        RealAnalysis{Source::Shared, "gaussian/g94-tms.gal", GaussianCharges::Nbo, 17, -1.02847,
                     0.20098}));

// Each orientation of an optimisation takes the analysis printed after it; Gaussian prints one
// at the first and at the last geometry only.
TEST(RealGaussianChargeTables, EachOrientationTakesTheAnalysisOfItsOwnPart) {
    const std::string text = test::ReadBytes(test::TestDataPath("real/g09-dvb_gopt.out"));
    const std::vector<Structure> tables =
        GaussianText(text, ChargesFrom(GaussianCharges::Mulliken, true));
    // Six orientations but only two analyses, so tables 1 to 4 have to come back without charges.
    ASSERT_EQ(tables.size(), 6u);
    ASSERT_EQ(tables[0].PartialCharges.size(), 20u);
    EXPECT_EQ(tables[0].PartialCharges.front(), -0.008794);  // the analysis at line 771
    EXPECT_EQ(tables[0].Failure, "");
    const int lines[] = {1104, 1633, 2149, 2622};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_THAT(tables[k].PartialCharges, IsEmpty()) << k;
        EXPECT_EQ(tables[k].Failure, "no Mulliken charges follow the orientation at line " +
                                         std::to_string(lines[k - 1]) +
                                         " (the file's last are at line 3323)");
        // The failure concerns the charges alone; the orientation still yields its atoms.
        EXPECT_EQ(tables[k].Atoms.Atoms.size(), 20u) << k;
    }
    ASSERT_EQ(tables[5].PartialCharges.size(), 20u);
    // The same figure that the reading of the last orientation alone gives for this file.
    EXPECT_EQ(tables[5].PartialCharges.front(), -0.004513);
}

// An ONIOM job killed after the first orientation's analysis: the last orientation has none.
// That analysis ("Mulliken charges and spin densities:") is of all 483 atoms of the first.
TEST(RealGaussianChargeTables, AnalysisOfAnEarlierOrientationIsNotTaken) {
    const char* path = "gaussian/g16-failed_oniom_b3lypd3_in_uff.log";
    KESTRANE_REQUIRE_SHARED_DATA(path);
    const std::string text = test::ReadBytes(test::SharedDataPath(path));
    // By default only the last orientation is read. The message gives both lines, and 3293 lying
    // before 14071 is why those charges are not taken.
    const std::vector<Structure> last = GaussianText(text, ChargesFrom(GaussianCharges::Mulliken));
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].Failure,
              "no Mulliken charges follow the orientation at line 14071 (the file's last are at "
              "line 3293)");
    EXPECT_THAT(last[0].PartialCharges, IsEmpty());
    const std::vector<Structure> all =
        GaussianText(text, ChargesFrom(GaussianCharges::Mulliken, true));
    // Reading every orientation shows that the analysis is still found and goes to the first one,
    // so the failure above comes from the order in the file and not from a heading that was not
    // recognised.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Failure, "");
    EXPECT_EQ(all[0].PartialCharges.size(), 483u);
    EXPECT_NE(all[1].Failure, "");
}

// A file, an analysis it does not contain, and the complete error expected, including the list of
// those it does contain.
struct MissingAnalysis {
    Source source;
    const char* path;
    GaussianCharges kind;
    const char* message;
};

// Prints the analysis asked for beside the path, so a failing row can be told from others on the
// same file.
void PrintTo(const MissingAnalysis& file, std::ostream* out) {
    *out << file.path << " " << GaussianChargesName(file.kind);
}

class MissingGaussianCharges : public ::testing::TestWithParam<MissingAnalysis> {};

// A file without the analysis asked for fails as a whole, naming those it has.
TEST_P(MissingGaussianCharges, NamesTheAnalysesTheFileHas) {
    const MissingAnalysis& file = GetParam();
    if (file.source == Source::Shared) KESTRANE_REQUIRE_SHARED_DATA(file.path);
    const std::string text = test::ReadBytes(PathOf(file.source, file.path));
    ASSERT_FALSE(text.empty());
    // The error has to come with either setting. Reading all orientations must not turn it into
    // one Failure per structure, since no orientation of the file could be given these charges.
    for (const bool allTables : {false, true})
        EXPECT_FORMAT_ERROR(GaussianText(text, ChargesFrom(file.kind, allTables)), file.message);
}

// The list in the message follows the file: one name where there is a single analysis, and two
// joined by "and" for g94-tms.gal.
INSTANTIATE_TEST_SUITE_P(
    Files, MissingGaussianCharges,
    ::testing::Values(
        MissingAnalysis{Source::Fixture, "real/g09-dvb_gopt.out", GaussianCharges::Esp,
                        "no ESP charges in the file; choose another --charges source (the file "
                        "has Mulliken charges)"},
        MissingAnalysis{Source::Fixture, "real/g09-MeOH.log", GaussianCharges::Nbo,
                        "no NBO charges in the file; choose another --charges source (the file "
                        "has Mulliken charges)"},
        MissingAnalysis{Source::Shared, "gaussian/g94-tms.gal", GaussianCharges::Esp,
                        "no ESP charges in the file; choose another --charges source (the file "
                        "has Mulliken and NBO charges)"},
        MissingAnalysis{Source::Fixture, "real/g09-Trp_polar.log", GaussianCharges::Esp,
                        "no ESP charges in the file; choose another --charges source (the file "
                        "has Mulliken charges)"}));

// ---- The layouts of each analysis, written after Gaussian's ----

const char* const Dashes =
    " ---------------------------------------------------------------------\n";

std::string StandardWater() {
    return std::string("                         Standard orientation:\n") + Dashes +
           " Center     Atomic      Atomic             Coordinates (Angstroms)\n"
           " Number     Number       Type             X           Y           Z\n" +
           Dashes +
           "      1          8           0        0.000000    0.000000    0.119262\n"
           "      2          1           0        0.000000    0.763239   -0.477047\n"
           "      3          1           0        0.000000   -0.763239   -0.477047\n" +
           Dashes;
}

// Ten lines, which the line numbers expected below rely on. to_string writes six decimals, so
// charges with no more than six read back exactly. The second table, with hydrogens summed, has
// one row of zero: a reader that took it for the analysis would return one charge instead of
// three.
std::string Mulliken(double o, double h1, double h2) {
    return " Mulliken charges:\n               1\n     1  O   " + std::to_string(o) +
           "\n     2  H    " + std::to_string(h1) + "\n     3  H    " + std::to_string(h2) +
           "\n Sum of Mulliken charges =   0.00000\n"
           " Mulliken charges with hydrogens summed into heavy atoms:\n"
           "               1\n     1  O    0.000000\n"
           " Sum of Mulliken charges with hydrogens summed into heavy atoms =   0.00000\n";
}

// Takes the charges as text because NBO prints five decimals, where to_string would write six.
// Both hydrogens get the same charge. The Total row under the double rule is not an atom and must
// not be read as a fourth charge.
std::string NboSummary(const char* o, const char* h) {
    return std::string(" Summary of Natural Population Analysis:\n\n") +
           "                                     Natural Population\n"
           "             Natural    ---------------------------------------------\n"
           "  Atom No    Charge        Core      Valence    Rydberg      Total\n"
           " -----------------------------------------------------------------------\n"
           "      O  1   " +
           o +
           "      1.99982     6.90051    0.00311     8.90344\n"
           "      H  2    " +
           h +
           "      0.00000     0.54726    0.00102     0.54828\n"
           "      H  3    " +
           h +
           "      0.00000     0.54726    0.00102     0.54828\n"
           " =======================================================================\n"
           "   * Total *    0.00000      1.99982     7.99503    0.00515    10.00000\n\n";
}

// A complete text with the one analysis to ask for and the charges expected, in the order of the
// atoms. The name serves only to label the case in the test's output.
struct LayoutCase {
    const char* name;
    std::string text;
    GaussianCharges kind;
    std::vector<double> charges;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class GaussianChargeLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(GaussianChargeLayouts, GiveTheChargesPerAtom) {
    const LayoutCase& c = GetParam();
    // Only the last orientation is asked for, and each text has just one.
    const std::vector<Structure> structures = GaussianText(c.text, ChargesFrom(c.kind));
    ASSERT_EQ(structures.size(), 1u);
    EXPECT_EQ(structures[0].Failure, "");
    EXPECT_EQ(structures[0].PartialCharges, c.charges);
}

INSTANTIATE_TEST_SUITE_P(
    Written, GaussianChargeLayouts,
    ::testing::Values(
        // Gaussian 09 D and 16, Pop=MK or CHelpG.
        LayoutCase{"EspAfterGaussian09D",
                   StandardWater() + Mulliken(-0.5, 0.25, 0.25) +
                       " Fitting point charges to electrostatic potential\n"
                       " Charges from ESP fit, RMS=   0.00069 RRMS=   0.35027:\n"
                       " ESP charges:\n               1\n     1  O   -0.812345\n"
                       "     2  H    0.406172\n     3  H    0.406173\n"
                       " Sum of ESP charges =   0.00000\n"
                       " ESP charges with hydrogens summed into heavy atoms:\n"
                       "               1\n     1  O    0.000000\n"
                       " Charge=   0.00000 Dipole=     0.0000     0.0000    -2.1000 Tot=     "
                       "2.1000\n",
                   GaussianCharges::Esp,
                   {-0.812345, 0.406172, 0.406173}},
        // Gaussian 03 and before: the charge and dipole first, dashes after the rows.
        LayoutCase{"EspBeforeGaussian09",
                   StandardWater() +
                       " Charges from ESP fit, RMS=   0.00325 RRMS=   0.14838:\n"
                       " Charge=   0.00000 Dipole=    -0.0000    -0.0000     2.1000 Tot=     "
                       "2.1000\n              1\n     1  O   -0.790000\n     2  H    0.395000\n"
                       "     3  H    0.395000\n" +
                       Dashes,
                   GaussianCharges::Esp,
                   {-0.79, 0.395, 0.395}},
        // A fit of charges and point dipoles: the charge is the first column.
        LayoutCase{"EspWithPointDipoles",
                   StandardWater() + " Charges from ESP fit, RMS=   0.00011 RRMS=   0.01234:\n"
                                     " ESP charges         Point Dipoles (au):\n"
                                     "               1          2          3          4\n"
                                     "     1  O   -0.700000   0.010000   0.020000   0.030000\n"
                                     "     2  H    0.350000   0.040000   0.050000   0.060000\n"
                                     "     3  H    0.350000   0.070000   0.080000   0.090000\n"
                                     " Sum of ESP charges =   0.00000\n",
                   GaussianCharges::Esp,
                   {-0.7, 0.35, 0.35}},
        // Open shell: the spin density is the second column.
        LayoutCase{"MullikenWithSpinDensities",
                   StandardWater() +
                       " Mulliken charges and spin densities:\n               1          2\n"
                       "     1  O    0.123000   0.900000\n     2  H    0.438500   0.050000\n"
                       "     3  H    0.438500   0.050000\n"
                       " Sum of Mulliken charges =   1.00000   1.00000\n",
                   GaussianCharges::Mulliken,
                   {0.123, 0.4385, 0.4385}},
        // Two analyses after the last orientation (an SCF, then a stability run): the last.
        LayoutCase{"LastOfTwoAnalyses",
                   StandardWater() + Mulliken(-0.5, 0.25, 0.25) + Mulliken(-0.6, 0.3, 0.3),
                   GaussianCharges::Mulliken,
                   {-0.6, 0.3, 0.3}},
        // An open-shell NBO run prints the total, then the alpha and the beta spin summaries.
        LayoutCase{"NboTotalNotSpinSummaries",
                   StandardWater() + NboSummary("-0.90344", "0.45172") +
                       " *******         Alpha spin orbitals         *******\n" +
                       NboSummary("-0.45000", "0.22500") +
                       " *******         Beta  spin orbitals         *******\n" +
                       NboSummary("-0.45344", "0.22672"),
                   GaussianCharges::Nbo,
                   {-0.90344, 0.45172, 0.45172}}));

// A plain TEST may share the name with the parameterised suite, because that one is registered
// under the prefix Written/ and this one does not use its fixture. With no analysis to suggest,
// the message names the other two kinds as absent instead of advising another source.
TEST(GaussianChargeLayouts, FileWithoutAnyAnalysisSaysSo) {
    EXPECT_FORMAT_ERROR(GaussianText(StandardWater(), ChargesFrom(GaussianCharges::Nbo, true)),
                        "no NBO charges in the file, nor Mulliken or ESP charges");
}

TEST(GaussianChargeLayouts, AnalysisBeforeTheOrientationIsNotItsOwn) {
    const std::string text = Mulliken(-0.5, 0.25, 0.25) + StandardWater();
    const std::vector<Structure> structures =
        GaussianText(text, ChargesFrom(GaussianCharges::Mulliken));
    // The file does hold a Mulliken analysis, so this is no error of the whole file: the structure
    // comes back with its atoms and a Failure text.
    ASSERT_EQ(structures.size(), 1u);
    EXPECT_EQ(structures[0].Failure,
              "no Mulliken charges follow the orientation at line 11 (the file's last are at "
              "line 1)");
    EXPECT_EQ(structures[0].Atoms.Atoms.size(), 3u);
}

TEST(GaussianChargeLayouts, ChargesForOtherThanEveryAtomAreRefused) {
    const std::string text = StandardWater() +
                             " Mulliken charges:\n               1\n     1  O   -0.500000\n"
                             "     2  H    0.500000\n Sum of Mulliken charges =   0.00000\n";
    const std::vector<Structure> structures =
        GaussianText(text, ChargesFrom(GaussianCharges::Mulliken));
    ASSERT_EQ(structures.size(), 1u);
    EXPECT_EQ(structures[0].Failure,
              "the Mulliken charges at line 10 are for 2 atoms, the orientation at line 1 has 3");
    // None of the two charges is kept: a partial list could not be matched to the atoms.
    EXPECT_THAT(structures[0].PartialCharges, IsEmpty());
}

TEST(GaussianChargeLayouts, ChargeThatIsNoNumberNamesItsLine) {
    const std::string text =
        StandardWater() + " Mulliken charges:\n               1\n     1  O   -0.5a0000\n";
    EXPECT_FORMAT_ERROR(GaussianText(text, ChargesFrom(GaussianCharges::Mulliken)),
                        "line 12: the Mulliken charge '-0.5a0000' is not a number");
}

TEST(GaussianChargeLayouts, NoneReadsNoAnalysis) {
    // Not even a broken one: today's reading is unchanged.
    const std::string text =
        StandardWater() + " Mulliken charges:\n               1\n     1  O   -0.5a0000\n";
    // The same text as in the test above, but without a charge source in the options, so the
    // malformed row is never parsed as a charge and cannot fail the reading.
    const std::vector<Structure> structures = GaussianText(text, {});
    ASSERT_EQ(structures.size(), 1u);
    EXPECT_THAT(structures[0].PartialCharges, IsEmpty());
    EXPECT_EQ(structures[0].Failure, "");
}

// ---- MOBCAL inputs ----

struct MfjCharges {
    // Tells which data directory the path is relative to, as in the Gaussian rows above.
    Source source;
    const char* path;
    // Atoms in each set of coordinates, and so charges in each set.
    std::size_t count;
    double first, last;
    double total;  // the ion's charge
};

// The path alone is enough here, since each file stands in one row.
void PrintTo(const MfjCharges& file, std::ostream* out) {
    *out << file.path;
}

class MfjChargeTypes : public ::testing::TestWithParam<MfjCharges> {};

// "calc" gives each line's charge, "equal" +1 spread evenly, "none" no charge at all, as MOBCAL
// computes with them.
TEST_P(MfjChargeTypes, GiveTheChargesMobcalUses) {
    const MfjCharges& file = GetParam();
    if (file.source == Source::Shared) KESTRANE_REQUIRE_SHARED_DATA(file.path);
    // Default options: the charge type is written in the file itself, so nothing has to be asked
    // for.
    const std::vector<Structure> structures =
        ReadAllStructures(*OpenStructures(PathOf(file.source, file.path), {}));
    ASSERT_FALSE(structures.empty());
    // A file can hold several sets of coordinates, and each has to carry a full list of charges
    // with the ion's total.
    for (const Structure& structure : structures) {
        ASSERT_EQ(structure.PartialCharges.size(), file.count);
        EXPECT_EQ(structure.Atoms.Atoms.size(), file.count);
        // A tolerance, because the files print rounded decimals and their sum need not hit the
        // ion's charge exactly.
        EXPECT_NEAR(
            std::accumulate(structure.PartialCharges.begin(), structure.PartialCharges.end(), 0.0),
            file.total, 1e-5);
    }
    // The first set only: in two-sets.mfj the second has other charges.
    EXPECT_EQ(structures.front().PartialCharges.front(), file.first);
    EXPECT_EQ(structures.front().PartialCharges.back(), file.last);
}

// "equal" shares +1 among the atoms, so two atoms get 0.5 each and the total is 1. "none" still
// gives a list as long as the atoms, filled with zeros, unlike the empty list that stands for a
// file without charges.
INSTANTIATE_TEST_SUITE_P(
    Files, MfjChargeTypes,
    ::testing::Values(
        // "-.021059": no leading zero.
        MfjCharges{Source::Shared, "mobcal/Choline.mfj", 21, -0.021059, 0.463592, 1.0},
        MfjCharges{Source::Shared, "mobcal/naph.mjf", 18, -0.037191, 0.14542, 1.0},
        MfjCharges{Source::Fixture, "mfj/two-sets.mfj", 3, -0.834, 0.417, 0.0},
        MfjCharges{Source::Fixture, "mfj/scaled.mfj", 2, 0.5, 0.5, 1.0},  // equal
        MfjCharges{Source::Fixture, "mfj/bohr.mjf", 2, 0.0, 0.0, 0.0}));  // none

TEST(MfjChargeTypes, EachSetOfCalcHasItsOwnCharges) {
    const std::vector<Structure> sets =
        ReadAllStructures(*OpenStructures(test::TestDataPath("mfj/two-sets.mfj"), {}));
    ASSERT_EQ(sets.size(), 2u);
    // Both sets sum to zero, so the totals could not tell them apart; only the charges of each
    // atom show that the second set did not reuse those of the first.
    EXPECT_THAT(sets[0].PartialCharges, ElementsAre(-0.834, 0.417, 0.417));
    EXPECT_THAT(sets[1].PartialCharges, ElementsAre(-0.8, 0.4, 0.4));
}

TEST(MfjChargeTypes, ChargeFieldCountsForCalcOnly) {
    // The scale, then one line per atom: x, y, z, mass and charge. The charge column sums to 1.0,
    // the same total as "equal" spreads, so the charges have to be compared atom by atom to tell
    // the two types apart.
    const std::string lines = "1.0\n0 0 0 12 -0.9\n0 0 1.2 16 0.3\n0 1 0 1 1.6\n";
    const std::pair<const char*, std::vector<double>> cases[] = {
        {"calc", {-0.9, 0.3, 1.6}},
        {"equal", {1.0 / 3, 1.0 / 3, 1.0 / 3}},
        {"none", {0.0, 0.0, 0.0}}};
    for (const auto& [type, charges] : cases) {
        // The header in MOBCAL's order: title, number of sets, number of atoms, unit and charge
        // type. Only the type changes between the cases, so any difference in the charges comes
        // from it.
        const std::string text = "t\n1\n3\nang\n" + std::string(type) + "\n" + lines;
        const std::vector<Structure> structures =
            ReadAllStructures(*StructuresOfText(text, GeometryFormat::Mfj, {}));
        ASSERT_EQ(structures.size(), 1u);
        // Exact equality, also for the thirds: the reader's share has to be the same double as 1.0
        // / 3.
        EXPECT_EQ(structures[0].PartialCharges, charges) << type;
    }
}

// ---- XYZ with a charge column ----

TEST(XyzChargeColumn, MassCcsUbiquitin) {
    const char* path = "xyz/04_1ubq_charge_4e_min.xyz";
    KESTRANE_REQUIRE_SHARED_DATA(path);
    const std::vector<Structure> frames =
        ReadAllStructures(*OpenStructures(test::SharedDataPath(path), {}));
    ASSERT_EQ(frames.size(), 1u);
    // Stops here on a wrong count, before front() and back() are used.
    ASSERT_EQ(frames[0].PartialCharges.size(), 1235u);
    EXPECT_EQ(frames[0].Atoms.Atoms.size(), 1235u);
    EXPECT_EQ(frames[0].PartialCharges.front(), 0.1592);
    // The last charge shows that the column was read down to the last of the 1235 records.
    EXPECT_EQ(frames[0].PartialCharges.back(), -0.7855);
    // Ubiquitin protonated at pH 4: 4+.
    EXPECT_NEAR(
        std::accumulate(frames[0].PartialCharges.begin(), frames[0].PartialCharges.end(), 0.0), 4.0,
        1e-6);
}

// Three atom records and the charges expected from them; an empty list means that the frame counts
// as having no charge column.
struct XyzCase {
    const char* name;
    const char* records;  // three atoms
    std::vector<double> charges;
};

// Prints the name instead of the records, which contain line breaks and tabs.
void PrintTo(const XyzCase& c, std::ostream* out) {
    *out << c.name;
}

class XyzChargeColumn : public ::testing::TestWithParam<XyzCase> {};

// Charges only when every record ends in one number after the coordinates; the atoms are those
// of the same records without it.
TEST_P(XyzChargeColumn, ChargesOnlyFromAFifthNumberInEveryRecord) {
    const XyzCase& c = GetParam();
    const std::vector<Structure> frames = ReadAllStructures(
        *StructuresOfText(std::string("3\nwater\n") + c.records, GeometryFormat::Abalone, {}));
    ASSERT_EQ(frames.size(), 1u);
    // Extra fields that are not charges are no error: the frame is read as one without charges.
    EXPECT_EQ(frames[0].Failure, "");
    EXPECT_EQ(frames[0].PartialCharges, c.charges);
    // The same three atoms in every case. A fifth or sixth field must never shift or change the
    // coordinates, whether or not it is taken as a charge.
    EXPECT_THAT(frames[0].Atoms.Atoms,
                ElementsAre(AtomRecord{8, 0.0, 0.0, 0.1}, AtomRecord{1, 0.0, 0.8, -0.5},
                            AtomRecord{1, 0.0, -0.8, -0.5}));
}

// The column counts for the frame as a whole: one record without it, or with a word such as H1 in
// its place, drops the charges of the other atoms too. The case with charges in every record
// separates fields by blanks or tabs and writes 0.4 as ".4", "0.4" in value only as "4e-1", so the
// number format is covered as well.
INSTANTIATE_TEST_SUITE_P(
    Records, XyzChargeColumn,
    ::testing::Values(
        XyzCase{"FourFields", "O 0 0 0.1\nH 0 0.8 -0.5\nH 0 -0.8 -0.5\n", {}},
        XyzCase{"ChargeInEveryRecord",
                "O 0 0 0.1 -0.8\nH\t0 0.8 -0.5\t.4\nH 0 -0.8 -0.5 4e-1\n",
                {-0.8, 0.4, 0.4}},
        XyzCase{"ChargeMissingInOne", "O 0 0 0.1 -0.8\nH 0 0.8 -0.5\nH 0 -0.8 -0.5 0.4\n", {}},
        XyzCase{"FifthFieldNoNumber", "O 0 0 0.1 -0.8\nH 0 0.8 -0.5 H1\nH 0 -0.8 -0.5 0.4\n", {}},
        // Velocities or forces, not a charge.
        XyzCase{"SixFields", "O 0 0 0.1 1 2\nH 0 0.8 -0.5 3 4\nH 0 -0.8 -0.5 5 6\n", {}}));

// A hole in a charge column fails the frame at its line: dropping the column would measure the
// ion as if it carried no charges.
TEST(XyzChargeColumn, ChargeThatIsNoFiniteNumberNamesItsLine) {
    // Spellings of values that are not finite, in either case, with a sign or with a payload.
    // "1e400" looks like an ordinary number but exceeds the range of a double. Each is quoted in
    // the message as it is written in the file. A word such as H1 is treated differently: it makes
    // the column something other than charges.
    const std::pair<const char*, const char*> holes[] = {
        {"nan", "frame 1, line 4: the charge 'nan' is not a finite number"},
        {"-Infinity", "frame 1, line 4: the charge '-Infinity' is not a finite number"},
        {"NaN(0x1)", "frame 1, line 4: the charge 'NaN(0x1)' is not a finite number"},
        {"+inf", "frame 1, line 4: the charge '+inf' is not a finite number"},
        {"1e400", "frame 1, line 4: the charge '1e400' is not a finite number"},
    };
    for (const auto& [hole, message] : holes) {
        SCOPED_TRACE(hole);
        const std::string text =
            std::string("3\nwater\nO 0 0 0.1 -0.8\nH 0 0.8 -0.5 ") + hole + "\nH 0 -0.8 -0.5 0.4\n";
        EXPECT_FORMAT_ERROR(ReadAllStructures(*StructuresOfText(text, GeometryFormat::Abalone, {})),
                            message);
    }
    // The same rule through a file opened by path, where the format is not stated by the test.
    EXPECT_FORMAT_ERROR(
        ReadAllStructures(*OpenStructures(test::TestDataPath("bad/xyz-charge-nan.xyz"), {})),
        "frame 1, line 4: the charge 'nan' is not a finite number");
    // A column of something else keeps its words: a sixth field, or a field before the charges.
    for (const char* records : {"O 0 0 0.1 nan 1\nH 0 0.8 -0.5 0 2\nH 0 -0.8 -0.5 0 3\n",
                                "O 0 0 0.1\nH 0 0.8 -0.5 nan\nH 0 -0.8 -0.5 0.4\n"}) {
        // In the first text a sixth field means that the fifth is no charge. In the second, oxygen
        // has no fifth field, so there is no charge column for the "nan" after it to break. Both
        // have to read as frames without charges, not fail.
        const std::vector<Structure> frames = ReadAllStructures(
            *StructuresOfText(std::string("3\nwater\n") + records, GeometryFormat::Abalone, {}));
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_THAT(frames[0].PartialCharges, IsEmpty());
    }
}

TEST(XyzChargeColumn, EachFrameHasItsOwn) {
    // Two frames in one text, the first with a charge column and the second without.
    const std::string text =
        "2\ncharged\nNa 0 0 0 1.0\nCl 0 0 2.4 -1.0\n2\nplain\nNa 0 0 0\nCl 0 0 2.5\n";
    const std::vector<Structure> frames =
        ReadAllStructures(*StructuresOfText(text, GeometryFormat::Abalone, {}));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_THAT(frames[0].PartialCharges, ElementsAre(1.0, -1.0));
    // Whether there are charges is decided for each frame anew; those of the first must not carry
    // over to the second, though both have the same two elements.
    EXPECT_THAT(frames[1].PartialCharges, IsEmpty());
}

}  // namespace
}  // namespace kestrane
