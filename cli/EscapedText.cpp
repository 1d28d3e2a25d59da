/*
 * Decides which bytes can be written as they are and which need an escape. Utf8SequenceLength is
 * the common basis: EscapedText and IsUtf8 step through the text by the length it returns and take
 * 0 for a bad byte, which the one escapes on its own and the other answers with false.
 */
#include "cli/EscapedText.h"

namespace kestrane::cli {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

// Reads the first byte unchecked, so text must not be empty; the callers here pass text.substr(i)
// with i below the size. For E2 82 AC the lead falls in the three-byte range, both followers match
// and the result is 3.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continuation = [&](std::size_t i) {
        // The bounds test comes first, so a sequence cut off by the end gives 0.
        return i < text.size() && (byte(i) & 0xC0) == 0x80;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead < 0xC2) return 0;  // a continuation byte, or an overlong lead
    if (lead < 0xE0) return continuation(1) ? 2 : 0;
    if (lead < 0xF0) {
        if (!continuation(1) || !continuation(2)) return 0;
        if (lead == 0xE0 && byte(1) < 0xA0) return 0;   // overlong
        if (lead == 0xED && byte(1) >= 0xA0) return 0;  // a surrogate
        return 3;
    }
    if (lead < 0xF5) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
        if (lead == 0xF0 && byte(1) < 0x90) return 0;   // overlong
        if (lead == 0xF4 && byte(1) >= 0x90) return 0;  // beyond U+10FFFF
        return 4;
    }
    return 0;
}

namespace {

void AppendHex(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

}  // namespace

std::string EscapedText(std::string_view text, bool keepNewlines) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8SequenceLength(text.substr(i));
        if (length == 0) {
            AppendHex(out, byte);
            // One byte on, since a well-formed sequence may start right after a bad byte.
            ++i;
            continue;
        }
        // U+0080 to U+009F: some terminals take these as escape sequences too.
        if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            AppendHex(out, byte);
            AppendHex(out, static_cast<unsigned char>(text[i + 1]));
        } else if (length > 1 || (byte >= 0x20 && byte != 0x7F && byte != '\\')) {
            out.append(text.substr(i, length));
        } else if (byte == '\n' && keepNewlines) {
            out += '\n';
        } else {
            switch (byte) {
                case '\0':
                    out += "\\0";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\\':
                    // Doubled, so that a backslash followed by n in the input (\\n) differs from
                    // an escaped newline (\n).
                    out += "\\\\";
                    break;
                default:
                    AppendHex(out, byte);
            }
        }
        i += length;
    }
    return out;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text.substr(i));
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string HexBytes(std::string_view text) {
    std::string out;
    out.reserve(2 * text.size());
    for (const char c : text) {
        // char may be signed, and a negative value would give an index outside the digits.
        const auto byte = static_cast<unsigned char>(c);
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0x0F];
    }
    return out;
}

}  // namespace kestrane::cli
