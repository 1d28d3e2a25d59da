/*
 * Builds one quoted CSV cell in two passes: CleanText replaces bad bytes and escapes control
 * characters, then CsvCell adds the formula guard and the quotes. Cleaning comes first so that the
 * guard looks at the first character that is really written.
 */
#include "cli/CsvCell.h"

#include "cli/EscapedText.h"

namespace kestrane::cli {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD
constexpr char kHexDigits[] = "0123456789abcdef";

void AppendEscape(std::string& out, unsigned char byte) {
    switch (byte) {
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
    }
    out += "\\x";
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

// Valid UTF-8 with its control characters (C0, DEL and C1) escaped; a backslash stays as it is,
// as Windows paths have them.
std::string CleanText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8SequenceLength(text.substr(i));
        if (length == 0) {
            out += kReplacement;
        } else if (length == 1 && (byte < 0x20 || byte == 0x7F)) {
            AppendEscape(out, byte);
        } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // U+0085, the bytes C2 85, comes out as \xc2\x85.
            AppendEscape(out, byte);
            AppendEscape(out, static_cast<unsigned char>(text[i + 1]));
        } else {
            out.append(text.substr(i, length));
        }
        // A bad byte counts as one, so each gets its own U+FFFD and the loop moves on.
        i += length == 0 ? 1 : length;
    }
    return out;
}

}  // namespace

std::string CsvCell(std::string_view text) {
    const std::string cell = CleanText(text);
    std::string quoted = "\"";
    // The text =A1 becomes "'=A1", with the apostrophe inside the quotes.
    if (!cell.empty() && (cell[0] == '=' || cell[0] == '+' || cell[0] == '-' || cell[0] == '@'))
        quoted += '\'';
    for (const char c : cell) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace kestrane::cli
