#pragma once
// Reading the text of a geometry file the way every reader needs it: line by line, or field by
// field for the numeric XYZ records.

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrane {

// Editors on Windows may start a UTF-8 file with a byte-order mark.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The text without the byte-order mark it may start with.
std::string_view WithoutByteOrderMark(std::string_view text);

// Keeps a view of the text, which must outlive it.
// A line ends at LF; a CR before the LF, or anywhere else in the line, is not part of its text.
// A Ctrl-Z (code 26) ends the text. Reading past the end yields empty lines and empty fields.
class TextReader {
  public:
    explicit TextReader(std::string_view text);

    bool AtEnd() const { return position_ >= text_.size(); }

    std::string ReadLine();

    // Skips every character of code 32 or below (blanks, tabs, line ends).
    void SkipWhiteSpace();
    // After the white space, the run of characters above code 32, at most maxLength of them; the
    // rest of a longer run is left for the next field.
    std::string_view ReadField(std::size_t maxLength);
    // Skips the rest of the current line and its line end.
    void SkipLine();

    // Whether nothing but blanks, tabs and line ends remains.
    bool OnlyBlankLinesRemain() const;

  private:
    std::string_view text_;
    std::size_t position_ = 0;
};

}  // namespace kestrane
