/*
 * Moves one cursor forward over a borrowed text, so lines and fields can be read in turn, each
 * call starting where the last one stopped. ReadLine copies its characters, while ReadField
 * returns a view into the caller's text. The test for remaining blank lines looks ahead without
 * moving the cursor.
 */
#include "readers/TextReader.h"

namespace kestrane {
namespace {

constexpr char CtrlZ = '\x1A';

bool IsWhiteSpace(char c) {
    // Where char is signed, bytes from 128 up would be negative without the cast and count as
    // white space.
    return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    return text;
}

TextReader::TextReader(std::string_view text) : text_(text.substr(0, text.find(CtrlZ))) {}

std::string TextReader::ReadLine() {
    std::string line;
    while (position_ < text_.size()) {
        const char c = text_[position_++];
        if (c == '\n') break;
        if (c != '\r') line.push_back(c);
    }
    return line;
}

void TextReader::SkipWhiteSpace() {
    while (position_ < text_.size() && IsWhiteSpace(text_[position_])) ++position_;
}

std::string_view TextReader::ReadField(std::size_t maxLength) {
    SkipWhiteSpace();
    const std::size_t start = position_;
    // With maxLength 4, "abcdef" gives "abcd" and the next call "ef".
    while (position_ < text_.size() && position_ - start < maxLength &&
           !IsWhiteSpace(text_[position_]))
        ++position_;
    return text_.substr(start, position_ - start);
}

void TextReader::SkipLine() {
    const std::size_t end = text_.find('\n', position_);
    position_ = end == std::string_view::npos ? text_.size() : end + 1;
}

bool TextReader::OnlyBlankLinesRemain() const {
    return text_.find_first_not_of(" \t\r\n", position_) == std::string_view::npos;
}

}  // namespace kestrane
