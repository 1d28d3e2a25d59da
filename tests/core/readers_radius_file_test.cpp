// Radius files: the lines they accept and the exact message of each fault.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TestData.h"
#include "readers/RadiusFile.h"
#include "readers_support.h"

namespace kestrane {
namespace {

using Radii = std::map<int, double>;

struct RadiusCase {
    const char* name;
    std::string text;
    Radii radii;
    std::string error;  // the message, when the text is refused
};

void PrintTo(const RadiusCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseRadius : public ::testing::TestWithParam<RadiusCase> {};

// An empty error marks an accepted text. The second argument becomes the set's Name, and the radii
// are compared exactly: 2.7 in the text and in the table convert to the same double.
TEST_P(ParseRadius, GivesItsRadiiOrItsError) {
    const RadiusCase& c = GetParam();
    if (c.error.empty()) {
        const RadiusSet set = ParseRadiusFile(c.text, "mine");
        EXPECT_EQ(set.Name, "mine");
        EXPECT_FALSE(set.AddsGasRadius);
        EXPECT_EQ(set.Radii, c.radii);
    } else {
        EXPECT_FORMAT_ERROR(ParseRadiusFile(c.text, "mine"), c.error);
    }
}

// A # starts a comment even without a space before it, as in fe 3.5#iron. A radius of zero is
// accepted, though a negative one is not. In the text with the byte order mark, the escape \xBF
// ends only because the N after it is no hexadecimal digit; a C there would become part of the
// escape.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ParseRadius,
    ::testing::Values(
        RadiusCase{"SymbolAndRadiusPerLine", "C 2.7\nH 2.2\n", {{6, 2.7}, {1, 2.2}}, ""},
        RadiusCase{"CommentsBlankLinesTabsAndAnyCase",
                   "# collision distances\n\n  c\t2.7   # carbon\nCL 3.1\n\t\nfe 3.5#iron\n",
                   {{6, 2.7}, {17, 3.1}, {26, 3.5}},
                   ""},
        RadiusCase{"CrlfByteOrderMarkAndNoFinalLineEnd",
                   "\xEF\xBB\xBFN 2.7\r\nO 2.70\r\nSi 2.95",
                   {{7, 2.7}, {8, 2.7}, {14, 2.95}},
                   ""},
        RadiusCase{"ElementsBeyondTheBuiltInTable",
                   "U 3.0\nOg 4\nHe 0\n",
                   {{92, 3.0}, {118, 4.0}, {2, 0.0}},
                   ""},
        RadiusCase{"NumberForms", "O .5\nN 1e0\nS +3.5E+0\n", {{8, 0.5}, {7, 1.0}, {16, 3.5}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Refused, ParseRadius,
    ::testing::Values(
        RadiusCase{"RadiusNotANumber",
                   "C 2.7\nH 2.2\n# next\nO abc\n",
                   {},
                   "line 4: radius 'abc' is not a number"},
        RadiusCase{"CommaDecimal", "C 2,7\n", {}, "line 1: radius '2,7' is not a number"},
        RadiusCase{"Infinity", "C inf\n", {}, "line 1: radius 'inf' is not a number"},
        RadiusCase{"NotANumberText", "C nan\n", {}, "line 1: radius 'nan' is not a number"},
        RadiusCase{"Negative", "C 2.7\nH -1\n", {}, "line 2: radius -1 is negative"},
        RadiusCase{"BeyondTheDoubleRange", "C 1e400\n", {}, "line 1: radius 1e400 is out of range"},
        RadiusCase{"UnknownSymbol", "C 2.7\nXx 2.0\n", {}, "line 2: 'Xx' is not an element symbol"},
        RadiusCase{"LabelInsteadOfSymbol", "C1 2.0\n", {}, "line 1: 'C1' is not an element symbol"},
        RadiusCase{"ThreeFields",
                   "C 2.7 3.0\n",
                   {},
                   "line 1: expected a symbol and a radius, found 3 fields"},
        RadiusCase{
            "OneField", "\nC2.7\n", {}, "line 2: expected a symbol and a radius, found 1 field"},
        RadiusCase{"GivenTwiceInAnotherCase",
                   "C 2.7\nc 2.9\n",
                   {},
                   "line 2: C is given twice (first on line 1)"},
        RadiusCase{"Empty", "", {}, "the radius file holds no radii"},
        RadiusCase{"OnlyComments", "# none yet\n\n   \n", {}, "the radius file holds no radii"},
        RadiusCase{
            "ControlCharacter", "C 2.7\nH 2.2\x1A", {}, "line 2: the file is not text (byte 0x1A)"},
        RadiusCase{"LongTokenIsCut",
                   "C " + std::string(100, '9') + "x\n",
                   {},
                   "line 1: radius '" + std::string(40, '9') + "...' is not a number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadRadiusFile, FixtureIsNamedByItsPath) {
    const std::string path = test::TestDataPath("radii/helium.txt");
    const RadiusSet set = ReadRadiusFile(path);
    // ReadRadiusFile uses the path as the set's name, where ParseRadiusFile takes the name from
    // its caller.
    EXPECT_EQ(set.Name, path);
    EXPECT_EQ(set.Radii, (Radii{{1, 2.2}, {6, 2.7}, {7, 2.7}, {8, 2.7}, {17, 3.1}, {26, 3.5}}));
}

TEST(ReadRadiusFile, BadFixtures) {
    const std::pair<const char*, const char*> cases[] = {
        {"radii/bad/duplicate.txt", "line 7: C is given twice (first on line 2)"},
        {"radii/bad/nul-byte.txt", "line 2: the file is not text (byte 0x00)"},
    };
    for (const auto& [file, message] : cases)
        EXPECT_FORMAT_ERROR(ReadRadiusFile(test::TestDataPath(file)), message);
}

TEST(ReadRadiusFile, UnreadableFileNamesThePathAndTheReason) {
    const auto folder = test::ScratchFolder();
    const std::string missing = (folder / "absent.txt").string();
    EXPECT_FORMAT_ERROR(ReadRadiusFile(missing),
                        "cannot open '" + missing + "': No such file or directory");
    // On Linux a folder can be opened for reading and fails only at the read itself, with EISDIR;
    // this is why the message says cannot read, and not cannot open as for the missing file.
    EXPECT_FORMAT_ERROR(ReadRadiusFile(folder.string()),
                        "cannot read '" + folder.string() + "': Is a directory");
}

}  // namespace
}  // namespace kestrane
