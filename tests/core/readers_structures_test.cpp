// Real files read as sequences of structures through OpenStructures: every frame of the XYZ
// trajectories and conformer ensembles, every orientation table of Gaussian outputs, every
// coordinate set of MOBCAL inputs. Expected figures were taken from the files' text.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TestData.h"
#include "readers/FormatReaders.h"
#include "readers/MfjReader.h"
#include "readers/StructureStream.h"
#include "readers_support.h"

namespace kestrane {
namespace {

using ::testing::ElementsAre;

// The tests here drain a stream of structures, opened from a path by OpenStructures or from text
// by StructuresOfText, and compare frame numbers, atoms, energies and titles. XYZ frames are held
// to figures in a table. Gaussian tables and MOBCAL sets are also checked against ReadGeometryText
// and ReadMfjFile, so the stream and the direct readers must agree. One test steps through a
// stream by hand to fix what comes before, at and after a failing table. Source says where a file
// lies and whether its absence skips the test.
enum class Source { Project, Shared };

std::string PathOf(Source source, const std::string& relative) {
    return source == Source::Project ? test::TestDataPath(relative)
                                     : test::SharedDataPath(relative);
}

// Skips the test when a shared file is absent; the project's own files are always there.
#define KESTRANE_REQUIRE(source, relative)                                      \
    do {                                                                        \
        if ((source) == Source::Shared) KESTRANE_REQUIRE_SHARED_DATA(relative); \
    } while (false)

// Filled by position, with four atoms of the same type in a row, so a swapped pair still compiles.
// For a file of one frame the first two atoms are repeated as the last two.
struct XyzFile {
    const char* path;  // under the shared data folder
    std::size_t frames, atoms;
    AtomRecord firstOfFirst, lastOfFirst, firstOfLast, lastOfLast;
    // An empty value demands that no energy is reported, which is not the same as zero:
    // drexler-axel.xyz must give 0.0, spaces.xyz nothing.
    std::optional<double> firstEnergy, lastEnergy;  // hartree
    // Entries in UnknownAtoms, the same for each frame. In table.xyz these atoms also stay in the
    // atom list: 109 atoms, of which 109 - 82 = 27 are noted.
    std::size_t unknownPerFrame;
};

void PrintTo(const XyzFile& file, std::ostream* out) {
    *out << file.path;
}

// The table runs as Shared/XyzFiles, while the plain TEST(XyzFiles, ...) cases below are a
// separate suite and take no parameter.
class XyzFiles : public ::testing::TestWithParam<XyzFile> {};

// Opened with no layout given: the first line says it is the standard one.
TEST_P(XyzFiles, EveryFrameLoads) {
    const XyzFile& file = GetParam();
    KESTRANE_REQUIRE_SHARED_DATA(file.path);
    // The opened stream is a temporary that lives until the end of this full expression, long
    // enough for ReadAllStructures to drain it. The structures are held in the vector afterwards.
    const std::vector<Structure> frames =
        ReadAllStructures(*OpenStructures(test::SharedDataPath(file.path), StructureOptions{}));
    // Has to stop the test on a mismatch, because front() and back() below need at least one
    // frame.
    ASSERT_EQ(frames.size(), file.frames);
    for (std::size_t k = 0; k < frames.size(); ++k) {
        // Frames count from 1, so index 0 carries number 1. The checks in this loop are ASSERTs:
        // the first wrong frame ends the test instead of repeating the failure for up to 100
        // frames.
        ASSERT_EQ(frames[k].Frame, static_cast<int>(k + 1));
        ASSERT_EQ(frames[k].Atoms.Atoms.size(), file.atoms) << "frame " << k + 1;
        ASSERT_EQ(frames[k].Atoms.UnknownAtoms.size(), file.unknownPerFrame) << "frame " << k + 1;
    }
    // The four corner atoms show that frames neither slip nor mix. A reader that lost a line
    // between frames would give a wrong first or last atom in the last frame.
    EXPECT_EQ(frames.front().Atoms.Atoms.front(), file.firstOfFirst);
    EXPECT_EQ(frames.front().Atoms.Atoms.back(), file.lastOfFirst);
    EXPECT_EQ(frames.back().Atoms.Atoms.front(), file.firstOfLast);
    EXPECT_EQ(frames.back().Atoms.Atoms.back(), file.lastOfLast);
    // Optionals are compared exactly, including whether there is a value. The number comes from
    // the comment line whatever it means there: met-mac.xyz gives its times, 2.5 for the first
    // frame and 250 for the last.
    EXPECT_EQ(frames.front().EnergyHartree, file.firstEnergy);
    EXPECT_EQ(frames.back().EnergyHartree, file.lastEnergy);
}

INSTANTIATE_TEST_SUITE_P(
    Shared, XyzFiles,
    ::testing::Values(
        XyzFile{"xyz/crest_conformers.xyz",
                55,
                41,
                {6, -3.3566452018, 2.7575555447, -1.8550044528},
                {1, -2.0665207686, 2.1197712735, -0.3149157273},
                {6, -4.5590378282, 2.4302052239, -1.2702106638},
                {1, -4.9340594692, 1.2106573891, 0.3451691250},
                -66.86764411,
                -66.85826412,
                0},
        XyzFile{"xyz/trajectory.xyz",
                2,
                9,
                {2, 0.49053, 8.41351, 0.0777257},
                {2, 0.675459, 3.93581, 5.86947},
                {2, 0.411134, 8.411223, 0.116507},
                {2, 0.498769, 3.897557, 5.812576},
                std::nullopt,
                std::nullopt,
                0},
        // CR line ends only; two lone pairs "LP" per frame; the comment is the time.
        XyzFile{"xyz/met-mac.xyz",
                100,
                74,
                {7, 0.320, 1.340, 1.141},
                {8, -1.470, 3.937, -3.974},
                {7, 0.262, 0.928, 0.959},
                {8, -1.335, 4.039, -4.904},
                2.5,
                250.0,
                2},
        // A tab starts the comment line; CRLF line ends.
        XyzFile{"xyz/Fluoxetine-CREST_Inputs.xyz",
                1,
                41,
                {9, -4.94835, -0.26648, 1.53671},
                {1, 4.69303, 3.09671, 0.67987},
                {9, -4.94835, -0.26648, 1.53671},
                {1, 4.69303, 3.09671, 0.67987},
                74.3102073,
                74.3102073,
                0},
        // Ends with an extra empty CRLF line.
        XyzFile{"xyz/Fluoxetine-CREST_Outputs.xyz",
                1,
                41,
                {6, -5.15658200, -3.66529600, -0.13751500},
                {1, -5.65716500, -1.63269400, -0.32062600},
                {6, -5.15658200, -3.66529600, -0.13751500},
                {1, -5.65716500, -1.63269400, -0.32062600},
                std::nullopt,
                std::nullopt,
                0},
        XyzFile{"xyz/spaces.xyz",
                1,
                64,
                {6, 0.1668, 0.1005, 0.5014},
                {8, 0.0536, 0.8981, 0.6369},
                {6, 0.1668, 0.1005, 0.5014},
                {8, 0.0536, 0.8981, 0.6369},
                std::nullopt,
                std::nullopt,
                0},
        // A fifth column of partial charges.
        XyzFile{"xyz/04_1ubq_charge_4e_min.xyz",
                1,
                1235,
                {7, 29.95, 27.43, 19.18},
                {8, 39.913, 42.043, 49.247},
                {7, 29.95, 27.43, 19.18},
                {8, 39.913, 42.043, 49.247},
                std::nullopt,
                std::nullopt,
                0},
        XyzFile{"xyz/drexler-axel.xyz",
                1,
                606,
                {6, -13.11400, 3.52700, -1.47200},
                {7, -15.87900, -3.64200, 0.47100},
                {6, -13.11400, 3.52700, -1.47200},
                {7, -15.87900, -3.64200, 0.47100},
                0.0,
                0.0,
                0},
        // One atom of every element 1..109: those beyond the built-in 82 rows are noted.
        XyzFile{"xyz/table.xyz",
                1,
                109,
                {1, 7.3, 3.5, 0.0},
                {109, 0.9, -1.3, 0.0},
                {1, 7.3, 3.5, 0.0},
                {109, 0.9, -1.3, 0.0},
                std::nullopt,
                std::nullopt,
                27}),
    [](const auto& info) {
        // The test is named after the file, so Fluoxetine-CREST_Inputs.xyz becomes
        // Fluoxetine_CREST_Inputs. File names in this table must stay distinct after the change,
        // because GoogleTest rejects duplicate test names.
        std::string name = std::filesystem::path(info.param.path).stem().string();
        // GoogleTest accepts letters, digits and underscores here. The cast to unsigned char is
        // needed because isalnum is undefined for negative values, which a plain char can hold.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(XyzFiles, EveryElementOfThePeriodicTableBySymbol) {
    KESTRANE_REQUIRE_SHARED_DATA("xyz/table.xyz");
    const std::vector<Structure> frames =
        ReadAllStructures(*OpenStructures(test::SharedDataPath("xyz/table.xyz"), {}));
    ASSERT_EQ(frames.size(), 1u);
    // Unlike the window's reader, which gives 0 beyond lead, the stream keeps the true number:
    // index 108 must give 109. That there are 109 atoms is checked by the row for table.xyz above.
    for (std::size_t k = 0; k < frames[0].Atoms.Atoms.size(); ++k)
        EXPECT_EQ(frames[0].Atoms.Atoms[k].AtomicNumber, static_cast<int>(k + 1));
}

// A single-frame file gives the atoms that the window's reader of the same layout gives.
TEST(XyzFiles, OneFrameIsWhatTheWindowReads) {
    // table.xyz would not fit in this list, since the two readers number the elements beyond 82
    // differently.
    for (const char* path : {"xyz/ubiquitin.xyz", "xyz/spaces.xyz", "xyz/drexler-axel.xyz"}) {
        SCOPED_TRACE(path);
        // An absent file skips the whole test, not just this turn of the loop.
        KESTRANE_REQUIRE_SHARED_DATA(path);
        // Both readers get the same bytes, so a difference can only come from how they parse them.
        const std::string text = test::ReadBytes(test::SharedDataPath(path));
        const std::vector<Structure> frames =
            ReadAllStructures(*StructuresOfText(text, GeometryFormat::Abalone, {}));
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].Atoms.Atoms, ReadGeometryText(text, GeometryFormat::Abalone));
    }
}

TEST(XyzFiles, EnergiesInTheUnitGiven) {
    KESTRANE_REQUIRE_SHARED_DATA("xyz/Fluoxetine-CREST_Inputs.xyz");
    StructureOptions options;
    // Says which unit the file's number is in; the result is still in hartree. With default
    // options the same file gives 74.3102073 unchanged, as its row above expects.
    options.Energy = EnergyUnit::KcalPerMol;
    const std::vector<Structure> frames = ReadAllStructures(
        *OpenStructures(test::SharedDataPath("xyz/Fluoxetine-CREST_Inputs.xyz"), options));
    ASSERT_EQ(frames.size(), 1u);
    // Dereferencing an empty optional is undefined, so the test must stop here if there is no
    // energy.
    ASSERT_TRUE(frames[0].EnergyHartree.has_value());
    // 74.3102073 / 627.509474 is about 0.11842. EXPECT_DOUBLE_EQ allows a few units in the last
    // place, so the reader may convert by a product or a quotient.
    EXPECT_DOUBLE_EQ(*frames[0].EnergyHartree, 74.3102073 / 627.509474);
}

struct GaussianFile {
    Source source;
    const char* path;
    GeometryFormat format;
    // One atom count serves for each table of a file: g09-relaxed_PES_testCO2.log has 37 tables of
    // 3 atoms.
    std::size_t tables, atoms;
    // Enough to show that reading starts at the first table. The last table needs no figures here
    // because it is compared with the window's reader.
    AtomRecord firstOfFirst;  // the first row of the first table
};

void PrintTo(const GaussianFile& file, std::ostream* out) {
    *out << file.path;
}

class GaussianFiles : public ::testing::TestWithParam<GaussianFile> {};

// Every table in file order; the last is the one the window reads.
TEST_P(GaussianFiles, EveryTableInFileOrder) {
    const GaussianFile& file = GetParam();
    KESTRANE_REQUIRE(file.source, file.path);
    const std::string text = test::ReadBytes(PathOf(file.source, file.path));
    StructureOptions all;
    // Without this option the stream gives a single structure, which the end of this test checks
    // on the same text.
    all.AllGaussianTables = true;
    const std::vector<Structure> tables =
        ReadAllStructures(*StructuresOfText(text, file.format, all));
    // Also ensures that tables is not empty before front() and back() are used, as the rows expect
    // at least one table.
    ASSERT_EQ(tables.size(), file.tables);
    for (std::size_t k = 0; k < tables.size(); ++k) {
        ASSERT_EQ(tables[k].Frame, static_cast<int>(k + 1));
        ASSERT_EQ(tables[k].Atoms.Atoms.size(), file.atoms) << "table " << k + 1;
    }
    EXPECT_EQ(tables.front().Atoms.Atoms.front(), file.firstOfFirst);
    // Ties the stream to ReadGeometryText, atom by atom. For files such as real/g09-MeOH.log that
    // reader's own result is held to fixed figures by the RealFiles tests.
    EXPECT_EQ(tables.back().Atoms.Atoms, ReadGeometryText(text, file.format));
    // Without the option: only the last, as the window reads it.
    const std::vector<Structure> last =
        ReadAllStructures(*StructuresOfText(text, file.format, StructureOptions{}));
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].Atoms.Atoms, tables.back().Atoms.Atoms);
}

constexpr auto Log = GeometryFormat::GaussianLog;
constexpr auto Out = GeometryFormat::GaussianOut;

// Where a file has one table, as g09-Trp_polar.log does, the first and the last are the same and
// both checks fall on it. In g09-MeOH.log the first table starts with the same row as the last, so
// its count of 3 is what shows that the tables are separate.
INSTANTIATE_TEST_SUITE_P(
    Real, GaussianFiles,
    ::testing::Values(
        GaussianFile{
            Source::Project, "real/g03-dvb_gopt.out", Out, 6, 20, {6, 1.205666, 0.676891, 0}},
        GaussianFile{
            Source::Project, "real/g09-MeOH.log", Log, 3, 6, {6, 0.680681, -0.015524, -0.000002}},
        GaussianFile{
            Source::Project, "real/g16-dvb_gopt.out", Out, 6, 20, {6, 1.205666, 0.676891, -0.0}},
        // No standard orientation: the input orientation tables.
        GaussianFile{Source::Project,
                     "real/g09-Trp_polar.log",
                     Log,
                     1,
                     27,
                     {7, -0.069983, 0.332199, 0.282128}},
        GaussianFile{
            Source::Shared, "gaussian/g09-relaxed_PES_testCO2.log", Log, 37, 3, {8, 0, 0, -1.1}},
        // Five columns, no input orientation.
        GaussianFile{
            Source::Shared, "gaussian/g94-tms.gal", Out, 5, 17, {6, -1.078469, 1.078469, 1.078469}},
        GaussianFile{Source::Shared,
                     "gaussian/g16-acetone.log",
                     Log,
                     7,
                     10,
                     {8, 0.000148, 1.401681, 0.000137}},
        GaussianFile{Source::Shared,
                     "gaussian/g98-NIST_CCCBDB_1himidaz_m21b0.out",
                     Out,
                     16,
                     9,
                     {7, -0.674969, -0.941702, 0}},
        GaussianFile{Source::Shared,
                     "gaussian/g16-failed_oniom_b3lypd3_in_uff.log",
                     Log,
                     3,
                     483,
                     {8, -12.498709, 5.259747, -8.011219}}),
    [](const auto& info) {
        // The same naming as for the XYZ files: g94-tms.gal becomes g94_tms. Two rows for one file
        // would clash, for instance to try it in both formats.
        std::string name = std::filesystem::path(info.param.path).stem().string();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// A table that fails inside the file ends the tables with the window's error; those before stand.
TEST(GaussianFiles, TablesBeforeAFailingTableStand) {
    std::string text = test::ReadBytes(test::TestDataPath("real/g09-MeOH.log"));
    const std::string header = "Standard orientation";
    // The inner search finds the first header and the outer one starts just past it, so this is
    // the second table. If the header did not occur, npos + 1 would wrap to 0 and the result would
    // still be npos.
    const std::size_t second = text.find(header, text.find(header) + 1);
    ASSERT_NE(second, std::string::npos);
    // Must match the file's column spacing to the character. It ends with the first two characters
    // of the x coordinate 0.680681, which are the ones replaced below.
    const std::string row = "      1          6           0        0.";
    // Searching from the second header leaves the first table untouched, though it starts with the
    // same row.
    const std::size_t at = text.find(row, second);
    ASSERT_NE(at, std::string::npos);
    text.replace(at + row.size() - 2, 2, "x.");  // the first coordinate of its first row
    // The window's reader fails on the damaged second table even though it would return the last
    // one, and the file has three.
    EXPECT_CONVERSION_ERROR(ReadGeometryText(text, Log),
                            "'x.680681' is not a valid floating point value");
    StructureOptions all;
    all.AllGaussianTables = true;
    // Kept in a variable and stepped with Next, because ReadAllStructures would not show which
    // call gives the error.
    auto stream = StructuresOfText(text, Log, all);
    // The damage further on must not show yet: the first table comes out whole before the second
    // is converted.
    const std::optional<Structure> first = stream->Next();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->Atoms.Atoms.front(), (AtomRecord{6, 0.680681, -0.015524, -0.000002}));
    EXPECT_CONVERSION_ERROR(stream->Next(), "'x.680681' is not a valid floating point value");
    // After the error the stream is at its end. It neither repeats the error nor goes on to the
    // third table, so a caller that catches the error and calls again still stops.
    EXPECT_FALSE(stream->Next().has_value());
}

// Every coordinate set, with its number and the file's title, as the MOBCAL reader reads them.
TEST(MfjFiles, EveryCoordinateSet) {
    struct {
        Source source;
        const char* path;
        std::size_t sets;
    } const files[] = {{Source::Project, "mfj/two-sets.mfj", 2},
                       {Source::Shared, "mobcal/Choline.mfj", 1},
                       {Source::Shared, "mobcal/naph.mjf", 1}};
    // The project's file comes first, so its two sets are compared even where an absent shared
    // file then skips the rest.
    for (const auto& file : files) {
        SCOPED_TRACE(file.path);
        KESTRANE_REQUIRE(file.source, file.path);
        const std::string path = PathOf(file.source, file.path);
        // No layout is given, so OpenStructures has to recognise these files itself, under .mfj as
        // well as .mjf.
        const std::vector<Structure> sets = ReadAllStructures(*OpenStructures(path, {}));
        const std::vector<MfjStructure> expected = ReadMfjFile(path);
        // Both lists are held to the same number, so index k is valid in each and two empty lists
        // cannot pass as equal.
        ASSERT_EQ(sets.size(), file.sets);
        ASSERT_EQ(expected.size(), file.sets);
        for (std::size_t k = 0; k < sets.size(); ++k) {
            EXPECT_EQ(sets[k].Frame, static_cast<int>(k + 1));
            EXPECT_EQ(sets[k].Title, expected[k].Title);
            EXPECT_EQ(sets[k].Atoms.Atoms, expected[k].Atoms);
        }
    }
}

}  // namespace
}  // namespace kestrane
