#pragma once
// Bytes of files, file names and option values on their way to a terminal or a text line: control
// characters would act on the terminal (an escape sequence clears it) and a newline would split
// a line, so they are written as escapes instead.

#include <string>
#include <string_view>

namespace kestrane::cli {

// The text with control characters (C0, DEL and the C1 controls of UTF-8), backslashes and bytes
// that are not UTF-8 escaped: "\0", "\t", "\n", "\r", "\\" and "\xhh" for every other such byte.
// Valid UTF-8 otherwise passes unchanged. keepNewlines leaves '\n' as it is, for messages of
// several lines.
std::string EscapedText(std::string_view text, bool keepNewlines = false);

// Whether the text is well-formed UTF-8 (no overlong forms, surrogates or code points beyond
// U+10FFFF).
bool IsUtf8(std::string_view text);

// The length of the well-formed UTF-8 sequence at the start of text, or 0 if there is none.
std::size_t Utf8SequenceLength(std::string_view text);

// The bytes in lower-case hexadecimal, two digits each.
std::string HexBytes(std::string_view text);

}  // namespace kestrane::cli
