// What reaches the terminal of a file's bytes, a file name or an option value.

#include <gtest/gtest.h>

#include <string>

#include "cli/EscapedText.h"

namespace {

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

}  // namespace
