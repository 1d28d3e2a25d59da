// The text rules that every reader shares: lines, Ctrl-Z, NextToken and numeric fields.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readers/NextToken.h"
#include "readers/TextReader.h"

namespace kestrane {
namespace {

// Pins down how the shared text reader cuts a text into lines and fields, and how NextToken cuts a
// line into tokens. AllLines drains a TextReader until AtEnd and so gives the line table one
// vector to compare. TextReader keeps a position that ReadLine, ReadField and SkipLine move
// forward, while NextToken keeps its position in the caller's string_view, which it shortens as it
// goes.
std::vector<std::string> AllLines(std::string_view text) {
    TextReader reader(text);
    std::vector<std::string> lines;
    while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
    return lines;
}

struct LineCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

class LineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRules, SplitsTheTextIntoLines) {
    EXPECT_EQ(AllLines(GetParam().text), GetParam().lines);
}

// A carriage return is dropped wherever it stands and a line feed is what ends a line:
// "a\rb\r\r\nc" gives "ab" and "c". A final line feed adds no empty line after it.
INSTANTIATE_TEST_SUITE_P(
    TextReader, LineRules,
    ::testing::Values(
        LineCase{"Lf", "a b\nc\n", {"a b", "c"}}, LineCase{"NoFinalLineEnd", "a\nb", {"a", "b"}},
        LineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
        LineCase{"CrInsideALineIsDropped", "a\rb\r\r\nc", {"ab", "c"}},
        LineCase{"CrOnlyIsOneLine", "3\rtitle\rC 0 0 0\r", {"3titleC 0 0 0"}},
        LineCase{"EmptyLinesKept", "\n\nx\n", {"", "", "x"}},
        LineCase{"CtrlZEndsTheText", "a\nb\x1A\nc\n", {"a", "b"}},
        LineCase{"CtrlZFirst",
                 "\x1A"
                 "a\n",
                 {}},
        LineCase{"NulIsAnOrdinaryCharacter", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        LineCase{"Empty", "", {}}),
    [](const auto& info) { return info.param.name; });

TEST(TextReader, ReadingPastTheEndYieldsEmptyLines) {
    TextReader reader("only\n");
    EXPECT_EQ(reader.ReadLine(), "only");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_TRUE(reader.AtEnd());
}

TEST(TextReader, FieldsSkipAllWhiteSpaceAndSplitLongRuns) {
    // Forty digits against a limit of 32: the first call returns 32 of them and the next the
    // remaining 8, so an overlong run is split and loses nothing.
    const std::string longRun(40, '7');
    const std::string text = " \t6\r\n\n  -1.5e2\t" + longRun + "\nrest";
    TextReader reader(text);
    EXPECT_EQ(reader.ReadField(32), "6");
    EXPECT_EQ(reader.ReadField(64), "-1.5e2");
    EXPECT_EQ(reader.ReadField(32), longRun.substr(0, 32));
    EXPECT_EQ(reader.ReadField(32), longRun.substr(32));
    reader.SkipLine();
    EXPECT_EQ(reader.ReadField(32), "rest");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.ReadField(32), "");
}

TEST(TextReader, OnlyBlankLinesRemain) {
    TextReader reader("C 0 0 0\n \t\r\n\n");
    EXPECT_FALSE(reader.OnlyBlankLinesRemain());
    // The record line has to be read first: the question covers what lies after the reader's
    // position.
    reader.ReadLine();
    EXPECT_TRUE(reader.OnlyBlankLinesRemain());
    TextReader notBlank("\n\nx");
    EXPECT_FALSE(notBlank.OnlyBlankLinesRemain());
}

TEST(NextToken, TakesTokensSeparatedByBlanksOnly) {
    std::string_view line = "   12  C";
    EXPECT_EQ(NextToken(line), "12");
    // The blanks before the token are consumed, those after it stay until the next call.
    EXPECT_EQ(line, "  C");
    EXPECT_EQ(NextToken(line), "C");
    EXPECT_EQ(line, "");
    EXPECT_EQ(NextToken(line), "");
    EXPECT_EQ(line, "");
}

TEST(NextToken, TabBelongsToTheToken) {
    std::string_view line = "1\t6 \tx";
    EXPECT_EQ(NextToken(line), "1\t6");
    EXPECT_EQ(NextToken(line), "\tx");
}

TEST(NextToken, LineOfBlanksEndsEmpty) {
    std::string_view line = "    ";
    EXPECT_EQ(NextToken(line), "");
    EXPECT_TRUE(line.empty());
}

TEST(NextToken, CountTokens) {
    EXPECT_EQ(CountTokens(""), 0);
    EXPECT_EQ(CountTokens("   "), 0);
    EXPECT_EQ(CountTokens(" 1  6  0  0.1 0.2 0.3 "), 6);
    // Tabs do not separate, so the one blank leaves two tokens: "1\t6\t0.1" and "0.2".
    EXPECT_EQ(CountTokens("1\t6\t0.1 0.2"), 2);
}

}  // namespace
}  // namespace kestrane
