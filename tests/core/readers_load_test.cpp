// Loading a file into the state: the path line, the choice of reader, and a failed load that
// leaves the molecule held intact, over broken and hostile inputs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "TestData.h"
#include "model/AtomStyles.h"
#include "readers/LoadGeometry.h"
#include "readers/StructureStream.h"
#include "readers/XyzFrames.h"
#include "readers_support.h"

namespace kestrane {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;

// Ties const references to the listed members, so nothing is copied and comparing two results
// compares the states as they are at that moment, vectors element by element. The tuple must not
// outlive its state. The tests of loads that must change nothing compare Fields(state) with
// Fields(before); a member of MoleculeState that is not listed here can change without those tests
// noticing, so a new member belongs in this list.
auto Fields(const MoleculeState& s) {
    return std::tie(s.StopRequested, s.AtomCount, s.OrientationCount, s.CompletedOrientations,
                    s.GridSteps, s.AtomicNumber, s.X, s.Y, s.Z, s.CollisionRadius,
                    s.CollisionRadiusSq, s.VdwRadius, s.AtomColor, s.UnknownAtoms, s.GasRadius,
                    s.FrameWidth, s.GridStep, s.OrientationSigma, s.CellArea, s.SigmaSum,
                    s.MeanSigma);
}

// A state holding a molecule and the results of a scan, as a user has it before opening a file.
MoleculeState HeldMolecule() {
    MoleculeState state;
    // The fourth atom has number 0, which no element has, so the held state already carries one
    // unknown-atom note. That lets the tests tell whether a later commit or load replaces old
    // notes or adds to them.
    CommitGeometry(
        state,
        {{6, 1.0, 2.0, 3.0}, {1, -1.0, 0.5, 0.25}, {17, 0.0, 0.0, -2.0}, {0, 0.5, 0.5, 0.5}});
    // One entry for each of the four atoms, consistent with the gas radius set below: hydrogen
    // gives 1.2 + 1.2 = 2.4 and the unknown atom 0 + 1.2 = 1.2. The next array holds the squares,
    // such as 2.4 * 2.4 = 5.76.
    state.CollisionRadius = {2.9, 2.4, 2.95, 1.2};
    state.CollisionRadiusSq = {8.41, 5.76, 8.7025, 1.44};
    state.GasRadius = 1.2;
    state.OrientationCount = 100;
    state.MeanSigma = 42.5;
    return state;
}

struct Log {
    std::vector<std::string> lines;
    // The returned function captures this, so the Log must stay alive and in place for as long as
    // the appender can be called.
    AppendLine Appender() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

TEST(CommitGeometry, ReplacesTheAtomsAndGivesThemTheirStyles) {
    MoleculeState state = HeldMolecule();
    // Checked first so that the empty list after the second commit proves the old note was
    // removed. Atom numbers in these notes count from 1.
    EXPECT_THAT(state.UnknownAtoms, ElementsAre(UnknownAtom{4, "0"}));
    CommitGeometry(state, {{8, 0.5, 0.0, 0.0}, {13, 1.0, 1.0, 1.0}});
    EXPECT_THAT(state.UnknownAtoms, IsEmpty());
    EXPECT_EQ(state.AtomCount, 2);
    EXPECT_THAT(state.AtomicNumber, ElementsAre(8, 13));
    EXPECT_THAT(state.X, ElementsAre(0.5, 1.0));
    EXPECT_THAT(state.Y, ElementsAre(0.0, 1.0));
    EXPECT_THAT(state.Z, ElementsAre(0.0, 1.0));
    // No slot keeps the chlorine's or the hydrogen's style.
    EXPECT_THAT(state.VdwRadius, ElementsAre(1.52, 2.0));
    // Number 13 has a radius of 2.0 but only the neutral colour. Lacking a colour of its own does
    // not make an atom unknown, since UnknownAtoms is empty above.
    EXPECT_THAT(state.AtomColor, ElementsAre(0x0000FFu, NeutralAtomColor));
    // Committing a geometry leaves the scan's mean as it was: 42.5 is still there although the
    // atoms it was set with are gone.
    EXPECT_EQ(state.MeanSigma, 42.5);

    // An empty list is valid input. The arrays must shrink to nothing along with AtomCount, not
    // keep entries of the two atoms committed before.
    CommitGeometry(state, {});
    EXPECT_EQ(state.AtomCount, 0);
    EXPECT_THAT(state.AtomicNumber, IsEmpty());
    EXPECT_THAT(state.X, IsEmpty());
    EXPECT_THAT(state.VdwRadius, IsEmpty());
}

// Without their file's text, atoms of no known element are noted by their number.
TEST(CommitGeometry, NotesAtomsOfNoKnownElementByNumber) {
    MoleculeState state;
    // Zero, a number past the known elements and a negative one are all accepted and noted, at
    // places 1, 3 and 4. Carbon at place 2 gets no note but still counts, so the places are those
    // in the whole list.
    CommitGeometry(state, {{0, 0, 0, 0}, {6, 0, 0, 0}, {92, 0, 0, 0}, {-1, 0, 0, 0}});
    EXPECT_THAT(state.UnknownAtoms,
                ElementsAre(UnknownAtom{1, "0"}, UnknownAtom{3, "92"}, UnknownAtom{4, "-1"}));
}

struct UnknownFile {
    const char* name;
    XyzVariant variant;
    // Holds 0 at each place that unknown names: {0, 8, 8, 0, 0} goes with notes for atoms 1, 4 and
    // 5. Keep the two lists in step when adding a file.
    std::vector<int> atomicNumbers;
    std::vector<UnknownAtom> unknown;
};

// Uranium and lone pairs in a standard XYZ file, a dummy atom in a Spartan export: the atoms stay,
// without area, and the state says which they are.
TEST(LoadGeometryFile, NotesTheAtomsOfNoKnownElement) {
    const UnknownFile files[] = {
        {"xyz/uranyl-lone-pairs.xyz",
         XyzVariant::Abalone,
         {0, 8, 8, 0, 0},
         {{1, "U"}, {4, "LP"}, {5, "LP"}}},
        {"spartan/dummy-atom.txt", XyzVariant::Abalone, {8, 1, 1, 0}, {{4, "X"}}},
    };
    for (const UnknownFile& file : files) {
        SCOPED_TRACE(file.name);
        // The held molecule brings its own note for atom 4, so the exact comparison below fails if
        // a load appends its notes to those already there.
        MoleculeState state = HeldMolecule();
        // The empty last argument gives no log function, so a load has to work without one.
        EXPECT_EQ(LoadGeometryFile(state, test::TestDataPath(file.name), file.variant, {}).Outcome,
                  LoadOutcome::Read);
        EXPECT_EQ(state.AtomicNumber, file.atomicNumbers);
        EXPECT_EQ(state.UnknownAtoms, file.unknown);
        // Atom numbers start at 1 and the arrays at 0, hence the subtraction in the index.
        for (const UnknownAtom& atom : file.unknown)
            EXPECT_EQ(state.VdwRadius[atom.Number - 1], 0.0) << atom.Number;
    }
}

// Covers both texts: the warning for a single atom and the summary line for a list. A long token
// is cut to 40 characters and an ellipsis, so 50 letters Q come out as 40 and "...".
TEST(UnknownAtomTexts, NameTheAtomsAndTheirTokens) {
    EXPECT_EQ(UnknownAtomWarning({3, "U"}),
              "atom 3: 'U' is not an element this program knows; it has radius 0");
    EXPECT_EQ(UnknownAtomWarning({12, std::string(50, 'Q')}),
              "atom 12: '" + std::string(40, 'Q') +
                  "...' is not an element this program knows; it has radius 0");

    const std::vector<UnknownAtom> many = {{3, "U"},   {7, "X"},   {9, "LP"}, {10, "LP"},
                                           {11, "LP"}, {12, "LP"}, {20, "0"}};
    // Each count takes that many atoms from the front of the list. None gives an empty line, one
    // the singular wording, two or more the plural. At most five atoms are named and the rest only
    // counted: six atoms give five names and "1 more", seven give "2 more".
    const std::pair<std::size_t, std::string> lines[] = {
        {0, ""},
        {1, "Atom 3 ('U') is not an element this program knows; it has radius 0."},
        {2, "Atoms 3 ('U') and 7 ('X') are not elements this program knows; they have radius 0."},
        {5,
         "Atoms 3 ('U'), 7 ('X'), 9 ('LP'), 10 ('LP') and 11 ('LP') are not elements this program "
         "knows; they have radius 0."},
        {6,
         "Atoms 3 ('U'), 7 ('X'), 9 ('LP'), 10 ('LP'), 11 ('LP') and 1 more are not elements this "
         "program knows; they have radius 0."},
        {7,
         "Atoms 3 ('U'), 7 ('X'), 9 ('LP'), 10 ('LP'), 11 ('LP') and 2 more are not elements this "
         "program knows; they have radius 0."},
    };
    // The count is added to an iterator, so no row may ask for more than the seven atoms in the
    // list.
    for (const auto& [count, line] : lines)
        EXPECT_EQ(UnknownAtomsLine({many.begin(), many.begin() + count}), line) << count;
}

TEST(LoadGeometryFile, ReadsAndLogsThePath) {
    const auto folder = test::ScratchFolder();
    // The mixed-case extension checks that the reader is chosen without regard to case, while the
    // logged path must keep the spelling it was given.
    const std::string path = (folder / "WATER.Xyz").string();
    std::filesystem::copy_file(test::TestDataPath("bad/abalone-ctrl-z.xyz"), path);
    MoleculeState state = HeldMolecule();
    Log log;
    EXPECT_EQ(LoadGeometryFile(state, path, XyzVariant::Abalone, log.Appender()).Outcome,
              LoadOutcome::Read);
    EXPECT_THAT(log.lines, ElementsAre(path));
    EXPECT_EQ(state.AtomCount, 2);
    EXPECT_THAT(state.AtomicNumber, ElementsAre(8, 1));
    EXPECT_THAT(state.VdwRadius, ElementsAre(1.52, 1.2));
}

TEST(LoadGeometryFile, UnknownExtensionReadsNothing) {
    MoleculeState state = HeldMolecule();
    const MoleculeState before = state;
    Log log;
    // Only the last extension counts, so "a.log.bak" is not taken for a log. The test creates none
    // of these paths, yet the outcome is NoReader and not Unreadable: the choice of reader comes
    // before the file is opened, and before the path is logged.
    for (const char* path : {"/data/a.log.bak", "/data/noextension", "/data/tms.gal"})
        EXPECT_EQ(LoadGeometryFile(state, path, XyzVariant::SymbolXYZ, log.Appender()).Outcome,
                  LoadOutcome::NoReader);
    EXPECT_THAT(log.lines, IsEmpty());
    EXPECT_TRUE(Fields(state) == Fields(before));
}

TEST(LoadGeometryFile, FileOrFolderThatCannotBeReadKeepsTheMoleculeHeld) {
    const auto folder = test::ScratchFolder();
    // The folder is given a known extension so that it gets past the choice of reader and fails
    // only when it is to be read.
    std::filesystem::create_directories(folder / "folder.xyz");
    // The strings are spelled out as std::string because the first pair fixes the type of the
    // whole list; a bare literal would make its second member a character pointer.
    for (const auto& [path, failure] :
         {std::pair{(folder / "missing.out").string(),
                    std::string("cannot open the file: No such file or directory")},
          {(folder / "folder.xyz").string(), std::string("the path is a folder, not a file")}}) {
        MoleculeState state = HeldMolecule();
        const MoleculeState before = state;
        Log log;
        // A file that cannot be opened is reported in the returned result, with the reason in
        // Failure, whereas bad content is reported by an exception. The path is logged in this
        // case too, so the log shows which file was tried.
        const LoadResult result =
            LoadGeometryFile(state, path, XyzVariant::SymbolXYZ, log.Appender());
        EXPECT_EQ(result.Outcome, LoadOutcome::Unreadable);
        EXPECT_EQ(result.Failure, failure);
        EXPECT_THAT(log.lines, ElementsAre(path));
        EXPECT_TRUE(Fields(state) == Fields(before));
    }
}

// An input whose first line never ends, such as a link to /dev/zero, is refused once that line is
// longer than any real XYZ file's, not read to the size limit first.
TEST(LoadGeometryFile, AnXyzFirstLineWithoutEndIsRefusedAtOnce) {
    const auto folder = test::ScratchFolder();
    const std::string path = (folder / "zeros.xyz").string();
    // The device delivers zero bytes without end and never a line feed, so neither the end of the
    // line nor the end of the file can stop the reading. Only a limit can.
    std::filesystem::create_symlink("/dev/zero", path);
    // The empty optional leaves the layout to be recognised from the text; the other three name
    // it. All four ways must meet the same line limit.
    for (const std::optional<XyzVariant> variant :
         {std::optional<XyzVariant>{}, std::optional{XyzVariant::SymbolXYZ},
          std::optional{XyzVariant::NumberXYZ}, std::optional{XyzVariant::Abalone}}) {
        MoleculeState state = HeldMolecule();
        const MoleculeState before = state;
        // 8 << 20 is 8 MiB, well above the 1 MiB allowed for a line, so the line limit is reached
        // first and its message is the one expected.
        EXPECT_FORMAT_ERROR(LoadGeometryFile(state, path, variant, {}, 8 << 20),
                            "line 1 is longer than 1 MiB: this is not a geometry file");
        EXPECT_TRUE(Fields(state) == Fields(before));
        // A size limit no larger than the line's is what is said.
        EXPECT_FORMAT_ERROR(LoadGeometryFile(state, path, variant, {}, MaxXyzLineLength),
                            "the file is larger than 1 MiB, the most this program reads");
    }
}

struct MarkCase {
    const char* name;
    // The extension picks the reader, so it has to suit the text.
    const char* file;
    std::string text;  // without the mark
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MarkCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const MarkCase& c, std::ostream* out) {
    *out << c.name;
}

class ByteOrderMark : public ::testing::TestWithParam<MarkCase> {};

// A UTF-8 byte-order mark, as editors on Windows may write, changes nothing: the layout is
// recognised, the atoms and titles are those of the same file without it.
TEST_P(ByteOrderMark, IsSkipped) {
    const MarkCase& c = GetParam();
    const auto folder = test::ScratchFolder();
    // The marked copy goes into a folder of its own so that both files can have the same name; a
    // difference in format or title can then come only from the mark.
    std::filesystem::create_directories(folder / "marked");
    const std::string plainPath = (folder / c.file).string();
    const std::string markedPath = (folder / "marked" / c.file).string();
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the load below. Binary mode keeps the CR LF case byte for byte as written.
    std::ofstream(plainPath, std::ios::binary) << c.text;
    std::ofstream(markedPath, std::ios::binary) << "\xEF\xBB\xBF" << c.text;

    MoleculeState plain, marked;
    ASSERT_EQ(LoadGeometryFile(plain, plainPath, std::nullopt, {}).Outcome, LoadOutcome::Read);
    // Without this check, two loads that both found nothing would compare as equal and the test
    // would pass.
    ASSERT_GT(plain.AtomCount, 0);
    EXPECT_EQ(LoadGeometryFile(marked, markedPath, std::nullopt, {}).Outcome, LoadOutcome::Read);
    EXPECT_TRUE(Fields(marked) == Fields(plain));

    const std::vector<Structure> expected =
        ReadAllStructures(*OpenStructures(plainPath, StructureOptions{}));
    const std::vector<Structure> read =
        ReadAllStructures(*OpenStructures(markedPath, StructureOptions{}));
    // Stops the test on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t k = 0; k < read.size(); ++k) {
        EXPECT_EQ(read[k].Failure, "");
        EXPECT_EQ(read[k].Title, expected[k].Title);
        EXPECT_EQ(read[k].Atoms.Atoms, expected[k].Atoms.Atoms);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ByteOrderMark,
    ::testing::Values(MarkCase{"StandardXyz", "frames.xyz", "2\nwater\nO 0 0 0.1\nH 0 0.7 -0.4\n"},
                      MarkCase{"StandardXyzCrLf", "frames.xyz",
                               "2\r\nwater\r\nO 0 0 0.1\r\nH 0 0.7 -0.4\r\n"},
                      MarkCase{"SymbolRecords", "records.xyz", "O 0 0 0.1\nH 0 0.7 -0.4\n"},
                      MarkCase{"NumberRecords", "numbers.xyz", "8 0 0 0.1\n1 0 0.7 -0.4\n"},
                      MarkCase{"MobcalInput", "water.mfj",
                               "water\n1\n2\nang\nnone\n1.0\n0 0 0.1 16\n0 0.7 -0.4 1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadFile {
    const char* name;
    XyzVariant variant;
    // Read only when message is empty; rows that expect an error leave it at 0.
    int atoms;            // when the file loads
    std::string message;  // when it gives the conversion error
};

void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

class BadInput : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadInput, GivesAtomsOrTheErrorAndAFailureChangesNothing) {
    const BadFile& file = GetParam();
    const std::string path = test::TestDataPath(std::string("bad/") + file.name);
    // Reports a missing data file as such, before it can look like a fault in a reader.
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    MoleculeState state = HeldMolecule();
    const MoleculeState before = state;
    Log log;
    // An empty message means the load succeeds, which includes files that yield no atoms: an empty
    // or cut file can be Read with AtomCount 0, and the four held atoms are then gone.
    if (file.message.empty()) {
        EXPECT_EQ(LoadGeometryFile(state, path, file.variant, log.Appender()).Outcome,
                  LoadOutcome::Read);
        EXPECT_EQ(state.AtomCount, file.atoms);
        EXPECT_EQ(state.AtomicNumber.size(), static_cast<std::size_t>(file.atoms));
    } else {
        EXPECT_CONVERSION_ERROR(LoadGeometryFile(state, path, file.variant, log.Appender()),
                                file.message);
        // A bad field may come after good lines, so atoms already parsed must not reach the state
        // until the whole file has been read.
        EXPECT_TRUE(Fields(state) == Fields(before)) << "the failed load changed the state";
    }
    EXPECT_THAT(log.lines, ElementsAre(path));
}

constexpr auto Sym = XyzVariant::SymbolXYZ;
constexpr auto Num = XyzVariant::NumberXYZ;
constexpr auto Aba = XyzVariant::Abalone;
// The end of the conversion message, after the quoted field, for input whose field cannot be
// spelled out in the test.
const char* const NotReal = "' is not a valid floating point value";

INSTANTIATE_TEST_SUITE_P(
    Files, BadInput,
    ::testing::Values(
        // The end of the file cuts the only table, or the last one, short.
        BadFile{"gaussian-cut-in-table.log", Sym, 0, ""},
        BadFile{"gaussian-cut-in-last-table.log", Sym, 6, ""},
        BadFile{"gaussian-tab-separated.log", Sym, 0,
                "'1\t8\t0\t0.000000\t0.000000\t0.119262' is not a valid integer value"},
        BadFile{"gaussian-comma-decimals.out", Sym, 0,
                "'0,000000' is not a valid floating point value"},
        BadFile{"gaussian-non-integer-atomic-number.log", Sym, 0,
                "'8.0' is not a valid integer value"},
        // CRs alone end no line: the whole file is one data line after its own header.
        BadFile{"gaussian-cr-only.log", Sym, 0, "'Standard' is not a valid integer value"},
        BadFile{"gaussian-header-then-end.log", Sym, 3, ""},
        BadFile{"spartan-cut-after-header.txt", Sym, 0, ""},
        BadFile{"spartan-bad-coordinate.txt", Sym, 0,
                "'0.0000O0' is not a valid floating point value"},
        BadFile{"abalone-empty-line-inside.xyz", Aba, 0, "'' is not a valid floating point value"},
        BadFile{"abalone-cut-in-line.xyz", Aba, 0, "'' is not a valid floating point value"},
        BadFile{"abalone-comma-decimals.xyz", Aba, 0, "'0,0' is not a valid floating point value"},
        BadFile{"abalone-beyond-extended-range.xyz", Aba, 0,
                "'1e5000' is not a valid floating point value"},
        BadFile{"abalone-huge.xyz", Aba, 2, ""}, BadFile{"abalone-cr-only.xyz", Aba, 0, ""},
        BadFile{"abalone-ctrl-z.xyz", Aba, 2, ""},
        BadFile{"abalone-tab-separated.xyz", Aba, 0, "'' is not a valid floating point value"},
        BadFile{"numeric-bad-coordinate.xyz", Num, 0,
                "'-1.5x' is not a valid floating point value"},
        BadFile{"numeric-unknown-symbol.xyz", Sym, 0, "'Du' is not a valid integer value"},
        BadFile{"numeric-cut-in-record.xyz", Num, 0, "'' is not a valid floating point value"},
        // A UTF-8 byte-order mark before the first line is skipped.
        BadFile{"numeric-byte-order-mark.xyz", Sym, 3, ""},
        BadFile{"abalone-byte-order-mark.xyz", Aba, 3, ""}, BadFile{"empty.log", Sym, 0, ""},
        BadFile{"empty.txt", Sym, 0, ""}, BadFile{"empty.xyz", Sym, 0, ""},
        BadFile{"empty.xyz", Aba, 0, ""}, BadFile{"garbage.log", Sym, 0, ""},
        BadFile{"garbage.txt", Sym, 0, ""}),
    [](const auto& info) {
        // Test names must be unique and "empty.xyz" is listed twice, once for each of two
        // variants. The index keeps them apart, as 24_empty_xyz and 25_empty_xyz.
        std::string name = std::to_string(info.index) + "_" + info.param.name;
        // Every character that is not a letter or digit becomes an underscore, as GoogleTest
        // allows no dots or dashes in names. The cast matters because isalnum is undefined for
        // negative values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// A coordinate too large for a double is no error here: it becomes infinity with its sign kept,
// and the atom's other coordinates are unaffected. The table above has 1e5000 refused instead.
TEST(BadInput, HugeNumbersBecomeInfinity) {
    MoleculeState state;
    LoadGeometryFile(state, test::TestDataPath("bad/abalone-huge.xyz"), XyzVariant::Abalone, {});
    ASSERT_EQ(state.AtomCount, 2);
    EXPECT_EQ(state.X[0], HUGE_VAL);
    EXPECT_EQ(state.X[1], -HUGE_VAL);
    EXPECT_EQ(state.Y[1], 0.0);
}

// Random bytes hold no header for the block readers; the XYZ readers stop at the first field or
// token that does not convert.
TEST(BadInput, BinaryGarbageInTheXyzReaders) {
    const std::string path = test::TestDataPath("bad/garbage.xyz");
    // Only the end of the message is compared, since its start quotes bytes from the file. The
    // symbol and number layouts fail on an integer, Abalone on a floating point value.
    for (const auto& [variant, suffix] :
         {std::pair{XyzVariant::SymbolXYZ, std::string("' is not a valid integer value")},
          {XyzVariant::NumberXYZ, std::string("' is not a valid integer value")},
          {XyzVariant::Abalone, std::string(NotReal)}}) {
        MoleculeState state = HeldMolecule();
        const MoleculeState before = state;
        EXPECT_THAT([&] { LoadGeometryFile(state, path, variant, {}); },
                    ::testing::ThrowsMessage<ConversionError>(EndsWith(suffix)));
        EXPECT_TRUE(Fields(state) == Fields(before));
    }
}

}  // namespace
}  // namespace kestrane
