// What reaches the terminal of a file's bytes, a file name or an option value.

#include <gtest/gtest.h>

#include <string>

#include "cli/CsvCell.h"
#include "cli/EscapedText.h"

namespace {

using kestrane::cli::CsvCell;
using kestrane::cli::EscapedText;
using kestrane::cli::HexBytes;
using kestrane::cli::IsUtf8;

struct EscapeCase {
    std::string Text;
    const char* Escaped;
    bool Utf8;
};

TEST(EscapedText, EscapesControlsBackslashesAndBytesThatAreNotUtf8) {
    const EscapeCase cases[] = {
        {"naphthalene.xyz", "naphthalene.xyz", true},
        {"C \x1b[2J 0", "C \\x1b[2J 0", true},
        {std::string("a\0b", 3), "a\\0b", true},
        {"tab\there", "tab\\there", true},
        {"two\nlines\r", "two\\nlines\\r", true},
        {"back\\slash", "back\\\\slash", true},
        {"del\x7f", "del\\x7f", true},
        {"\xc2\x9b[2J", "\\xc2\\x9b[2J", true},          // U+009B, the one-byte CSI in UTF-8
        {"\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9", true},  // U+00A0 and e acute pass
        {"\xe2\x82\xac\xf0\x9f\x98\x80", "\xe2\x82\xac\xf0\x9f\x98\x80", true},  // 3 and 4 bytes
        {"bad\xff.xyz", "bad\\xff.xyz", false},
        {"\xc0\xaf", "\\xc0\\xaf", false},                    // an overlong '/'
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf", false},           // overlong in three bytes
        {"\xed\xa0\x80", "\\xed\\xa0\\x80", false},           // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", false},  // beyond U+10FFFF
        {"cut \xe2\x82", "cut \\xe2\\x82", false},            // a sequence cut short
        {"\x80x", "\\x80x", false},                           // a lone continuation byte
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(EscapedText(c.Text), c.Escaped) << HexBytes(c.Text);
        EXPECT_EQ(IsUtf8(c.Text), c.Utf8) << HexBytes(c.Text);
    }
}

TEST(EscapedText, KeepsTheLinesOfAMessageWhenAsked) {
    EXPECT_EQ(EscapedText("one \x1b\ntwo\n", true), "one \\x1b\ntwo\n");
}

TEST(HexBytes, GivesTwoLowerCaseDigitsPerByte) {
    EXPECT_EQ(HexBytes(std::string("/a\xff\0", 4)), "2f61ff00");
}

// A CSV cell is valid UTF-8 without control characters, and no spreadsheet runs it as a formula.
TEST(CsvCell, ReplacesBadBytesEscapesControlsAndDisarmsFormulas) {
    const struct {
        std::string Text;
        const char* Cell;
    } cases[] = {
        {"methane", "\"methane\""},
        {"say \"hi\", twice", "\"say \"\"hi\"\", twice\""},
        {"latin-1 \xe9t\xe9", "\"latin-1 \xef\xbf\xbdt\xef\xbf\xbd\""},
        {"\xc3\xa9t\xc3\xa9", "\"\xc3\xa9t\xc3\xa9\""},  // UTF-8 passes
        {"C:\\data\\mol.xyz", "\"C:\\data\\mol.xyz\""},  // a backslash stays
        {"C \x1b[2J", "\"C \\x1b[2J\""},
        {"two\nlines\r\tend", "\"two\\nlines\\r\\tend\""},
        {"\xc2\x9b[2J", "\"\\xc2\\x9b[2J\""},  // the one-byte CSI of UTF-8
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1", "\"'+1\""},
        {"-40.5", "\"'-40.5\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"", "\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(CsvCell(c.Text), c.Cell) << HexBytes(c.Text);
}

}  // namespace
