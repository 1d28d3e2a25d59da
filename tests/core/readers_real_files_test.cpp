// Geometry files written by real programs: every reader loads them exactly. The expected figures
// were taken from the files' text: the last table's first and last rows, its composition and the
// sums of the absolute coordinates over all its rows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "TestData.h"
#include "readers/GeometryReaders.h"
#include "readers_support.h"

namespace kestrane {
namespace {

// Each row of the tables below names a file, the formats to read it with and the expected figures,
// and LoadExactly runs a row through ReadGeometryFixture once per format. A second table pairs
// files with the exact text of the ConversionError they must give. The plain tests after it work
// on text already in memory, cutting it or dropping its header lines, and compare one reading with
// another. Source picks the folder of a file and decides whether a test may be skipped when the
// file is absent.
enum class Source { Project, Shared };

// Rows fill this struct by position, so the field order is the order of the values in the tables.
// A field added in the middle shifts the values after it, and swapping first with last still
// compiles.
struct RealFile {
    Source source;
    const char* path;
    std::vector<GeometryFormat> formats;  // each of them loads the same atoms
    // Number of atoms in the table that is read, not in the whole file: an optimisation with
    // several tables of 20 rows still gives 20.
    std::size_t count;
    // Compared as a whole map, so an element that is not listed must not occur at all. The counts
    // add up to count: methanol has 4 + 1 + 1 = 6.
    std::map<int, int> composition;  // atomic number -> atoms
    // Compared with ==, without a tolerance. Zero and minus zero are equal there, so a -0.0 in a
    // row does not check the sign.
    AtomRecord first, last;
    // Absolute values keep mirrored atoms from cancelling. In g94-h2o.log the two hydrogens lie at
    // y = .753989 and -.753989: a plain sum would be 0 whatever their distance, while the absolute
    // sum is 1.507978.
    double sumAbsX, sumAbsY, sumAbsZ;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RealFile. Without it a failing row would be shown as a dump of bytes.
void PrintTo(const RealFile& file, std::ostream* out) {
    *out << file.path;
}

// Rows with this list are read twice and held to the same figures, so the two formats must agree
// on a text whatever the file's extension is. The cut-off test below uses the list too.
const std::vector<GeometryFormat> BothGaussian = {GeometryFormat::GaussianLog,
                                                  GeometryFormat::GaussianOut};
const std::vector<GeometryFormat> AbaloneOnly = {GeometryFormat::Abalone};

std::string FullPath(const RealFile& file) {
    return file.source == Source::Project ? test::TestDataPath(file.path)
                                          : test::SharedDataPath(file.path);
}

// The suites made from this fixture are called Gaussian/RealFiles and Xyz/RealFiles. The plain
// TEST(RealFiles, ...) cases below form a suite of their own, without a parameter, so the filter
// RealFiles.* selects just those.
class RealFiles : public ::testing::TestWithParam<RealFile> {};

TEST_P(RealFiles, LoadExactly) {
    const RealFile& file = GetParam();
    // This has to come before the reading: ReadGeometryFixture reports a file it cannot read as a
    // failure, not as a skip.
    if (file.source == Source::Shared) KESTRANE_REQUIRE_SHARED_DATA(file.path);
    for (const GeometryFormat format : file.formats) {
        // Names the format, by its number, in the failure messages below. Otherwise the two
        // readings of a Gaussian file could not be told apart.
        SCOPED_TRACE(static_cast<int>(format));
        const Geometry atoms = ReadGeometryFixture(FullPath(file), format);
        // Stops the test on a wrong count, since front() and back() are undefined on an empty
        // result.
        ASSERT_EQ(atoms.size(), file.count);
        EXPECT_EQ(atoms.front(), file.first);
        EXPECT_EQ(atoms.back(), file.last);
        // The tallies start afresh for each format. Declared outside the loop, they would hold
        // twice the figures after the second reading.
        std::map<int, int> composition;
        double sumX = 0, sumY = 0, sumZ = 0;
        for (const AtomRecord& atom : atoms) {
            // The first atom of an element creates its entry at zero, so elements that do not
            // occur leave no entry behind and the maps can be compared directly.
            ++composition[atom.AtomicNumber];
            sumX += std::fabs(atom.X);
            sumY += std::fabs(atom.Y);
            sumZ += std::fabs(atom.Z);
        }
        EXPECT_EQ(composition, file.composition);
        // Adding hundreds of doubles leaves rounding errors, so the sums cannot be compared
        // exactly like the two rows above. A coordinate whose size is off by 0.00001 already moves
        // its sum past this tolerance.
        EXPECT_NEAR(sumX, file.sumAbsX, 5e-6);
        EXPECT_NEAR(sumY, file.sumAbsY, 5e-6);
        EXPECT_NEAR(sumZ, file.sumAbsZ, 5e-6);
    }
}

// Rows marked P run on each machine, while rows marked S are skipped where the shared data is
// absent.
constexpr auto P = Source::Project;
constexpr auto S = Source::Shared;

// Tests are named by their position from 0, so the water file is Gaussian/RealFiles.LoadExactly/1.
// A row inserted further up renumbers those after it, which matters to filters that name a single
// test. Positions also avoid the slashes, dots and dashes of the paths, which GoogleTest does not
// accept in names.
INSTANTIATE_TEST_SUITE_P(
    Gaussian, RealFiles,
    ::testing::Values(
        // Gaussian 92 and 94: five-column tables, numbers without a leading zero.
        RealFile{S,
                 "gaussian/g92-methanol.log",
                 BothGaussian,
                 6,
                 {{1, 4}, {6, 1}, {8, 1}},
                 {8, .046732, -.756509, 0},
                 {1, -.435898, 1.074090, -.887019},
                 2.918927,
                 5.593077,
                 1.774038},
        RealFile{S,
                 "gaussian/g94-h2o.log",
                 BothGaussian,
                 3,
                 {{1, 2}, {8, 1}},
                 {8, 0, 0, .114698},
                 {1, 0, -.753989, -.458790},
                 0,
                 1.507978,
                 1.032278},
        RealFile{S,
                 "gaussian/g94-tms.gal",
                 BothGaussian,
                 17,
                 {{1, 12}, {6, 4}, {14, 1}},
                 {6, -1.102751, 1.102751, 1.102751},
                 {1, 0.920872, 0.920872, -2.168593},
                 20.452352,
                 20.452352,
                 20.452352},
        // Six-column tables in files named ".out".
        RealFile{S,
                 "gaussian/g98-NIST_CCCBDB_1himidaz_m21b0.out",
                 BothGaussian,
                 9,
                 {{1, 4}, {6, 3}, {7, 2}},
                 {7, -0.740498, -0.992635, 0},
                 {7, 0, 1.103375, 0},
                 9.018482,
                 9.064500,
                 0},
        RealFile{P,
                 "real/g03-dvb_gopt.out",
                 BothGaussian,
                 20,
                 {{1, 10}, {6, 10}},
                 {6, 0.269481, -1.410087, 0},
                 {1, 2.364772, -0.813167, 0},
                 21.826370,
                 47.510872,
                 0},
        RealFile{P,
                 "real/g09-dvb_gopt.out",
                 BothGaussian,
                 20,
                 {{1, 10}, {6, 10}},
                 {6, 0.269481, 1.410087, 0},
                 {1, 2.364772, 0.813167, 0},
                 21.826372,
                 47.510868,
                 0},
        RealFile{P,
                 "real/g16-dvb_gopt.out",
                 BothGaussian,
                 20,
                 {{1, 10}, {6, 10}},
                 {6, 0.269445, 1.410118, 0},
                 {1, 2.364759, 0.813041, -0.0},
                 21.826524,
                 47.511852,
                 0},
        // First table of six columns, the later ones of five.
        RealFile{S,
                 "gaussian/g03-dvb_gopt_symmfollow.log",
                 BothGaussian,
                 20,
                 {{1, 10}, {6, 10}},
                 {6, -0.241622, 1.414888, 0},
                 {1, -2.348160, 0.859759, 0},
                 21.779744,
                 47.565828,
                 0},
        RealFile{P,
                 "real/g09-MeOH.log",
                 BothGaussian,
                 6,
                 {{1, 4}, {6, 1}, {8, 1}},
                 {6, 0.680681, -0.015524, -0.000002},
                 {1, -1.079944, -0.854720, 0.000008},
                 5.776134,
                 3.098803,
                 1.798957},
        // No standard orientation: the last input orientation.
        RealFile{P,
                 "real/g09-Trp_polar.log",
                 BothGaussian,
                 27,
                 {{1, 12}, {6, 11}, {7, 2}, {8, 2}},
                 {7, -0.069983, 0.332199, 0.282128},
                 {1, 0.599002, 0.884242, 2.004783},
                 88.119840,
                 24.289130,
                 52.553433},
        RealFile{S,
                 "gaussian/g09-relaxed_PES_testCO2.log",
                 BothGaussian,
                 3,
                 {{6, 1}, {8, 2}},
                 {8, 0, 0.057948, -1.111542},
                 {8, 0, 0.066393, 1.126537},
                 0,
                 0.238682,
                 2.253074},
        RealFile{S,
                 "gaussian/g16-acetone.log",
                 BothGaussian,
                 10,
                 {{1, 6}, {6, 3}, {8, 1}},
                 {8, 0.000002, 1.394488, 0.000016},
                 {1, -1.314368, -1.265386, -0.884422},
                 12.111641,
                 7.988460,
                 3.542851},
        // 483 atoms; the atomic type column holds MM type codes.
        RealFile{S,
                 "gaussian/g16-failed_oniom_b3lypd3_in_uff.log",
                 BothGaussian,
                 483,
                 {{1, 180}, {6, 155}, {7, 53}, {8, 82}, {15, 12}, {29, 1}},
                 {8, -5.707991, 7.644457, -7.181918},
                 {1, 7.439452, -7.350930, 5.653921},
                 2714.212346,
                 2226.662092,
                 1636.442952}),
    [](const auto& info) { return std::to_string(info.index); });

// Numbering starts again at 0 here, and the Xyz prefix keeps these names apart from the Gaussian
// ones. A file without hydrogens, such as melittin.xyz, has no entry for 1, so a single atom
// misread as hydrogen fails its composition.
INSTANTIATE_TEST_SUITE_P(
    Xyz, RealFiles,
    ::testing::Values(RealFile{S,
                               "xyz/ubiquitin.xyz",
                               AbaloneOnly,
                               1231,
                               {{1, 629}, {6, 378}, {7, 105}, {8, 118}, {16, 1}},
                               {7, 27.34, 24.43, 2.614},
                               {1, 41.76077, 39.11904, 35.91137},
                               37290.040770,
                               35660.977600,
                               18932.526270},
                      // A fifth column with the partial charge.
                      RealFile{S,
                               "xyz/04_1ubq_charge_4e_min.xyz",
                               AbaloneOnly,
                               1235,
                               {{1, 633}, {6, 378}, {7, 105}, {8, 118}, {16, 1}},
                               {7, 29.95, 27.43, 19.18},
                               {8, 39.913, 42.043, 49.247},
                               40077.868,
                               40074.941,
                               40076.157},
                      // CRLF, a tab at the start of the comment line.
                      RealFile{S,
                               "xyz/Fluoxetine-CREST_Inputs.xyz",
                               AbaloneOnly,
                               41,
                               {{1, 19}, {6, 17}, {7, 1}, {8, 1}, {9, 3}},
                               {9, -4.94835, -0.26648, 1.53671},
                               {1, 4.69303, 3.09671, 0.67987},
                               115.858400,
                               85.704380,
                               36.285530},
                      // CRLF and an empty line at the end.
                      RealFile{S,
                               "xyz/Fluoxetine-CREST_Outputs.xyz",
                               AbaloneOnly,
                               41,
                               {{1, 19}, {6, 17}, {7, 1}, {8, 1}, {9, 3}},
                               {6, -5.156582, -3.665296, -0.137515},
                               {1, -5.657165, -1.632694, -0.320626},
                               113.947308,
                               76.510027,
                               36.646668},
                      RealFile{S,
                               "xyz/drexler-axel.xyz",
                               AbaloneOnly,
                               606,
                               {{1, 74}, {6, 374}, {7, 122}, {8, 36}},
                               {6, -13.114, 3.527, -1.472},
                               {7, -15.879, -3.642, 0.471},
                               8780.196,
                               2078.597,
                               2407.114},
                      // Blank lines after the last atom.
                      RealFile{P,
                               "real/spaces.xyz",
                               AbaloneOnly,
                               64,
                               {{1, 2}, {6, 60}, {8, 2}},
                               {6, 0.1668, 0.1005, 0.5014},
                               {8, 0.0536, 0.8981, 0.6369},
                               27.5968,
                               29.801,
                               32.69},
                      RealFile{S,
                               "bench/melittin.xyz",
                               AbaloneOnly,
                               201,
                               {{6, 131}, {7, 39}, {8, 31}},
                               {7, 42.375, -12.18, 24.78},
                               {7, 13.279, 5.297, 18.956},
                               5805.313,
                               962.216,
                               3342.447},
                      RealFile{S,
                               "bench/naph.xyz",
                               AbaloneOnly,
                               18,
                               {{1, 8}, {6, 10}},
                               {6, -1.229224, -1.404207, 0.000426},
                               {1, 1.23645, -2.49446, 0.00051},
                               33.249755,
                               24.749597,
                               0.005669}),
    [](const auto& info) { return std::to_string(info.index); });

// One format per row, because the outcome depends on it: real/spaces.xyz loads as Abalone in the
// table above and fails here as SymbolXyz.
struct FailingFile {
    Source source;
    const char* path;
    GeometryFormat format;
    // The complete message, compared character by character, so a change of wording in the
    // conversion code shows up here.
    const char* error;
};

void PrintTo(const FailingFile& file, std::ostream* out) {
    *out << file.path;
}

// A fixture of its own is needed because a parameterised suite has one parameter type, and these
// rows are FailingFile, not RealFile.
class RealFilesThatFail : public ::testing::TestWithParam<FailingFile> {};

TEST_P(RealFilesThatFail, GiveTheConversionError) {
    const FailingFile& file = GetParam();
    // Kept outside the checked statement below, which runs inside a lambda where a skip would not
    // leave the test itself.
    if (file.source == Source::Shared) KESTRANE_REQUIRE_SHARED_DATA(file.path);
    const std::string path = file.source == Source::Project ? test::TestDataPath(file.path)
                                                            : test::SharedDataPath(file.path);
    // The reading happens inside the macro's lambda, so the exception reaches the matcher. If the
    // file cannot be read, ReadGeometryFixture adds a failure of its own that names the path.
    EXPECT_CONVERSION_ERROR(ReadGeometryFixture(path, file.format), file.error);
}

// Trajectories: the count line of the second frame is no "symbol x y z" line.
INSTANTIATE_TEST_SUITE_P(
    Xyz, RealFilesThatFail,
    ::testing::Values(FailingFile{P, "real/trajectory.xyz", GeometryFormat::Abalone,
                                  "'' is not a valid floating point value"},
                      FailingFile{S, "xyz/crest_conformers.xyz", GeometryFormat::Abalone,
                                  "'' is not a valid floating point value"},
                      // The count line is read as the first atom's element.
                      FailingFile{P, "real/spaces.xyz", GeometryFormat::SymbolXyz,
                                  "'Too' is not a valid floating point value"}),
    [](const auto& info) { return std::to_string(info.index); });

// A Gaussian 09 output cut off inside its last table, as a job still running leaves it: the table
// before stands, and in this file it holds the same molecule as the whole file's last table.
TEST(RealFiles, OutputCutOffInsideItsLastTableKeepsTheTableBefore) {
    const Geometry whole =
        ReadGeometryFixture(test::TestDataPath("real/g09-MeOH.log"), GeometryFormat::GaussianLog);
    // Guards the comparisons below: two empty results would be equal as well and would prove
    // nothing.
    ASSERT_EQ(whole.size(), 6u);
    const std::string cut =
        test::ReadBytes(test::TestDataPath("bad/gaussian-cut-in-last-table.log"));
    // The file must end in the middle of a line. If it ended with a line feed, atLineEnd would be
    // the same text as cut and one of the three cases would be lost.
    ASSERT_FALSE(cut.ends_with('\n'));
    // Drops the unfinished line but keeps the line feed before it, while beforeLf drops that as
    // well. For "a\nb" the two are "a\n" and "a".
    const std::string atLineEnd = cut.substr(0, cut.rfind('\n') + 1);
    const std::string beforeLf = cut.substr(0, cut.rfind('\n'));
    // Three endings in two formats give six readings. The length printed on failure tells which
    // ending it was, as the three texts differ in length.
    for (const std::string& text : {cut, atLineEnd, beforeLf})
        for (const auto format : BothGaussian)
            EXPECT_EQ(ReadGeometryText(text, format), whole) << text.size();
}

TEST(RealFiles, PeriodicTableBySymbol) {
    KESTRANE_REQUIRE_SHARED_DATA("xyz/table.xyz");
    const Geometry atoms =
        ReadGeometryFixture(test::SharedDataPath("xyz/table.xyz"), GeometryFormat::Abalone);
    // Also keeps the indexing below within the atoms read.
    ASSERT_EQ(atoms.size(), 109u);
    // Elements 1..82 by their own symbols; the table has no row beyond lead.
    for (int i = 0; i < 109; ++i) EXPECT_EQ(atoms[i].AtomicNumber, i < 82 ? i + 1 : 0) << i;
    // An atom with an unknown symbol is kept with number 0 and its own coordinates, not dropped.
    // Index 81 gives 82 and index 82 gives 0, and the last atom still stands at 0.9, -1.3.
    EXPECT_EQ(atoms.front(), (AtomRecord{1, 7.3, 3.5, 0.0}));
    EXPECT_EQ(atoms.back(), (AtomRecord{0, 0.9, -1.3, 0.0}));
}

TEST(RealFiles, CarriageReturnsOnlyMakeOneLine) {
    KESTRANE_REQUIRE_SHARED_DATA("xyz/met-mac.xyz");
    // Without a line feed the whole text counts as one line, so no atom lines are left, and the
    // result is empty without an error. ReadGeometryFixture has checked that the file was read, so
    // an unreadable file does not pass for this. OpenStructures does split the same file into
    // frames.
    EXPECT_THAT(
        ReadGeometryFixture(test::SharedDataPath("xyz/met-mac.xyz"), GeometryFormat::Abalone),
        ::testing::IsEmpty());
}

// The numeric records read symbols too: a listing without its two header lines loads the same
// atoms as the standard layout.
TEST(RealFiles, SymbolRecordsWithoutHeader) {
    KESTRANE_REQUIRE_SHARED_DATA("xyz/ubiquitin.xyz");
    const std::string text = test::ReadBytes(test::SharedDataPath("xyz/ubiquitin.xyz"));
    // The inner find gives the end of the first line, the outer one the end of the second, and the
    // records start one further. In "2\nc\nH 0 0 0" the line feeds are at 1 and 3, so the records
    // start at 4.
    const std::string records = text.substr(text.find('\n', text.find('\n') + 1) + 1);
    const Geometry expected = ReadGeometryText(text, GeometryFormat::Abalone);
    // Fixes the count first, so that the two comparisons below cannot hold merely because the
    // results are empty.
    ASSERT_EQ(expected.size(), 1231u);
    EXPECT_EQ(ReadGeometryText(records, GeometryFormat::SymbolXyz), expected);
    EXPECT_EQ(ReadGeometryText(records, GeometryFormat::NumberXyz), expected);
}

}  // namespace
}  // namespace kestrane
