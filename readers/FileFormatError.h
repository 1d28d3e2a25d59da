#pragma once
// The failure of a file that does not have its format's layout (MOBCAL inputs, radius files). Its
// message says where: "line 12: ..." or, for the file as a whole, "the file ends at line 30 ...".
// The command-line tool catches it per file; the window shows the message.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/Error.h"

namespace kestrane {

class FileFormatError : public Error {
  public:
    using Error::Error;
};

// Throws FileFormatError("line N: message"); lines are counted from 1.
[[noreturn]] void FailAtLine(std::size_t lineNumber, std::string_view message);

// Throws FileFormatError(message), for faults of the file as a whole.
[[noreturn]] void FailFormat(std::string message);

// A token as a message quotes it: between single quotes, cut to 40 characters so that a line of
// garbage does not become the whole message.
std::string Quoted(std::string_view token);

// Fails on the first control character other than tab, CR and LF, naming its line: "line 3: the
// file is not text (byte 0x00)". A binary file read as text would otherwise give a message full of
// raw bytes.
void RequireText(std::string_view text);

// The whole content of a file, read once and at most DefaultSizeLimit bytes. Throws
// FileFormatError naming the path and the reason ("cannot open 'radii.txt': No such file or
// directory").
std::string ReadTextFile(const std::string& path);

}  // namespace kestrane
