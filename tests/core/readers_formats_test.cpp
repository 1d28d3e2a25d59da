// Each reader on small texts: its layout, the mended rules and its errors.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestData.h"
#include "readers/FormatTable.h"
#include "readers/GeometryReaders.h"
#include "readers/StructureStream.h"
#include "readers_support.h"

namespace kestrane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Ends in its own line break, so its size is that of a whole line. The tests that cut a table
// short subtract this size to find where the closing line begins.
const char* const Dashes =
    " ---------------------------------------------------------------------\n";

// Builds a table with three lines of dashes: above the column titles, below them and after the
// last row. The last one closes the table, and it has to stay the final text added, because
// callers drop it by cutting that many characters off the end. The title gets a colon here, so it
// is passed without one.
std::string GaussianTable(std::string_view title, const std::vector<std::string>& rows) {
    std::string text = "                         " + std::string(title) + ":\n";
    text += Dashes;
    text += " Center     Atomic      Atomic             Coordinates (Angstroms)\n";
    text += " Number     Number       Type             X           Y           Z\n";
    text += Dashes;
    for (const auto& row : rows) text += row + "\n";
    text += Dashes;
    return text;
}

std::string Standard(const std::vector<std::string>& rows) {
    return GaussianTable("Standard orientation", rows);
}

// The same table under the other title. The cases below show that these tables count when the text
// holds no standard orientation, and that the last of them is then the one taken.
std::string Input(const std::vector<std::string>& rows) {
    return GaussianTable("Input orientation", rows);
}

// Expects text with bare LF line ends; a CR LF already there would become CR CR LF.
std::string CrLf(std::string text) {
    // The insertion moves the LF one place on, so the search must resume two places later or it
    // would find the same LF for ever. In "a\nb" the LF is at 1, the text becomes "a\r\nb" and the
    // search goes on from 3, at the b.
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2)
        text.insert(at, "\r");
    return text;
}

// Rows as Gaussian 98 and later print them, with the atomic type column.
const std::vector<std::string> SixColumnWater = {
    "      1          8           0        0.000000    0.000000    0.119262",
    "      2          1           0        0.000000    0.763239   -0.477047",
    "      3          1           0        0.000000   -0.763239   -0.477047"};
// The same rows as Gaussian 94 and Gaussian 03 with symm=follow print them.
const std::vector<std::string> FiveColumnWater = {
    "    1          8                0.000000    0.000000    0.119262",
    "    2          1                0.000000    0.763239   -0.477047",
    "    3          1                0.000000   -0.763239   -0.477047"};
// What both water tables above must give. The centre number and the atomic type leave no trace in
// the result, which is why one expected value serves the five-column and the six-column rows.
const Geometry Water = {
    {8, 0.0, 0.0, 0.119262}, {1, 0.0, 0.763239, -0.477047}, {1, 0.0, -0.763239, -0.477047}};

// One text with its expected outcome. When an error is given, the test does not look at the atoms,
// so those cases leave them empty. A text that must read as no atoms has both fields empty.
struct ReadCase {
    const char* name;
    GeometryFormat format;
    std::string text;
    Geometry atoms;
    std::string error;  // the conversion error's message, when one is expected
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of ReadCase. Without it a failure would show the bytes of the struct instead of
// the case's name.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

// Holds no state of its own. The four suites instantiated below share it and its one test body, so
// a new format needs just another list of cases.
class ReadText : public ::testing::TestWithParam<ReadCase> {};

// An empty error means that the text must be read and the atoms must match in number, order and
// value. Otherwise the conversion must fail with the message given.
TEST_P(ReadText, GivesItsAtomsOrItsError) {
    const ReadCase& c = GetParam();
    if (c.error.empty())
        EXPECT_EQ(ReadGeometryText(c.text, c.format), c.atoms);
    else
        EXPECT_CONVERSION_ERROR(ReadGeometryText(c.text, c.format), c.error);
}

// GoogleTest builds the test's name from this, so a case name may hold just letters and digits and
// must be unique within its suite. The same name may occur in two suites, as NoHeaderGivesNoAtoms
// does, because the suite's prefix tells them apart.
std::string Name(const ::testing::TestParamInfo<ReadCase>& info) {
    return info.param.name;
}

// Rows of five or six tokens read alike in these two formats. Rows of seven tokens tell them
// apart, as the cases SevenTokensKeepTheLogLayout and SevenTokensKeepTheOutLayout show.
constexpr auto Log = GeometryFormat::GaussianLog;
constexpr auto Out = GeometryFormat::GaussianOut;

// The number of tokens in a row decides where the coordinates start: at the third token of five,
// at the fourth of six. With seven, the format decides: from "1 6 0 1.5 2.5 3.5 99" the log layout
// takes 1.5, 2.5, 3.5 and the out layout 0, 1.5, 2.5. A missing token is converted as an empty
// string, hence the '' in the messages. A table cut short by the end of the text is dropped, while
// a short row with other text after its table is an error.
INSTANTIATE_TEST_SUITE_P(
    Gaussian, ReadText,
    ::testing::Values(
        ReadCase{"SixColumnsAsLog", Log, Standard(SixColumnWater), Water, ""},
        ReadCase{"SixColumnsAsOut", Out, Standard(SixColumnWater), Water, ""},
        ReadCase{"FiveColumnsAsLog", Log, Standard(FiveColumnWater), Water, ""},
        ReadCase{"FiveColumnsAsOut", Out, Standard(FiveColumnWater), Water, ""},
        ReadCase{"LastTableWinsAcrossLayouts", Log,
                 "opt\n" +
                     Standard({"      1          6           0        1.0  2.0  3.0",
                               "      2          6           0        4.0  5.0  6.0",
                               "      3          6           0        7.0  8.0  9.0",
                               "      4          6           0        7.0  8.0  9.0"}) +
                     " Rotational constants (GHZ):  1.1  2.2  3.3\n" + Standard(FiveColumnWater) +
                     " Normal termination of Gaussian 03\n",
                 Water, ""},
        ReadCase{"NoHeaderGivesNoAtoms", Log, "Entering Link 1\n 1 6 0 1.0 2.0 3.0\n", {}, ""},
        ReadCase{"HeaderIsCaseSensitive",
                 Log,
                 GaussianTable("standard orientation", SixColumnWater),
                 {},
                 ""},
        ReadCase{
            "OnlyInputOrientationGivesTheLastInputTable", Log,
            Input({"      1          6           0        9.0  9.0  9.0"}) + Input(SixColumnWater),
            Water, ""},
        ReadCase{"StandardOrientationWinsOverALaterInputTable", Out,
                 Input({"      1          6           0        9.0  9.0  9.0"}) +
                     Standard(SixColumnWater) +
                     Input({"      1          6           0        9.0  9.0  9.0"}),
                 Water, ""},
        ReadCase{"HeaderAtTheEndKeepsTheLastCompleteTable", Log,
                 Standard(SixColumnWater) + "                         Standard orientation:\n" +
                     Dashes + " Center     Atomic      Atomic             Coordinates\n",
                 Water, ""},
        ReadCase{"HeaderWithoutDataGivesNoAtoms",
                 Log,
                 "                         Standard orientation:",
                 {},
                 ""},
        ReadCase{"SevenTokensKeepTheLogLayout",
                 Log,
                 Standard({"      1          6           0        1.5  2.5  3.5  99"}),
                 {{6, 1.5, 2.5, 3.5}},
                 ""},
        ReadCase{"SevenTokensKeepTheOutLayout",
                 Out,
                 Standard({"      1          6           0        1.5  2.5  3.5  99"}),
                 {{6, 0.0, 1.5, 2.5}},
                 ""},
        ReadCase{"FourTokensAsLog",
                 Log,
                 Standard({"      1          6      1.5  2.5"}),
                 {},
                 "'' is not a valid floating point value"},
        ReadCase{"FourTokensAsOut",
                 Out,
                 Standard({"      1          6      1.5  2.5"}),
                 {},
                 "'' is not a valid floating point value"},
        // A job still running or killed: the end of the file cuts the last table short.
        ReadCase{"OnlyTableCutOffBeforeItsEndGivesNoAtoms",
                 Log,
                 Standard(SixColumnWater)
                     .substr(0, Standard(SixColumnWater).size() - std::string(Dashes).size()),
                 {},
                 ""},
        ReadCase{"TableCutShortInTheMiddleOfTheFileIsAnError",
                 Log,
                 Standard(SixColumnWater) +
                     Standard({SixColumnWater[0], "      2          1           0        0.0"}) +
                     " Rotational constants (GHZ):  1.1  2.2  3.3\n",
                 {},
                 "'' is not a valid floating point value"},
        ReadCase{"TabsMakeOneToken",
                 Log,
                 Standard({"1\t8\t0\t0.0\t0.0\t0.1"}),
                 {},
                 "'1\t8\t0\t0.0\t0.0\t0.1' is not a valid integer value"},
        ReadCase{"AtomicNumberMustBeWhole",
                 Out,
                 Standard({"    1     6.0    1.0  2.0  3.0"}),
                 {},
                 "'6.0' is not a valid integer value"},
        ReadCase{"CommaIsNoDecimalSeparator",
                 Log,
                 Standard({"      1          8           0        0,5    0.0    0.0"}),
                 {},
                 "'0,5' is not a valid floating point value"}),
    Name);

constexpr auto Spartan = GeometryFormat::Spartan;
// Ends with the empty line that separates the column titles from the atoms, so a case can append
// its first row directly.
const std::string SpartanHeader =
    "                    Cartesian Coordinates (Angstroms)\n"
    "   Atom            X             Y             Z\n\n";

// A row holds an index, a symbol, a label and three coordinates. The index is absent from the
// result but must still be a whole number, so "1a" is an error. A line too short to be a row ends
// the block, even one of blanks, and what follows is not converted: the bad line in
// ShortLineEndsTheBlock raises nothing. An unknown symbol is no error here and gives the atomic
// number 0.
INSTANTIATE_TEST_SUITE_P(
    Spartan, ReadText,
    ::testing::Values(
        ReadCase{"SymbolGivesTheElementAndTheLabelIsSkipped",
                 Spartan,
                 SpartanHeader + "   1  C     C1         0.100000     -0.200000      0.300000\n"
                                 "   2 Cl    Cl1         1.000000      2.000000      3.000000\n\n",
                 {{6, 0.1, -0.2, 0.3}, {17, 1.0, 2.0, 3.0}},
                 ""},
        ReadCase{"ShortLineEndsTheBlock",
                 Spartan,
                 SpartanHeader + "   1  O     O1         0.0 0.0 0.0\n"
                                 "  \n   2  H     H1    bad line after the block\n",
                 {{8, 0.0, 0.0, 0.0}},
                 ""},
        ReadCase{"NoHeaderGivesNoAtoms", Spartan, "   1  C     C1    0.0 0.0 0.0\n", {}, ""},
        ReadCase{"UnknownSymbolIsZero",
                 Spartan,
                 SpartanHeader + "   1 Xx    X1    1.0 2.0 3.0\n",
                 {{0, 1.0, 2.0, 3.0}},
                 ""},
        ReadCase{"BadCoordinate",
                 Spartan,
                 SpartanHeader + "   1  C     C1    1.0 2.0 3.0x\n",
                 {},
                 "'3.0x' is not a valid floating point value"},
        ReadCase{"BadIndex",
                 Spartan,
                 SpartanHeader + "  1a  C     C1    1.0 2.0 3.0\n",
                 {},
                 "'1a' is not a valid integer value"}),
    Name);

constexpr auto Abalone = GeometryFormat::Abalone;

// The first two lines are skipped whatever they hold, so "O 1 2 3 and a title" makes no atom. The
// count does not limit the reading: in SecondFrameCountLine it is 1, yet reading goes on to the
// second "1", which has no coordinates and fails. Blank lines are dropped at the end of the text
// but are an error between atoms. Tokens are split at spaces and not at tabs, so
// "C\t1.0\t2.0\t3.0" is a symbol field with no coordinates after it.
INSTANTIATE_TEST_SUITE_P(
    Abalone, ReadText,
    ::testing::Values(
        ReadCase{"HeaderLinesHoldAnything",
                 Abalone,
                 "2\nO 1 2 3 and a title\nO 0.0 0.0 0.5\nc 1 2 3\n",
                 {{8, 0.0, 0.0, 0.5}, {6, 1.0, 2.0, 3.0}},
                 ""},
        ReadCase{"SymbolsByLeadingLettersAnyCase",
                 Abalone,
                 "4\n\nCL 0 0 0\nFe1 0 0 0\nSi 0 0 0\nXx 0 0 0\n",
                 {{17, 0, 0, 0}, {26, 0, 0, 0}, {14, 0, 0, 0}, {0, 0, 0, 0}},
                 ""},
        ReadCase{"ExtraColumnsIgnored",
                 Abalone,
                 "1\nq\nN   29.95   27.43   19.18   0.1592\n",
                 {{7, 29.95, 27.43, 19.18}},
                 ""},
        ReadCase{"TwoLinesOnly", Abalone, "1\ntitle\n", {}, ""},
        ReadCase{"TrailingBlankLinesMakeNoAtom",
                 Abalone,
                 "1\nt\r\nH 1 2 3\r\n\r\n   \n\t\n",
                 {{1, 1.0, 2.0, 3.0}},
                 ""},
        ReadCase{"EmptyLineInside",
                 Abalone,
                 "2\nt\nH 1 2 3\n\nH 1 2 3\n",
                 {},
                 "'' is not a valid floating point value"},
        ReadCase{
            "ShortLine", Abalone, "1\nt\nH 1 2\n", {}, "'' is not a valid floating point value"},
        ReadCase{"SecondFrameCountLine",
                 Abalone,
                 "1\nt\nHe 1 2 3\n1\nt\nHe 1 2 3\n",
                 {},
                 "'' is not a valid floating point value"},
        ReadCase{"TabsMakeOneToken",
                 Abalone,
                 "1\nt\nC\t1.0\t2.0\t3.0\n",
                 {},
                 "'' is not a valid floating point value"}),
    Name);

constexpr auto Symbol = GeometryFormat::SymbolXyz;
// The cases that do not turn on a symbol in the first field are spread over this format and the
// one above, since both read records of numbers by the same rules.
constexpr auto Number = GeometryFormat::NumberXyz;

// A record is four fields split by any white space, line ends included, after which the rest of
// the line is skipped. So "6 0.0\n0.0 0.0\n" is one atom, and "extra words" after a full record is
// dropped. Unlike the Spartan and Abalone cases, an unknown symbol is an error here: a field that
// names no element is converted as a whole number, and 'Xx' fails as one.
INSTANTIATE_TEST_SUITE_P(
    NumericXyz, ReadText,
    ::testing::Values(
        ReadCase{"OneRecordPerLine",
                 Number,
                 "6 0.0 0.0 0.0\n1 1.09 0.0 0.0\n",
                 {{6, 0, 0, 0}, {1, 1.09, 0, 0}},
                 ""},
        ReadCase{"RecordSpansLines", Number, "6 0.0\n0.0 0.0\n", {{6, 0, 0, 0}}, ""},
        ReadCase{"AnyWhiteSpaceSeparates",
                 Symbol,
                 "\n\n8\t1.5   -2.0\r\n0.25",
                 {{8, 1.5, -2.0, 0.25}},
                 ""},
        ReadCase{"SymbolsInTheFirstField",
                 Symbol,
                 "C 0 0 0\nCl 1 0 0\nc 2 0 0\n",
                 {{6, 0, 0, 0}, {17, 1, 0, 0}, {6, 2, 0, 0}},
                 ""},
        ReadCase{"RestOfTheLineIgnored",
                 Number,
                 "6 0 0 0 extra words\n1 1 0 0",
                 {{6, 0, 0, 0}, {1, 1, 0, 0}},
                 ""},
        ReadCase{
            "TrailingWhiteSpaceMakesNoAtom", Symbol, "6 0 0 0\n  \n\t\r\n\n ", {{6, 0, 0, 0}}, ""},
        ReadCase{"OnlyWhiteSpace", Symbol, " \n\t\n", {}, ""},
        // A CR alone does not end a line, so skipping the rest of the record's line skips it all.
        ReadCase{"CrOnlyLineEnds", Symbol, "6 0 0 0\r1 1 0 0\r", {{6, 0, 0, 0}}, ""},
        ReadCase{"BadCoordinate",
                 Number,
                 "6 -1.5x 0 0\n",
                 {},
                 "'-1.5x' is not a valid floating point value"},
        ReadCase{"CommaIsNoDecimalSeparator",
                 Number,
                 "6 0,5 0 0\n",
                 {},
                 "'0,5' is not a valid floating point value"},
        ReadCase{"UnknownSymbol", Symbol, "Xx 0 0 0\n", {}, "'Xx' is not a valid integer value"},
        ReadCase{"FractionalAtomicNumber",
                 Symbol,
                 "6.0 0 0 0\n",
                 {},
                 "'6.0' is not a valid integer value"},
        ReadCase{
            "RecordCutShort", Number, "6 1.0 2.0", {}, "'' is not a valid floating point value"},
        ReadCase{"CoordinateBeyondExtendedRange",
                 Symbol,
                 "6 1e5000 0 0",
                 {},
                 "'1e5000' is not a valid floating point value"}),
    Name);

// Numbers are accepted over the range of the extended type and then narrowed to double. A double
// ends near 1.8e308, so 1e400 becomes infinite and 1e-400 becomes zero without an error. The value
// 1e5000 in the suite above lies beyond the extended range too, and is refused.
TEST(NumericXyz, HugeCoordinateWithinExtendedRangeIsInfinite) {
    const Geometry atoms = ReadGeometryText("6 1e400 -1e400 1e-400\n", GeometryFormat::SymbolXyz);
    // Stops the test here when the count is wrong, since indexing an empty result would be
    // undefined.
    ASSERT_EQ(atoms.size(), 1u);
    EXPECT_EQ(atoms[0].X, HUGE_VAL);
    EXPECT_EQ(atoms[0].Y, -HUGE_VAL);
    EXPECT_EQ(atoms[0].Z, 0.0);
}

// The line-based layout must narrow numbers by the same rule as the records. The empty second line
// is the comment line, which may hold nothing.
TEST(Abalone, HugeCoordinateWithinExtendedRangeIsInfinite) {
    const Geometry atoms = ReadGeometryText("1\n\nC 1e400 0 0\n", GeometryFormat::Abalone);
    ASSERT_EQ(atoms.size(), 1u);
    EXPECT_EQ(atoms[0].X, HUGE_VAL);
}

TEST(ReadGeometryText, CtrlZEndsTheTextInEveryFormat) {
    // The literal is split in two because a hexadecimal escape takes in every hex digit that
    // follows it: written as one, "\x1A1" would be a single escape of three digits. The text after
    // the Ctrl-Z would give an extra atom or an error if it were read.
    const std::string garbage =
        "\x1A"
        "1 1 0 9 9 9\nC garbage\n";
    EXPECT_EQ(ReadGeometryText("6 1 2 3\n" + garbage, GeometryFormat::NumberXyz),
              Geometry({{6, 1, 2, 3}}));
    // The Ctrl-Z follows the last coordinate with no line end between them, so it has to end the
    // token as well: the field must read as "3".
    EXPECT_EQ(ReadGeometryText("1\nt\nC 1 2 3" + garbage, GeometryFormat::Abalone),
              Geometry({{6, 1, 2, 3}}));
    // The table after the Ctrl-Z would be the last one.
    EXPECT_EQ(
        ReadGeometryText(Standard(SixColumnWater) + garbage +
                             Standard({"      1          6           0        9.0  9.0  9.0"}),
                         Log),
        Water);
}

// The end of the file cuts the last table short, wherever the cut falls: the last complete table
// before it stands. Both kinds of table, and either layout.
TEST(ReadGaussian, TableCutShortByTheEndOfTheFileKeepsTheCompleteTableBefore) {
    // This complete table has other atoms than the one that is cut. A result of water, of part of
    // it or of nothing therefore shows that the cut table was used or that the complete one was
    // lost.
    const std::string before = Standard({"      1          6           0        1.0  2.0  3.0"});
    const Geometry carbon = {{6, 1.0, 2.0, 3.0}};
    const std::string last = Standard(SixColumnWater);
    // The start of the first data row, just after the dashes below the column titles. The spaces
    // around the digit keep the search from stopping at a digit inside a number.
    const std::size_t rowsStart = last.find("      1 ");
    // The start of the closing dashes. One character less also drops the line end of the last row,
    // and ten more leave an unfinished line of dashes.
    const std::size_t endDashes = last.size() - std::string(Dashes).size();
    // Offsets from here fall inside the third row. Its type column ends after 30 characters and
    // its first coordinate starts after 38, so a cut at 37 leaves blanks after the type, and one
    // at 44 leaves "0.0000" of "0.000000".
    const std::size_t thirdRow = last.find("      3 ");
    struct Cut {
        const char* where;
        std::string text;
    };
    // Each text keeps the title and the column titles, so the reader does start on the second
    // table and has to give it up. The last case converts the line ends first and then removes one
    // character, which leaves the text ending in a lone CR.
    const Cut cuts[] = {
        {"after the header's dashes", last.substr(0, rowsStart)},
        {"after a row's line end", last.substr(0, thirdRow)},
        {"after the last row, before the end dashes", last.substr(0, endDashes)},
        {"after the last row without its line end", last.substr(0, endDashes - 1)},
        {"inside a row's numbers", last.substr(0, thirdRow + 44)},
        {"after the type column", last.substr(0, thirdRow + 37)},
        {"inside the closing dashes", last.substr(0, endDashes + 10)},
        {"then blank lines", last.substr(0, thirdRow + 44) + "\n\n  \n"},
        {"with CR LF line ends", CrLf(last.substr(0, thirdRow + 44))},
        {"between CR and LF",
         CrLf(last.substr(0, thirdRow)).substr(0, CrLf(last.substr(0, thirdRow)).size() - 1)},
    };
    for (const Cut& cut : cuts) {
        // Adds the place of the cut to each failure, since the checks below are the same for every
        // entry.
        SCOPED_TRACE(cut.where);
        EXPECT_EQ(ReadGeometryText(before + cut.text, Log), carbon);
        EXPECT_EQ(ReadGeometryText(before + cut.text, Out), carbon);
        // Without a standard orientation (a NoSymm run) the input tables are read the same way.
        std::string input = before + cut.text;
        // Renames both titles, the complete table's and the cut one's. If one standard title
        // stayed, the standard tables would win and the input tables would go untested. The
        // position need not move past the replacement, because "Input" does not contain the word
        // searched for. The 8 is the length of "Standard".
        for (std::size_t at = 0; (at = input.find("Standard", at)) != std::string::npos;)
            input.replace(at, 8, "Input");
        EXPECT_EQ(ReadGeometryText(input, Log), carbon);
    }
}

// Builds the same thousand atoms as a Gaussian table and as an XYZ text. Each x is the atom's
// number plus a half, so a lost, doubled or shifted atom shows in the value.
TEST(ReadGeometryText, MoreThanTwoHundredAtoms) {
    std::vector<std::string> rows;
    std::string xyz = "1000\ngenerated\n";
    for (int i = 1; i <= 1000; ++i) {
        // Six tokens, so the coordinates start at the fourth. The column widths differ from those
        // of a real table, which does not matter to a reader that splits at spaces.
        rows.push_back("  " + std::to_string(i) + "  6  0  " + std::to_string(i) + ".5  0.0  -1.0");
        xyz += "C " + std::to_string(i) + ".5 0.0 -1.0\n";
    }
    // The first element spells out its pair type, and the second, given in bare braces, takes its
    // type from it.
    for (const auto& [format, text] : {std::pair{Log, Standard(rows)}, {Abalone, xyz}}) {
        const Geometry atoms = ReadGeometryText(text, format);
        ASSERT_EQ(atoms.size(), 1000u);
        // Index 200 is atom number 201, hence 201.5; likewise index 999 is atom 1000 with 1000.5.
        EXPECT_EQ(atoms[200], (AtomRecord{6, 201.5, 0.0, -1.0}));
        EXPECT_EQ(atoms[999], (AtomRecord{6, 1000.5, 0.0, -1.0}));
    }
}

// ElementsAre fixes the number and the order of the atoms as well as their values, so atoms kept
// from an earlier block would fail the match.
TEST(ReadGeometryText, SpartanExportsWrittenByHand) {
    // CRLF line ends and two blocks of an optimisation: the last block gives the molecule.
    EXPECT_THAT(ReadGeometryFixture(test::TestDataPath("spartan/chloromethane.txt"), Spartan),
                ElementsAre(AtomRecord{6, 0.0, 0.0, -1.141352}, AtomRecord{17, 0.0, 0.0, 0.661748},
                            AtomRecord{1, 1.034519, 0.0, -1.483157},
                            AtomRecord{1, -0.517260, 0.895921, -1.483157},
                            AtomRecord{1, -0.517260, -0.895921, -1.483157}));
    // A block that the end of the file follows directly ends at the empty line read there.
    EXPECT_THAT(
        ReadGeometryFixture(test::TestDataPath("spartan/water-ends-in-block.txt"), Spartan),
        ElementsAre(AtomRecord{8, 0.0, 0.0, 0.119262}, AtomRecord{1, 0.0, 0.763239, -0.477047},
                    AtomRecord{1, 0.0, -0.763239, -0.477047}));
}

// Whether the row reads the file whole or streams it, and whatever the layout, a file that cannot
// be opened is a failure that says why, never a file of no atoms.
TEST(OpenStructures, AFileOrFolderThatCannotBeOpenedSaysWhyInEveryFormat) {
    const auto folder = test::ScratchFolder();
    for (const FormatEntry& entry : FileFormats())
        for (const FormatExtension& extension : entry.Extensions) {
            // Carries an extension of the row, so that the failure comes from opening the file and
            // not from an unknown extension.
            const std::string missing =
                (folder / "missing").string() + std::string(extension.Extension);
            // A folder named like a file of the format: the extension alone would lead to a
            // reader, so the folder itself has to be noticed.
            const auto directory = folder / ("folder" + std::string(extension.Extension));
            std::filesystem::create_directory(directory);
            // The first element stays at its defaults, with no layout given. A row whose readers
            // have three layouts is therefore tried four times, any other row once.
            std::vector<StructureOptions> options(1);
            for (const FormatReader& reader : entry.Readers)
                if (reader.Layout) options.emplace_back().Variant = reader.Layout;
            for (const StructureOptions& option : options) {
                SCOPED_TRACE(missing + (option.Variant ? " in a layout given" : ""));
                // The end of the message is the system's own text for a file that does not exist.
                EXPECT_FORMAT_ERROR(OpenStructures(missing, option),
                                    "cannot open the file: No such file or directory");
                EXPECT_FORMAT_ERROR(OpenStructures(directory.string(), option),
                                    "the path is a folder, not a file");
            }
        }
}

// The expected notes pair an atom's position, counted from 1, with its field. The count of atoms
// includes the unknown ones, because they keep their place.
struct UnknownCase {
    const char* name;
    GeometryFormat format;
    std::string text;
    std::size_t atoms;
    std::vector<UnknownAtom> unknown;
};

// Atoms that name no element of the 82-row table keep their place and are noted with their field
// as written; only the last Gaussian table counts.
TEST(ReadFileAtoms, NotesTheAtomsOfNoKnownElementAsWritten) {
    // In the first case the carbon is second and known, so positions 1, 3 and 4 are noted. "Xx1"
    // is noted whole, digit included. In the MOBCAL case the file holds masses, and 238.03 is
    // noted as "U" rather than as the number.
    const UnknownCase cases[] = {
        {"standard XYZ: uranium, a lone pair, an unknown symbol",
         Abalone,
         "4\n\nU 0 0 0\nC 1 0 0\nLP 2 0 0\nXx1 3 0 0\n",
         4,
         {{1, "U"}, {3, "LP"}, {4, "Xx1"}}},
        {"numeric records: numbers outside the table",
         Number,
         "92 0 0 0\n6 1 0 0\n0 2 0 0\n",
         3,
         {{1, "92"}, {3, "0"}}},
        {"Spartan: a dummy atom",
         Spartan,
         SpartanHeader + "   1  C     C1    0.0 0.0 0.0\n   2  X     X1    1.0 0.0 0.0\n",
         2,
         {{2, "X"}}},
        {"Gaussian: the last table's atoms",
         Log,
         Standard({"      1         92           0        0.0  0.0  0.0"}) +
             Standard({"      1          6           0        0.0  0.0  0.0",
                       "      2          0           0        1.0  0.0  0.0",
                       "      3         -1           0        2.0  0.0  0.0"}),
         3,
         {{2, "0"}, {3, "-1"}}},
        {"Gaussian: an earlier table's atoms do not count",
         Out,
         Standard({"      1         92           0        0.0  0.0  0.0"}) +
             Standard(SixColumnWater),
         3,
         {}},
        {"MOBCAL input: by the symbol of the element its mass names",
         GeometryFormat::Mfj,
         "uranium carbide\n1\n2\nang\nnone\n1.0\n0 0 0 12.011\n1 0 0 238.03\n",
         2,
         {{2, "U"}}},
        {"known elements only", Log, Standard(SixColumnWater), 3, {}},
    };
    for (const UnknownCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FileAtoms read = ReadFileAtoms(c.text, c.format);
        EXPECT_EQ(read.Atoms.size(), c.atoms);
        // Taking notes must not change the atoms: both functions have to give the same list for
        // the same text.
        EXPECT_EQ(read.Atoms, ReadGeometryText(c.text, c.format));
        EXPECT_EQ(read.UnknownAtoms, c.unknown);
    }
}

// The format is empty where the extension has no reader. The extension is expected in capitals,
// with its dot.
struct ExtensionCase {
    const char* path;
    std::string extension;
    std::optional<GeometryFormat> format;  // with the variant SymbolXYZ
};

// The extension starts at the last dot of the file's name, so "a.log.bak" gives ".BAK". Dots in
// folder names do not count, whether the folders are split by slashes or by backslashes:
// "C:\runs.v2\job" has none. A name ending in a dot has the extension ".", which is not the same
// as having no extension.
TEST(FormatOfPath, ExtensionsInAnyLetterCase) {
    const ExtensionCase cases[] = {
        {"mol.xyz", ".XYZ", GeometryFormat::SymbolXyz},
        {"/data/MOL.Log", ".LOG", Log},
        {"a.OuT", ".OUT", Out},
        {"export.TXT", ".TXT", Spartan},
        {"a.log.bak", ".BAK", std::nullopt},
        {"g94-tms.gal", ".GAL", std::nullopt},
        {"/data.d/noextension", "", std::nullopt},
        {"C:\\runs.v2\\job", "", std::nullopt},
        {"C:\\runs\\job.log", ".LOG", Log},
        {"trailingdot.", ".", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpperExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(FormatOfPath(c.path, XyzVariant::SymbolXYZ), c.format) << c.path;
    }
    // The same extension leads to another format when the variant changes, so the caller has to
    // settle the variant before the format is known.
    EXPECT_EQ(FormatOfPath("m.Xyz", XyzVariant::NumberXYZ), GeometryFormat::NumberXyz);
    EXPECT_EQ(FormatOfPath("m.xyz", XyzVariant::Abalone), GeometryFormat::Abalone);
}

// Here the extension keeps its letter case, '.Sdf', unlike the result of UpperExtension. A
// trailing dot counts as an unknown extension '.', and a dot in a folder's name still counts as
// none.
TEST(NoReaderMessage, QuotesTheExtensionAsWritten) {
    // The part that the messages share, colon included. It names every extension, so a row added
    // to the table of formats changes this text and the lists near the end of these tests.
    const std::string expected =
        ": expected .log, .out, .txt, .xyz, .mfj, .mjf, .pdb, .ent, .cif, .mmcif or .pqr (PDB and "
        "mmCIF also gzipped, .gz)";
    EXPECT_EQ(NoReaderMessage("/data/1UBQ.Sdf"), "unknown extension '.Sdf'" + expected);
    EXPECT_EQ(NoReaderMessage("/data.d/1ubq"), "no extension" + expected);
    EXPECT_EQ(NoReaderMessage("C:\\runs.v2\\job"), "no extension" + expected);
    EXPECT_EQ(NoReaderMessage("trailingdot."), "unknown extension '.'" + expected);
}

// The first line is judged by itself, with blanks and a CR around the number ignored. "3 atoms"
// and "3.0" are not a single whole number, and an empty first line is not skipped, so "\n3\n" is
// no standard layout. No case here expects NumberXYZ: a first line such as "6 0.0 0.0 0.0" gives
// SymbolXYZ, whose first field may be a number too.
TEST(DetectXyzVariant, OneWholeNumberOnTheFirstLineIsTheStandardLayout) {
    const std::pair<const char*, XyzVariant> cases[] = {
        {"3\nwater\nO 0 0 0\n", XyzVariant::Abalone},
        {"   64  \n comment\n", XyzVariant::Abalone},
        {"41\r\n\tEnergy: 1\r\n", XyzVariant::Abalone},
        {"6 0.0 0.0 0.0\n", XyzVariant::SymbolXYZ},
        {"C 0.0 0.0 0.0\n", XyzVariant::SymbolXYZ},
        {"3 atoms\n", XyzVariant::SymbolXYZ},
        {"3.0\n", XyzVariant::SymbolXYZ},
        {"\n3\n", XyzVariant::SymbolXYZ},
        {"", XyzVariant::SymbolXYZ},
    };
    for (const auto& [text, variant] : cases) EXPECT_EQ(DetectXyzVariant(text), variant) << text;
}

// ---- the table of formats ---------------------------------------------------------------------

constexpr XyzVariant AllVariants[] = {XyzVariant::SymbolXYZ, XyzVariant::NumberXYZ,
                                      XyzVariant::Abalone};

// Changes the letters a to z and nothing else, whatever the locale. Being separate from the
// functions under test, it cannot share a mistake with them.
std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Compares addresses and not contents, so the pointer must lead into the row's own list of
// readers; an equal copy elsewhere does not count.
bool HoldsReader(const FormatEntry& entry, const FormatReader* reader) {
    return std::any_of(entry.Readers.begin(), entry.Readers.end(),
                       [reader](const FormatReader& own) { return &own == reader; });
}

// Each format has one reader in one row, and a row of layouts one reader for each layout.
TEST(FormatTable, EachFormatHasOneReaderAndEachLayoutOneReader) {
    // The tests compare addresses of rows and readers between calls, so the table must stay in one
    // place while the program runs.
    for (const FormatEntry& entry : FileFormats()) {
        SCOPED_TRACE(entry.Label);
        ASSERT_FALSE(entry.Readers.empty());
        for (const FormatReader& reader : entry.Readers) {
            // If two readers had the same format, the lookup could return just one of them, and
            // the comparison would fail for the other.
            EXPECT_EQ(FormatReaderOf(reader.Format), &reader);
            EXPECT_NE(reader.ReadAtoms, nullptr);
            EXPECT_NE(reader.ReadStructures, nullptr);
            EXPECT_EQ(reader.Layout.has_value(), entry.Layouts);
        }
        for (const XyzVariant variant : AllVariants)
            EXPECT_EQ(std::count_if(entry.Readers.begin(), entry.Readers.end(),
                                    [variant](const FormatReader& reader) {
                                        // An empty layout equals no variant, so a row without
                                        // layouts counts zero for each of them. In a row of
                                        // layouts, 0 would mean a missing layout and 2 a doubled
                                        // one.
                                        return reader.Layout == variant;
                                    }),
                      entry.Layouts ? 1 : 0);
    }
}

// Every extension of a row leads back to that row, in any letter case and after folders whose
// names hold dots, gzipped exactly where the row allows it; its format is read by a reader of the
// row, the one of the variant in a row of layouts.
TEST(FormatTable, EveryExtensionLeadsBackToItsRow) {
    for (const FormatEntry& entry : FileFormats())
        for (const FormatExtension& extension : entry.Extensions) {
            const std::string written(extension.Extension);
            // The expected result for a name with .gz added: this row if it may be gzipped,
            // otherwise no row at all.
            const FormatEntry* gzipped = entry.MayBeGzipped ? &entry : nullptr;
            for (const std::string& path :
                 {"m" + written, "/data.d/M" + UpperCase(written), "C:\\runs.v2\\a.b" + written}) {
                SCOPED_TRACE(path);
                EXPECT_EQ(FormatEntryOfPath(path), &entry);
                EXPECT_EQ(FormatEntryOfPath(path + ".gz"), gzipped);
                EXPECT_EQ(FormatEntryOfPath(path + ".GZ"), gzipped);
                EXPECT_EQ(FormatEntryOfPath(path + ".bak"), nullptr);
                // Only the extension just before .gz counts, so a known one further left does not
                // help.
                EXPECT_EQ(FormatEntryOfPath(path + ".bak.gz"), nullptr);
                for (const XyzVariant variant : AllVariants) {
                    const std::optional<GeometryFormat> format = FormatOfPath(path, variant);
                    // Must hold before the next line dereferences the format.
                    ASSERT_TRUE(format.has_value());
                    const FormatReader* reader = FormatReaderOf(*format);
                    EXPECT_TRUE(HoldsReader(entry, reader));
                    // The variant picks the reader in a row of layouts. In other rows it has no
                    // effect, and all three variants give the format named beside the extension.
                    if (entry.Layouts)
                        EXPECT_EQ(reader->Layout, variant);
                    else
                        EXPECT_EQ(*format, extension.Format);
                }
            }
        }
    // With .gz taken away, "m.gz" and ".gz" have no extension left, so they have no row. The two
    // dotted names show that a bare dot and an unknown extension have none either.
    for (const char* path : {"m", "m.gz", ".gz", "m.", "m.sdf"}) {
        EXPECT_EQ(FormatEntryOfPath(path), nullptr) << path;
        EXPECT_EQ(FormatOfPath(path, XyzVariant::Abalone), std::nullopt) << path;
    }
}

// Writes one atom line in the fixed columns of the PDB format. The name fills four columns and
// must bring its own leading blank, as " H1 " does. A coordinate that needs more than eight
// characters would push the later columns out of place.
std::string PdbAtom(int serial, const char* name, double x, double y, double z,
                    const char* element) {
    // With values that fit their columns a line is 79 characters with its line end, and the
    // terminating null makes 80. snprintf would cut a longer one off rather than write past the
    // array.
    char line[100];
    std::snprintf(line, sizeof line,
                  "ATOM  %5d %-4s MOL A   1    %8.3f%8.3f%8.3f  1.00  0.00          %2s\n", serial,
                  name, x, y, z, element);
    return line;
}

// The two counts also serve as evidence of what a row can do: where they differ, the row must
// offer all tables on request, and where either exceeds 1, it must allow several structures.
struct FormatSample {
    GeometryFormat format;
    std::string text;
    Geometry molecule;       // what the reader of the one molecule gives
    std::size_t structures;  // how many the structure reader gives
    std::size_t allTables;   // the same with AllGaussianTables
};

// Each a molecule of one oxygen and one hydrogen, so that the hydrogen filter shows where it
// applies; where the format holds several, a second structure of other coordinates.
std::vector<FormatSample> FormatSamples() {
    const Geometry molecule = {{8, 0.0, 0.0, 0.5}, {1, 0.0, 0.7, -0.5}};
    // Rows of seven tokens are read in the extension's layout, which tells .log from .out.
    const std::string gaussian =
        Standard({"      1          6           0        0.0  0.0  0.0"}) +
        Standard({"      1          8           0        0.0  0.0  0.5  9.5",
                  "      2          1           0        0.0  0.7 -0.5  9.5"});
    // The first model is the expected molecule. The second has the same atoms at other places, so
    // reading the wrong model shows in the coordinates.
    const std::string pdbModel1 =
        PdbAtom(1, " O  ", 0.0, 0.0, 0.5, "O") + PdbAtom(2, " H1 ", 0.0, 0.7, -0.5, "H");
    const std::string pdbModel2 =
        PdbAtom(1, " O  ", 0.0, 0.0, 0.0, "O") + PdbAtom(2, " H1 ", 0.0, 0.0, 1.0, "H");
    // From the row "2 1 0 0.0 0.7 -0.5 9.5" the log layout takes 0.0, 0.7, -0.5 and the out layout
    // 0, 0.0, 0.7, which is why the second sample expects other coordinates. Both count one
    // structure by default and two with all tables, since the text holds a carbon table before the
    // last one.
    return {
        {GeometryFormat::GaussianLog, gaussian, molecule, 1, 2},
        {GeometryFormat::GaussianOut, gaussian, {{8, 0.0, 0.0, 0.0}, {1, 0.0, 0.0, 0.7}}, 1, 2},
        {Spartan, SpartanHeader + "   1  O     O1    0.0 0.0 0.5\n   2  H     H1    0.0 0.7 -0.5\n",
         molecule, 1, 1},
        {Symbol, "O 0.0 0.0 0.5\nH 0.0 0.7 -0.5\n", molecule, 1, 1},
        {Number, "8 0.0 0.0 0.5\n1 0.0 0.7 -0.5\n", molecule, 1, 1},
        {Abalone, "2\n-76.4\nO 0.0 0.0 0.5\nH 0.0 0.7 -0.5\n", molecule, 1, 1},
        {GeometryFormat::Mfj,
         "water\n2\n2\nang\nnone\n1.0\n0.0 0.0 0.5 16\n0.0 0.7 -0.5 1\n\n0 0 0 16\n0 0 1 1\n",
         molecule, 2, 2},
        {GeometryFormat::Pdb,
         "MODEL        1\n" + pdbModel1 + "ENDMDL\nMODEL        2\n" + pdbModel2 + "ENDMDL\nEND\n",
         molecule, 2, 2},
        {GeometryFormat::Mmcif,
         "data_S\nloop_\n_atom_site.group_PDB\n_atom_site.id\n_atom_site.type_symbol\n"
         "_atom_site.label_atom_id\n_atom_site.label_alt_id\n_atom_site.label_comp_id\n"
         "_atom_site.label_asym_id\n_atom_site.label_seq_id\n_atom_site.Cartn_x\n"
         "_atom_site.Cartn_y\n_atom_site.Cartn_z\n_atom_site.occupancy\n"
         "_atom_site.B_iso_or_equiv\n_atom_site.auth_seq_id\n_atom_site.pdbx_PDB_model_num\n"
         "ATOM 1 O O  . MOL A 1 0.0 0.0 0.5 1 10 1 1\nATOM 2 H H1 . MOL A 1 0.0 0.7 -0.5 1 10 1 1\n"
         "ATOM 3 O O  . MOL A 1 0.0 0.0 0.0 1 10 1 2\nATOM 4 H H1 . MOL A 1 0.0 0.0 1.0 1 10 1 2\n",
         molecule, 2, 2},
        {GeometryFormat::Pqr,
         "MODEL 1\nATOM 1 O HOH 1 0.0 0.0 0.5 -0.8 1.5\nATOM 2 H1 HOH 1 0.0 0.7 -0.5 0.4 1.0\n"
         "ENDMDL\nMODEL 2\nATOM 1 O HOH 1 0 0 0 -0.8 1.5\nATOM 2 H1 HOH 1 0 0 1 0.4 1.0\nENDMDL\n",
         molecule, 2, 2},
    };
}

// Through the row's readers, over the text and over a file named by the row's extension: the one
// molecule, the structures, and the row's capabilities as the readers show them.
TEST(FormatTable, EveryReaderReadsASampleOfItsFormat) {
    const std::vector<FormatSample> samples = FormatSamples();
    const auto folder = test::ScratchFolder();
    StructureOptions allTables;
    allTables.AllGaussianTables = true;
    StructureOptions noHydrogens;
    noHydrogens.Filter.NoHydrogens = true;
    for (const FormatEntry& entry : FileFormats())
        for (const FormatReader& reader : entry.Readers) {
            SCOPED_TRACE(std::string(entry.Label) + ", format " +
                         std::to_string(static_cast<int>(reader.Format)));
            const auto sample = std::find_if(
                samples.begin(), samples.end(),
                [&reader](const FormatSample& s) { return s.format == reader.Format; });
            // Fails when a reader is added to the table without a sample, so each new format has
            // to be covered here.
            ASSERT_NE(sample, samples.end()) << "no sample of this reader";
            EXPECT_EQ(reader.ReadAtoms(sample->text).Atoms, sample->molecule);

            const std::vector<Structure> structures =
                ReadAllStructures(*reader.ReadStructures(sample->text, {}));
            ASSERT_EQ(structures.size(), sample->structures);
            EXPECT_EQ(structures.front().Atoms.Atoms, sample->molecule);
            EXPECT_EQ(ReadAllStructures(*reader.ReadStructures(sample->text, allTables)).size(),
                      sample->allTables);
            // Must hold both ways: the option changes the number of structures exactly in the rows
            // that claim it. In the Gaussian samples it goes from 1 to 2.
            EXPECT_EQ(entry.AllTablesOnRequest, sample->allTables != sample->structures);
            // Checked one way. A row that does not claim several structures must give one, but a
            // row that claims them is not failed for a sample that holds a single one.
            EXPECT_TRUE(entry.SeveralStructures ||
                        std::max(sample->structures, sample->allTables) == 1u);
            // One way as well: a structure with an energy is an error in a row that claims none,
            // while a row that claims energies may have a sample without one.
            EXPECT_TRUE(entry.Energies ||
                        std::none_of(structures.begin(), structures.end(),
                                     [](const Structure& s) { return s.EnergyHartree; }));
            // Each molecule has one hydrogen, so one atom is left where the row supports filters.
            // Elsewhere the option has no effect and both atoms stay.
            EXPECT_EQ(ReadAllStructures(*reader.ReadStructures(sample->text, noHydrogens))
                          .front()
                          .Atoms.Atoms.size(),
                      sample->molecule.size() - (entry.Filters ? 1 : 0));

            // The file's extension and the layout given lead to the same reader.
            const auto extension = std::find_if(
                entry.Extensions.begin(), entry.Extensions.end(), [&](const FormatExtension& row) {
                    // In a row of layouts one extension serves every reader, and the variant set
                    // below chooses between them. In other rows the extension must belong to this
                    // reader's own format, as .log and .out do.
                    return entry.Layouts || row.Format == reader.Format;
                });
            ASSERT_NE(extension, entry.Extensions.end());
            // The format's number keeps the file names apart, since the readers of one row of
            // layouts share an extension.
            const std::string path =
                (folder / ("sample" + std::to_string(static_cast<int>(reader.Format)))).string() +
                std::string(extension->Extension);
            // The stream is a temporary that is destroyed at the end of this statement, so the
            // file is written and closed before it is opened below. Binary mode keeps the line
            // ends as they are in the sample.
            std::ofstream(path, std::ios::binary) << sample->text;
            StructureOptions options;
            options.Variant = reader.Layout;
            const std::vector<Structure> opened = ReadAllStructures(*OpenStructures(path, options));
            ASSERT_EQ(opened.size(), sample->structures);
            EXPECT_EQ(opened.front().Atoms.Atoms, sample->molecule);
        }
    // The check the other way round: a format that dropped out of the table would leave its sample
    // without a reader, which the loop over the rows could not notice.
    for (const FormatSample& sample : samples) EXPECT_NE(FormatReaderOf(sample.format), nullptr);
}

// The desktop entry offers the program for what it opens, and for nothing else.
TEST(FormatTable, TheDesktopEntryAdvertisesTheMimeTypesOfTheRows) {
    std::vector<std::string> rows;
    for (const FormatEntry& entry : FileFormats())
        for (const std::string_view type : entry.MimeTypes) rows.emplace_back(type);
    // Both lists are sorted so that the order in the table and in the desktop entry does not
    // matter. The search for doubles needs it too, because it compares neighbours only.
    std::sort(rows.begin(), rows.end());
    // No MIME type may stand in two rows or twice in one.
    EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end()), rows.end());

    std::istringstream desktop(
        test::ReadBytes(std::string(KESTRANE_TEST_DATA) + "/../../packaging/kestrane.desktop"));
    std::vector<std::string> advertised;
    for (std::string line; std::getline(desktop, line);) {
        // Takes just the lines that begin with this key, in this letter case; the rest of the
        // desktop entry is ignored.
        if (!line.starts_with("MimeType=")) continue;
        std::istringstream types(line.substr(line.find('=') + 1));
        // The types are separated by semicolons, and an empty piece between two of them is not
        // counted as a type.
        for (std::string type; std::getline(types, type, ';');)
            if (!type.empty()) advertised.push_back(type);
    }
    std::sort(advertised.begin(), advertised.end());
    EXPECT_EQ(advertised, rows);
}

TEST(FormatTable, ListsTheFormatsAsTheHelpAndTheDialogWriteThem) {
    // The text runs in the order of the rows and names each row's extensions, with the note on
    // gzip where the row allows it.
    EXPECT_EQ(
        FormatListText(),
        "Gaussian output (.log, .out), Spartan export (.txt), XYZ (.xyz), MOBCAL input (.mfj, "
        ".mjf), PDB (.pdb, .ent, also gzipped), mmCIF (.cif, .mmcif, also gzipped), PQR (.pqr)");
    // Pairs of a label and its patterns, with a bar between all parts. The patterns stand in both
    // halves of a pair, and in rows that may be gzipped each extension is followed by its .gz
    // form.
    EXPECT_EQ(
        FileFilterList(),
        "Any file (*.*)|*.*|Gaussian output file (*.log;*.out)|*.log;*.out|Spartan export "
        "file (*.txt)|*.txt|Cartesian file (*.xyz)|*.xyz|MOBCAL input file "
        "(*.mfj;*.mjf)|*.mfj;*.mjf|PDB file (*.pdb;*.pdb.gz;*.ent;*.ent.gz)|*.pdb;*.pdb.gz;"
        "*.ent;*.ent.gz|mmCIF file (*.cif;*.cif.gz;*.mmcif;*.mmcif.gz)|*.cif;*.cif.gz;*.mmcif;"
        "*.mmcif.gz|PQR file (*.pqr)|*.pqr");
}

// A chain selection on a format whose atoms name no chains would measure every atom as if chosen.
TEST(OpenStructures, ChainsOnlyWhereTheFormatNamesThem) {
    // Each message starts with the label of the file's own row and then names the formats that do
    // have chains.
    const std::pair<const char*, const char*> cases[] = {
        {"real/spaces.xyz",
         "XYZ files name no chains: chains are chosen only in PDB, mmCIF and "
         "PQR files"},
        {"mfj/two-sets.mfj",
         "MOBCAL input files name no chains: chains are chosen only in PDB, "
         "mmCIF and PQR files"},
        {"real/g09-MeOH.log",
         "Gaussian output files name no chains: chains are chosen only in "
         "PDB, mmCIF and PQR files"},
        {"spartan/chloromethane.txt",
         "Spartan export files name no chains: chains are chosen "
         "only in PDB, mmCIF and PQR files"},
    };
    StructureOptions chainA;
    chainA.Filter.Chains = {"A"};
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        const std::string path = test::TestDataPath(file);
        // The refusal has to come from opening, before a structure is asked for.
        EXPECT_FORMAT_ERROR(OpenStructures(path, chainA), message);
        // The same file without a chain selection must open and read to its end, which shows that
        // the selection caused the refusal and not the file.
        EXPECT_NO_THROW(ReadAllStructures(*OpenStructures(path, {})));
    }
    // The counterpart: a format with chains accepts the selection, and the structure then lists
    // the chosen chain and no other.
    EXPECT_EQ(
        ReadAllStructures(*OpenStructures(test::TestDataPath("pqr/two-chains-water.pqr"), chainA))
            .front()
            .Chains,
        std::vector<std::string>{"A"});
}

}  // namespace
}  // namespace kestrane
